/*
 * Wraps an interval action and feeds it a bent progress value. The wrapper takes its duration from
 * the inner action and passes start and stop on to it, but drives it through Update alone, without
 * stepping it. Copies and reverses build a new wrapper around a copied or reversed inner action,
 * and give nullptr if that action cannot be made.
 */
#include "engine/actions/ease.h"

#include <cmath>

#include "engine/core/log.h"

namespace zk {

ActionEase::~ActionEase() {
  if (inner_) inner_->Release();
}

bool ActionEase::InitWithAction(ActionInterval* action) {
  ZK_ASSERT_LOG(action != nullptr, "Ease: action must be non-nil");
  if (!action) return false;
  ZK_ASSERT_LOG(std::isfinite(action->GetDuration()), "Ease: action must end");
  if (!std::isfinite(action->GetDuration())) return false;
  action->Retain();
  // From here on the destructor gives the reference back; the refusals above leave inner_ null, so
  // nothing is released for them.
  inner_ = action;
  return InitWithDuration(action->GetDuration());
}

ActionInterval* ActionEase::CloneInner() const {
  return dynamic_cast<ActionInterval*>(inner_->Clone());
}

ActionInterval* ActionEase::ReverseInner() const {
  return dynamic_cast<ActionInterval*>(inner_->Reverse());
}

void ActionEase::StartWithTarget(Node* target) {
  ActionInterval::StartWithTarget(target);
  inner_->StartWithTarget(target);
}

void ActionEase::Stop() {
  if (inner_->GetTarget()) inner_->Stop();
  ActionInterval::Stop();
}

void ActionEase::Update(float t) {
  // The end is pinned to 1 because actions such as fades test for t == 1 to set their exact end
  // value.
  inner_->Update(t >= 1 ? 1 : Ease(t));
}

EaseIn* EaseIn::Create(ActionInterval* action, float rate) {
  return CreateWith<EaseIn>([&](EaseIn* e) {
    e->rate_ = rate;
    return e->InitWithAction(action);
  });
}

Action* EaseIn::Clone() const {
  ActionInterval* copy = CloneInner();
  return copy ? Create(copy, rate_) : nullptr;
}

// With rate 2, the original stands at 0.75^2 = 0.5625 at t = 0.75. Played backwards that is t =
// 0.25, where the out curve gives 1 - 0.75^2 = 0.4375, the same point seen from the other end.
Action* EaseIn::Reverse() const {
  ActionInterval* reverse = ReverseInner();
  return reverse ? EaseOut::Create(reverse, rate_) : nullptr;
}

EaseOut* EaseOut::Create(ActionInterval* action, float rate) {
  return CreateWith<EaseOut>([&](EaseOut* e) {
    e->rate_ = rate;
    return e->InitWithAction(action);
  });
}

Action* EaseOut::Clone() const {
  ActionInterval* copy = CloneInner();
  return copy ? Create(copy, rate_) : nullptr;
}

Action* EaseOut::Reverse() const {
  ActionInterval* reverse = ReverseInner();
  return reverse ? EaseIn::Create(reverse, rate_) : nullptr;
}

EaseElasticInOut* EaseElasticInOut::Create(ActionInterval* action, float period) {
  return CreateWith<EaseElasticInOut>([&](EaseElasticInOut* e) {
    e->period_ = period;
    return e->InitWithAction(action);
  });
}

Action* EaseElasticInOut::Clone() const {
  ActionInterval* copy = CloneInner();
  return copy ? Create(copy, period_) : nullptr;
}

Action* EaseElasticInOut::Reverse() const {
  ActionInterval* reverse = ReverseInner();
  return reverse ? Create(reverse, period_) : nullptr;
}

}  // namespace zk
