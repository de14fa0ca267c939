/*
 * Runs a list of actions in order, tracking the position in the list and whether the action there
 * has been started. A step feeds the current action; once done, it is stopped and the next one
 * gets the time left, so one long step can pass through several actions. Copies and reverses are
 * gathered as retained lists that the new sequence takes over.
 */
#include "engine/actions/sequence.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"

namespace zk {

Sequence* Sequence::Create(const std::vector<FiniteTimeAction*>& actions) {
  const bool all_present = std::ranges::none_of(actions, [](auto* a) { return a == nullptr; });
  ZK_ASSERT_LOG(all_present, "Sequence: action must be non-nil");
  if (!all_present) return nullptr;
  // Retains after the null check, so a refusal has nothing to release.
  for (FiniteTimeAction* action : actions) action->Retain();
  return CreateWith<Sequence>([&](Sequence* s) { return s->InitWithActions(actions); });
}

bool Sequence::InitWithActions(std::vector<FiniteTimeAction*> retained) {
  actions_ = std::move(retained);
  float total = 0;
  for (const FiniteTimeAction* action : actions_) total += action->GetDuration();
  return InitWithDuration(total);
}

Sequence::~Sequence() {
  ReleaseAll(actions_);
}

Action* Sequence::Clone() const {
  std::vector<FiniteTimeAction*> copies = CloneAll(actions_);
  // A failed copy gives an empty list, which the sizes reveal; an empty sequence still copies, as
  // 0 equals 0.
  if (copies.size() != actions_.size()) return nullptr;
  return CreateWith<Sequence>([&](Sequence* s) { return s->InitWithActions(std::move(copies)); });
}

Action* Sequence::Reverse() const {
  std::vector<FiniteTimeAction*> reversed;
  for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
    FiniteTimeAction* reverse = ReverseOf(*it);
    if (!reverse) {
      ReleaseAll(reversed);
      return nullptr;
    }
    reverse->Retain();
    reversed.push_back(reverse);
  }
  return CreateWith<Sequence>([&](Sequence* s) { return s->InitWithActions(std::move(reversed)); });
}

void Sequence::StartWithTarget(Node* target) {
  ActionComposite::StartWithTarget(target);
  current_ = 0;
  fed_ = 0;
  overshoot_ = 0;
  // The first action starts with the sequence, so a "to" action at the head
  // reads its start value when the sequence is run, like a lone action.
  current_started_ = !actions_.empty();
  if (current_started_) actions_.front()->StartWithTarget(target);
}

void Sequence::Stop() {
  // Earlier actions were stopped in Advance and later ones have not started, so the current one is
  // all there is to stop.
  if (current_started_ && current_ < actions_.size()) actions_[current_]->Stop();
  current_started_ = false;
  ActionComposite::Stop();
}

void Sequence::Advance(float dt) {
  float remaining = dt;
  // With actions of 1 s and 2 s, a step of 1.5 s finishes the first and hands 0.5 s to the second.
  while (current_ < actions_.size()) {
    FiniteTimeAction* action = actions_[current_];
    if (!current_started_) {
      action->StartWithTarget(target_);
      current_started_ = true;
    }
    action->Step(remaining);
    if (!action->IsDone()) return;
    remaining = action->Overshoot();
    action->Stop();
    ++current_;
    current_started_ = false;
    // A halt after the last action does not return here, so the overshoot is still recorded.
    if (current_ < actions_.size() && Halted()) return;
  }
  overshoot_ = remaining;
}

}  // namespace zk
