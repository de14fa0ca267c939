#include "engine/actions/composite.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/node.h"

namespace zk {

void ActionComposite::StartWithTarget(Node* target) {
  ActionInterval::StartWithTarget(target);
  // RunAction registers the action before starting it, so a managed action
  // (or a child of one) sees at least one running action on its target.
  managed_ = target && target->GetNumberOfRunningActions() > 0;
}

bool ActionComposite::Halted() const {
  return !target_ || (managed_ && target_->GetNumberOfRunningActions() == 0);
}

std::vector<FiniteTimeAction*> CloneAll(const std::vector<FiniteTimeAction*>& actions) {
  std::vector<FiniteTimeAction*> copies;
  copies.reserve(actions.size());
  for (const FiniteTimeAction* action : actions) {
    auto* copy = dynamic_cast<FiniteTimeAction*>(action->Clone());
    if (!copy) {
      ReleaseAll(copies);
      return {};
    }
    copy->Retain();
    copies.push_back(copy);
  }
  return copies;
}

FiniteTimeAction* ReverseOf(const FiniteTimeAction* action) {
  return dynamic_cast<FiniteTimeAction*>(action->Reverse());
}

void ReleaseAll(std::vector<FiniteTimeAction*>& actions) {
  for (FiniteTimeAction* action : actions) action->Release();
  actions.clear();
}

void FeedingComposite::Step(float dt) {
  elapsed_ += dt;
  fed_ += dt;
  Advance(dt);
}

void FeedingComposite::Update(float t) {
  if (IsDone() || !std::isfinite(duration_)) return;
  // At the end every remaining action runs to its exact end value.
  const float goal =
      t >= 1 ? std::numeric_limits<float>::infinity() : std::max(t, 0.0f) * duration_;
  const float dt = goal - fed_;
  if (!(dt >= 0)) return;
  fed_ = goal;
  Advance(dt);
}

}  // namespace zk
