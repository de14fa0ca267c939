/*
 * Runs several actions side by side on one target and ends with the last of them. Starting resets
 * the finished flags and the running count; Advance then steps the unfinished actions and counts
 * down as they end. The time left over in the final step is kept in overshoot_ for whoever runs
 * the spawn.
 */
#include "engine/actions/spawn.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/actions/delay.h"
#include "engine/actions/sequence.h"
#include "engine/core/log.h"

namespace zk {

Spawn* Spawn::Create(const std::vector<FiniteTimeAction*>& actions) {
  const bool all_present = std::ranges::none_of(actions, [](auto* a) { return a == nullptr; });
  ZK_ASSERT_LOG(all_present, "Spawn: action must be non-nil");
  if (!all_present) return nullptr;
  // These references pass to the new spawn, whose destructor gives them back; the null check comes
  // first so that a refusal has retained nothing.
  for (FiniteTimeAction* action : actions) action->Retain();
  return CreateWith<Spawn>([&](Spawn* s) { return s->InitWithActions(actions); });
}

bool Spawn::InitWithActions(std::vector<FiniteTimeAction*> retained) {
  actions_ = std::move(retained);
  finished_.assign(actions_.size(), false);
  float longest = 0;
  for (const FiniteTimeAction* action : actions_)
    longest = std::max(longest, action->GetDuration());
  return InitWithDuration(longest);
}

Spawn::~Spawn() {
  ReleaseAll(actions_);
}

Action* Spawn::Clone() const {
  std::vector<FiniteTimeAction*> copies = CloneAll(actions_);
  // An incomplete set of copies is refused instead of giving a spawn that lacks some actions.
  if (copies.size() != actions_.size()) return nullptr;
  return CreateWith<Spawn>([&](Spawn* s) { return s->InitWithActions(std::move(copies)); });
}

Action* Spawn::Reverse() const {
  std::vector<FiniteTimeAction*> reversed;
  for (const FiniteTimeAction* action : actions_) {
    FiniteTimeAction* reverse = ReverseOf(action);
    // In a 3 s spawn a 1 s action becomes a 2 s delay followed by its reverse, so it still ends at
    // 3 s.
    if (reverse && action->GetDuration() < duration_) {
      reverse = Sequence::Create(DelayTime::Create(duration_ - action->GetDuration()), reverse);
    }
    if (!reverse) {
      ReleaseAll(reversed);
      return nullptr;
    }
    reverse->Retain();
    reversed.push_back(reverse);
  }
  return CreateWith<Spawn>([&](Spawn* s) { return s->InitWithActions(std::move(reversed)); });
}

void Spawn::StartWithTarget(Node* target) {
  ActionComposite::StartWithTarget(target);
  finished_.assign(actions_.size(), false);
  running_ = actions_.size();
  fed_ = 0;
  overshoot_ = 0;
  for (FiniteTimeAction* action : actions_) action->StartWithTarget(target);
}

void Spawn::Stop() {
  for (size_t i = 0; i < actions_.size(); ++i) {
    // Actions that finished were already stopped in Advance, so they are skipped here.
    if (!finished_[i] && actions_[i]->GetTarget()) actions_[i]->Stop();
  }
  ActionComposite::Stop();
}

void Spawn::Advance(float dt) {
  // The spawn ends with its last action: the smallest overshoot of this step.
  float overshoot = dt;
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (finished_[i]) continue;
    FiniteTimeAction* action = actions_[i];
    action->Step(dt);
    if (!action->IsDone()) continue;
    // For actions of 0.5 s and 0.6 s and a first step of 0.7 s the overshoots are 0.2 and 0.1, and
    // 0.1 is kept.
    overshoot = std::min(overshoot, action->Overshoot());
    action->Stop();
    finished_[i] = true;
    --running_;
    // After the last action the halt check is skipped, so the overshoot is still stored.
    if (running_ > 0 && Halted()) return;
  }
  if (running_ == 0) overshoot_ = overshoot;
}

}  // namespace zk
