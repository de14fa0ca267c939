// Skew actions, in degrees (the attention wiggle skews by (0, 2) and back).
#pragma once

#include "engine/core/action.h"

namespace zk {

class SkewTo : public ActionInterval {
 public:
  static SkewTo* Create(float duration, float skew_x, float skew_y);
  Action* Clone() const override;
  void StartWithTarget(Node* target) override;
  void Update(float t) override;

 protected:
  float param_x_ = 0, param_y_ = 0;  // the target skew, or the delta of a SkewBy
  float start_x_ = 0, start_y_ = 0, end_x_ = 0, end_y_ = 0;
};

class SkewBy : public SkewTo {
 public:
  static SkewBy* Create(float duration, float delta_x, float delta_y);
  Action* Clone() const override;
  Action* Reverse() const override;
  void StartWithTarget(Node* target) override;
};

}  // namespace zk
