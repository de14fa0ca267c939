// Actions that happen at once, on their first step.
#pragma once

#include <functional>

#include "engine/core/action.h"

namespace zk {

class Show : public ActionInstant {
 public:
  static Show* Create();
  Action* Clone() const override { return Create(); }
  Action* Reverse() const override;
  void Update(float t) override;
};

class Hide : public ActionInstant {
 public:
  static Hide* Create();
  Action* Clone() const override { return Create(); }
  Action* Reverse() const override;
  void Update(float t) override;
};

// Calls a function. The function may stop the actions of its target (even
// the sequence it runs in) or remove the target.
class CallFunc : public ActionInstant {
 public:
  // An empty function is refused.
  static CallFunc* Create(std::function<void()> fn);
  Action* Clone() const override { return Create(fn_); }
  void Update(float t) override;

 private:
  std::function<void()> fn_;
};

// Removes its target from the parent with cleanup, which also stops the
// target's other actions.
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* Create();
  Action* Clone() const override { return Create(); }
  void Update(float t) override;
};

}  // namespace zk
