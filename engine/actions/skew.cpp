/*
 * Blends a node's two skew values linearly from what they are at the start to an end value.
 * Starting an action reads the node's current skew and fixes the end, and Update then writes a mix
 * of both for progress t. The relative action reuses this and replaces only the end values.
 */
#include "engine/actions/skew.h"

#include "engine/core/node.h"

namespace zk {

SkewTo* SkewTo::Create(float duration, float skew_x, float skew_y) {
  return CreateWith<SkewTo>([&](SkewTo* a) {
    a->param_x_ = skew_x;
    a->param_y_ = skew_y;
    return a->InitWithDuration(duration);
  });
}

Action* SkewTo::Clone() const {
  return Create(duration_, param_x_, param_y_);
}

void SkewTo::StartWithTarget(Node* target) {
  ActionInterval::StartWithTarget(target);
  start_x_ = target->GetSkewX();
  start_y_ = target->GetSkewY();
  end_x_ = param_x_;
  end_y_ = param_y_;
}

void SkewTo::Update(float t) {
  if (!target_) return;
  // Writes the stored end itself, because start + (end - start) can miss it by a rounding error.
  if (t == 1) {
    target_->SetSkewX(end_x_);
    target_->SetSkewY(end_y_);
    return;
  }
  target_->SetSkewX(start_x_ + (end_x_ - start_x_) * t);
  target_->SetSkewY(start_y_ + (end_y_ - start_y_) * t);
}

SkewBy* SkewBy::Create(float duration, float delta_x, float delta_y) {
  return CreateWith<SkewBy>([&](SkewBy* a) {
    a->param_x_ = delta_x;
    a->param_y_ = delta_y;
    return a->InitWithDuration(duration);
  });
}

Action* SkewBy::Clone() const {
  return Create(duration_, param_x_, param_y_);
}

Action* SkewBy::Reverse() const {
  return Create(duration_, -param_x_, -param_y_);
}

void SkewBy::StartWithTarget(Node* target) {
  SkewTo::StartWithTarget(target);
  // Replaces the absolute end set by the base call, which must run first to read the start: 10
  // with a delta of 5 ends at 15.
  end_x_ = start_x_ + param_x_;
  end_y_ = start_y_ + param_y_;
}

}  // namespace zk
