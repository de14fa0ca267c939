// Runs actions side by side; done when the longest one is done.
#pragma once

#include <vector>

#include "engine/actions/composite.h"

namespace zk {

class Spawn : public ActionComposite {
 public:
  template <class... Actions>
  static Spawn* Create(Actions*... actions) {
    return Create(std::vector<FiniteTimeAction*>{actions...});
  }
  // Refused (nullptr) if any action is null.
  static Spawn* Create(const std::vector<FiniteTimeAction*>& actions);
  ~Spawn() override;

  Action* Clone() const override;
  // Each action reversed, the shorter ones delayed so that all end together
  // (a reversed spawn plays the original backwards).
  Action* Reverse() const override;
  void StartWithTarget(Node* target) override;
  void Stop() override;
  bool IsDone() const override { return running_ == 0; }
  void Step(float dt) override;
  // Driven by an easing: moves forward to time t * duration (never back).
  void Update(float t) override;
  float Overshoot() const override { return overshoot_; }

 private:
  bool InitWithActions(std::vector<FiniteTimeAction*> retained);
  void Advance(float dt);

  std::vector<FiniteTimeAction*> actions_;  // retained
  std::vector<bool> finished_;
  size_t running_ = 0;
  float fed_ = 0;
  float overshoot_ = 0;
};

}  // namespace zk
