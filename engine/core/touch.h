// Touches and key codes as delivered to listeners.
#pragma once

#include "engine/core/math.h"

namespace zk {

// A touch's locations are kept in view coordinates (origin top-left, as the
// platform reports them) and converted to engine coordinates (origin
// bottom-left) on request.
class Touch {
 public:
  Touch(int id, Vec2 view_start, float view_height)
      : id_(id),
        view_height_(view_height),
        start_(view_start),
        prev_(view_start),
        point_(view_start) {}
  int GetId() const { return id_; }
  void MoveTo(Vec2 view_point) {
    prev_ = point_;
    point_ = view_point;
  }
  Vec2 GetLocationInView() const { return point_; }
  Vec2 GetLocation() const { return ToEngine(point_); }
  Vec2 GetPreviousLocation() const { return ToEngine(prev_); }
  Vec2 GetStartLocation() const { return ToEngine(start_); }
  Vec2 GetStartLocationInView() const { return start_; }
  Vec2 GetDelta() const { return GetLocation() - GetPreviousLocation(); }

 private:
  Vec2 ToEngine(Vec2 v) const { return {v.x, view_height_ - v.y}; }
  int id_;
  float view_height_;
  Vec2 start_, prev_, point_;
};

enum class KeyCode : int {
  kNone = 0,
  kBack = 6,  // the device's back key
  kEscape = kBack,
  kSpace = 59,
  kDpadUp = 1001,
  kDpadDown = 1002,
  kEnter = 164,
};

}  // namespace zk
