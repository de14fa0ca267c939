// Repeats: each new cycle restarts the action (re-reading "to" start values)
// and gets the time the previous cycle overshot, so loops keep exact time
// over any number of cycles.
#pragma once

#include "engine/actions/composite.h"

namespace zk {

class Repeat : public FeedingComposite {
 public:
  // Refused (nullptr) for a null action.
  static Repeat* Create(FiniteTimeAction* action, unsigned times);
  ~Repeat() override;

  Action* Clone() const override;
  Action* Reverse() const override;
  void StartWithTarget(Node* target) override;
  void Stop() override;
  bool IsDone() const override { return done_ >= times_; }
  float Overshoot() const override { return overshoot_; }
  FiniteTimeAction* GetInnerAction() const { return inner_; }

 private:
  bool InitWithAction(FiniteTimeAction* retained, unsigned times);
  void Advance(float dt) override;

  FiniteTimeAction* inner_ = nullptr;  // retained
  unsigned times_ = 0;
  unsigned done_ = 0;
  float overshoot_ = 0;
};

// Never done; its duration is infinite.
class RepeatForever : public ActionComposite {
 public:
  // Refused (nullptr) for a null action.
  static RepeatForever* Create(FiniteTimeAction* action);
  ~RepeatForever() override;

  Action* Clone() const override;
  Action* Reverse() const override;
  void StartWithTarget(Node* target) override;
  void Stop() override;
  bool IsDone() const override { return false; }
  void Step(float dt) override;
  void Update(float) override {}
  FiniteTimeAction* GetInnerAction() const { return inner_; }

 private:
  bool InitWithAction(FiniteTimeAction* retained);

  FiniteTimeAction* inner_ = nullptr;  // retained
};

}  // namespace zk
