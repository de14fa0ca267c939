// Scale actions; X and Y may differ (a squash is a scale to (-0.1, 1)).
#pragma once

#include "engine/core/action.h"

namespace zk {

class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* Create(float duration, float scale) { return Create(duration, scale, scale); }
  static ScaleTo* Create(float duration, float scale_x, float scale_y);
  Action* Clone() const override;
  void StartWithTarget(Node* target) override;
  void Update(float t) override;

 protected:
  float param_x_ = 1, param_y_ = 1;  // the target scale, or the factor of a ScaleBy
  float start_x_ = 1, start_y_ = 1, end_x_ = 1, end_y_ = 1;
};

// Multiplies the scale the target has when the action starts.
class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* Create(float duration, float factor) { return Create(duration, factor, factor); }
  static ScaleBy* Create(float duration, float factor_x, float factor_y);
  Action* Clone() const override;
  // Scaling by the inverse factors; a zero factor cannot be undone.
  Action* Reverse() const override;
  void StartWithTarget(Node* target) override;
};

}  // namespace zk
