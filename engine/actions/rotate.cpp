/*
 * Turns a node to an angle or by an amount, at an even rate. Both read the start angle when they
 * are started; the turn to an angle picks its direction there, while the turn by an amount keeps
 * full rounds, so 720 degrees is two of them.
 */
#include "engine/actions/rotate.h"

#include <cmath>

#include "engine/core/node.h"

namespace zk {

RotateTo* RotateTo::Create(float duration, float degrees) {
  return CreateWith<RotateTo>([&](RotateTo* a) {
    a->degrees_ = degrees;
    return a->InitWithDuration(duration);
  });
}

Action* RotateTo::Clone() const {
  return Create(duration_, degrees_);
}

void RotateTo::StartWithTarget(Node* target) {
  ActionInterval::StartWithTarget(target);
  start_ = target->GetRotation();
  float diff = degrees_ - start_;
  if (std::fabs(diff) <= 180) {
    end_ = degrees_;
    return;
  }
  // From 350 to 10 the difference is -340, which becomes 20, so the turn ends at 370, the same
  // angle as 10.
  diff = std::fmod(diff, 360.0f);
  if (diff > 180) diff -= 360;
  if (diff < -180) diff += 360;
  end_ = start_ + diff;
}

void RotateTo::Update(float t) {
  if (!target_) return;
  target_->SetRotation(t == 1 ? end_ : start_ + (end_ - start_) * t);
}

RotateBy* RotateBy::Create(float duration, float delta_degrees) {
  return CreateWith<RotateBy>([&](RotateBy* a) {
    a->delta_ = delta_degrees;
    return a->InitWithDuration(duration);
  });
}

Action* RotateBy::Clone() const {
  return Create(duration_, delta_);
}

Action* RotateBy::Reverse() const {
  return Create(duration_, -delta_);
}

void RotateBy::StartWithTarget(Node* target) {
  ActionInterval::StartWithTarget(target);
  start_ = target->GetRotation();
}

void RotateBy::Update(float t) {
  if (!target_) return;
  // At t = 1 the product is exactly delta_, so the end needs no case of its own.
  target_->SetRotation(start_ + delta_ * t);
}

}  // namespace zk
