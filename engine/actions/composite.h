// Shared ground of the actions that run other actions (sequence, spawn,
// repeats): they hand time to their children step by step, passing on the
// time left over when a child finishes.
#pragma once

#include <vector>

#include "engine/core/action.h"

namespace zk {

class ActionComposite : public ActionInterval {
 public:
  void StartWithTarget(Node* target) override;

 protected:
  // True once a child's step stopped every action of the target (a callback
  // calling StopAllActions, a RemoveSelf): no further child may run in this
  // step. Only checked for actions run by the director's action manager.
  bool Halted() const;

 private:
  bool managed_ = false;
};

// A composite that hands its children the time of each step, and that an
// easing can drive forward through Update(t).
class FeedingComposite : public ActionComposite {
 public:
  void Step(float dt) override;
  // Driven by an easing: moves forward to time t * duration (never back).
  void Update(float t) override;

 protected:
  // Gives the children dt more seconds.
  virtual void Advance(float dt) = 0;
  float fed_ = 0;  // time handed to the children so far
};

// Retaining copies of actions; empty if any copy fails.
std::vector<FiniteTimeAction*> CloneAll(const std::vector<FiniteTimeAction*>& actions);
// The reverse of one action as a finite-time action, or nullptr.
FiniteTimeAction* ReverseOf(const FiniteTimeAction* action);
void ReleaseAll(std::vector<FiniteTimeAction*>& actions);

}  // namespace zk
