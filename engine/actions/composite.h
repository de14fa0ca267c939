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

// Retaining copies of actions; empty if any copy fails.
std::vector<FiniteTimeAction*> CloneAll(const std::vector<FiniteTimeAction*>& actions);
// The reverse of one action as a finite-time action, or nullptr.
FiniteTimeAction* ReverseOf(const FiniteTimeAction* action);
void ReleaseAll(std::vector<FiniteTimeAction*>& actions);

}  // namespace zk
