// Runs actions side by side; done when the longest one is done.
#pragma once

#include <vector>

#include "engine/actions/composite.h"

namespace zk {

class Spawn : public FeedingComposite {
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
  float Overshoot() const override { return overshoot_; }

 private:
  bool InitWithActions(std::vector<FiniteTimeAction*> retained);
  void Advance(float dt) override;

  std::vector<FiniteTimeAction*> actions_;  // retained
  std::vector<bool> finished_;
  size_t running_ = 0;
  float overshoot_ = 0;
};

}  // namespace zk
