// Runs actions one after another. A finished action hands the time left in
// its step to the next one, so instants and zero-duration actions pass on at
// once and no time is lost between actions.
#pragma once

#include <vector>

#include "engine/actions/composite.h"

namespace zk {

class Sequence : public FeedingComposite {
 public:
  template <class... Actions>
  static Sequence* Create(Actions*... actions) {
    return Create(std::vector<FiniteTimeAction*>{actions...});
  }
  // Refused (nullptr) if any action is null.
  static Sequence* Create(const std::vector<FiniteTimeAction*>& actions);
  ~Sequence() override;

  Action* Clone() const override;
  // The reversed actions in reverse order; nullptr if one has no reverse.
  Action* Reverse() const override;
  void StartWithTarget(Node* target) override;
  void Stop() override;
  bool IsDone() const override { return current_ >= actions_.size(); }
  float Overshoot() const override { return overshoot_; }

 private:
  bool InitWithActions(std::vector<FiniteTimeAction*> retained);
  void Advance(float dt) override;

  std::vector<FiniteTimeAction*> actions_;  // retained
  size_t current_ = 0;
  bool current_started_ = false;
  float overshoot_ = 0;
};

}  // namespace zk
