/*
 * Changes the X and Y scale of a node in a straight line between values fixed when the action
 * starts. Both kinds share the update, which reads just the start and end scales.
 */
#include "engine/actions/scale.h"

#include "engine/core/log.h"
#include "engine/core/node.h"

namespace zk {

ScaleTo* ScaleTo::Create(float duration, float scale_x, float scale_y) {
  return CreateWith<ScaleTo>([&](ScaleTo* a) {
    a->param_x_ = scale_x;
    a->param_y_ = scale_y;
    return a->InitWithDuration(duration);
  });
}

Action* ScaleTo::Clone() const {
  return Create(duration_, param_x_, param_y_);
}

void ScaleTo::StartWithTarget(Node* target) {
  ActionInterval::StartWithTarget(target);
  start_x_ = target->GetScaleX();
  start_y_ = target->GetScaleY();
  end_x_ = param_x_;
  end_y_ = param_y_;
}

void ScaleTo::Update(float t) {
  if (!target_) return;
  // Sets the end scale directly, since start + (end - start) can be off by float rounding.
  if (t == 1) {
    target_->SetScaleXY(end_x_, end_y_);
    return;
  }
  target_->SetScaleXY(start_x_ + (end_x_ - start_x_) * t, start_y_ + (end_y_ - start_y_) * t);
}

ScaleBy* ScaleBy::Create(float duration, float factor_x, float factor_y) {
  return CreateWith<ScaleBy>([&](ScaleBy* a) {
    a->param_x_ = factor_x;
    a->param_y_ = factor_y;
    return a->InitWithDuration(duration);
  });
}

Action* ScaleBy::Clone() const {
  // Passes on the factors, not the end scale, so a copy multiplies the scale of its own target.
  return Create(duration_, param_x_, param_y_);
}

Action* ScaleBy::Reverse() const {
  ZK_ASSERT_LOG(param_x_ != 0 && param_y_ != 0, "ScaleBy by zero has no reverse");
  if (param_x_ == 0 || param_y_ == 0) return nullptr;
  return Create(duration_, 1 / param_x_, 1 / param_y_);
}

void ScaleBy::StartWithTarget(Node* target) {
  ScaleTo::StartWithTarget(target);
  // Replaces the end values the base took from the raw factors: scale 2 with factor 3 ends at 6.
  end_x_ = start_x_ * param_x_;
  end_y_ = start_y_ * param_y_;
}

}  // namespace zk
