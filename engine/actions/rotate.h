// Rotation actions, in degrees clockwise like Node::SetRotation.
#pragma once

#include "engine/core/action.h"

namespace zk {

// Turns the short way (at most 180 degrees) to an angle equal to `degrees`
// modulo 360; without a wrap the target ends exactly at `degrees`.
class RotateTo : public ActionInterval {
 public:
  static RotateTo* Create(float duration, float degrees);
  Action* Clone() const override;
  void StartWithTarget(Node* target) override;
  void Update(float t) override;

 private:
  float degrees_ = 0;
  float start_ = 0, end_ = 0;
};

class RotateBy : public ActionInterval {
 public:
  static RotateBy* Create(float duration, float delta_degrees);
  Action* Clone() const override;
  Action* Reverse() const override;
  void StartWithTarget(Node* target) override;
  void Update(float t) override;

 private:
  float delta_ = 0;
  float start_ = 0;
};

}  // namespace zk
