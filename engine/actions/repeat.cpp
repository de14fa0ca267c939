/*
 * Runs one inner action again and again, a set number of times or without end. A step feeds the
 * inner action; once that is done, its overshoot is read, it is stopped, started again on the same
 * target and given the rest. The overshoot has to be read before the restart, because nested
 * repeats and sequences reset theirs when they start.
 */
#include "engine/actions/repeat.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"

namespace zk {
namespace {
// Cycles shorter than this would spin within one step: one per step instead.
constexpr float kShortestLoopedCycle = 1e-5f;
}  // namespace

Repeat* Repeat::Create(FiniteTimeAction* action, unsigned times) {
  ZK_ASSERT_LOG(action != nullptr, "Repeat: action must be non-nil");
  if (!action) return nullptr;
  // This reference passes to inner_ in InitWithAction, and the destructor releases it.
  action->Retain();
  return CreateWith<Repeat>([&](Repeat* r) { return r->InitWithAction(action, times); });
}

bool Repeat::InitWithAction(FiniteTimeAction* retained, unsigned times) {
  inner_ = retained;
  times_ = times;
  return InitWithDuration(inner_->GetDuration() * static_cast<float>(times));
}

Repeat::~Repeat() {
  if (inner_) inner_->Release();
}

Action* Repeat::Clone() const {
  auto* copy = dynamic_cast<FiniteTimeAction*>(inner_->Clone());
  return copy ? Create(copy, times_) : nullptr;
}

Action* Repeat::Reverse() const {
  FiniteTimeAction* reverse = ReverseOf(inner_);
  return reverse ? Create(reverse, times_) : nullptr;
}

void Repeat::StartWithTarget(Node* target) {
  ActionComposite::StartWithTarget(target);
  done_ = 0;
  fed_ = 0;
  overshoot_ = 0;
  // With zero times the repeat is done at once, so the inner action is left alone.
  if (times_ > 0) inner_->StartWithTarget(target);
}

void Repeat::Stop() {
  // After the last cycle Advance has already stopped the inner action.
  if (done_ < times_ && inner_->GetTarget()) inner_->Stop();
  ActionComposite::Stop();
}

void Repeat::Advance(float dt) {
  float remaining = dt;
  // With a 1 s action and times_ = 2, a step of 2.5 s leaves 1.5 s after the first cycle and 0.5 s
  // after the second, which becomes the overshoot.
  while (done_ < times_) {
    inner_->Step(remaining);
    if (!inner_->IsDone()) return;
    remaining = inner_->Overshoot();
    inner_->Stop();
    // The cycle is counted before the halt test, so a halt in the last cycle still leaves the
    // repeat done.
    if (++done_ >= times_ || Halted()) break;
    inner_->StartWithTarget(target_);
  }
  overshoot_ = remaining;
}

RepeatForever* RepeatForever::Create(FiniteTimeAction* action) {
  ZK_ASSERT_LOG(action != nullptr, "RepeatForever: action must be non-nil");
  if (!action) return nullptr;
  action->Retain();
  return CreateWith<RepeatForever>([&](RepeatForever* r) { return r->InitWithAction(action); });
}

bool RepeatForever::InitWithAction(FiniteTimeAction* retained) {
  inner_ = retained;
  // The infinite duration also makes the easing wrappers refuse this action.
  return InitWithDuration(std::numeric_limits<float>::infinity());
}

RepeatForever::~RepeatForever() {
  if (inner_) inner_->Release();
}

Action* RepeatForever::Clone() const {
  auto* copy = dynamic_cast<FiniteTimeAction*>(inner_->Clone());
  return copy ? Create(copy) : nullptr;
}

Action* RepeatForever::Reverse() const {
  FiniteTimeAction* reverse = ReverseOf(inner_);
  return reverse ? Create(reverse) : nullptr;
}

void RepeatForever::StartWithTarget(Node* target) {
  ActionComposite::StartWithTarget(target);
  inner_->StartWithTarget(target);
}

void RepeatForever::Stop() {
  if (inner_->GetTarget()) inner_->Stop();
  ActionComposite::Stop();
}

void RepeatForever::Step(float dt) {
  elapsed_ += dt;
  float remaining = dt;
  for (;;) {
    inner_->Step(remaining);
    if (!inner_->IsDone()) return;
    remaining = inner_->Overshoot();
    inner_->Stop();
    if (Halted()) return;
    inner_->StartWithTarget(target_);
    // The new cycle waits for the next step and the leftover is dropped; a zero-length action
    // would otherwise be done on each pass and keep this loop running.
    if (inner_->GetDuration() < kShortestLoopedCycle) return;
  }
}

}  // namespace zk
