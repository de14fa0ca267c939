#include "engine/core/action.h"

#include "engine/core/log.h"

namespace zk {

Action* Action::NoReverse() const {
  ZK_ASSERT_LOG(false, "reverse() not implemented");
  return nullptr;
}

void Action::StartWithTarget(Node* target) {
  target_ = target;
  original_target_ = target;
}

void Action::Stop() {
  target_ = nullptr;
}

bool ActionInterval::InitWithDuration(float d) {
  if (d < 0) return false;
  duration_ = d;
  elapsed_ = 0;
  return true;
}

void ActionInterval::StartWithTarget(Node* target) {
  FiniteTimeAction::StartWithTarget(target);
  elapsed_ = 0;
}

void ActionInterval::Step(float dt) {
  elapsed_ += dt;
  // Sums of 1/60 s steps fall a hair short of whole durations; snap so that
  // a 1 s action ends on its 60th step.
  if (elapsed_ < duration_ && duration_ - elapsed_ < 1e-5f) elapsed_ = duration_;
  float t = duration_ > 0 ? elapsed_ / duration_ : 1.0f;
  if (t > 1) t = 1;
  if (t < 0) t = 0;
  Update(t);
}

Action* ActionInterval::Clone() const {
  ZK_ASSERT_LOG(false, "clone() not implemented");
  return nullptr;
}

void ActionInstant::StartWithTarget(Node* target) {
  FiniteTimeAction::StartWithTarget(target);
  done_ = false;
  overshoot_ = 0;
}

void ActionInstant::Step(float dt) {
  overshoot_ = dt;
  Update(1);
  done_ = true;
}

}  // namespace zk
