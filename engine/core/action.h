// Base classes of timed actions. Concrete actions live in engine/actions/.
//
// Timing rule: an action is stepped once per frame with that frame's delta;
// its elapsed time includes the first step, so a 1 s action run at 60 fps
// ends on its 60th step. An action started during a frame gets its first
// step in the next frame. A zero duration completes on its first step.
#pragma once

#include "engine/core/ref.h"

namespace zk {

class Node;

class Action : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  // A new action of the same kind and parameters, not started.
  virtual Action* Clone() const = 0;
  // The reverse action, or nullptr (with an assertion log) if there is none.
  virtual Action* Reverse() const { return NoReverse(); }

  virtual void StartWithTarget(Node* target);
  virtual void Stop();
  virtual bool IsDone() const { return true; }
  // Advances by dt seconds of game time.
  virtual void Step(float dt) = 0;
  // Applies progress t in [0, 1]; easings and composites call it directly.
  virtual void Update(float /*t*/) {}

  Node* GetTarget() const { return target_; }
  Node* GetOriginalTarget() const { return original_target_; }
  void SetTag(int tag) { tag_ = tag; }
  int GetTag() const { return tag_; }

 protected:
  Action() = default;
  // What Reverse() gives for an action that has none, also below a parent
  // that has one (an absolute move below a relative one).
  Action* NoReverse() const;
  Node* target_ = nullptr;
  Node* original_target_ = nullptr;
  int tag_ = kInvalidTag;
};

// An action with a duration (possibly zero).
class FiniteTimeAction : public Action {
 public:
  float GetDuration() const { return duration_; }
  void SetDuration(float d) { duration_ = d; }
  // Time that passed beyond the end in the step that finished the action;
  // sequences and repeats hand it on to the next action.
  virtual float Overshoot() const { return 0; }

 protected:
  float duration_ = 0;
};

// Runs over its duration, calling Update(elapsed / duration) each step.
class ActionInterval : public FiniteTimeAction {
 public:
  // Always succeeds for d >= 0; a negative duration is refused.
  bool InitWithDuration(float d);
  void StartWithTarget(Node* target) override;
  bool IsDone() const override { return elapsed_ >= duration_; }
  void Step(float dt) override;
  float GetElapsed() const { return elapsed_; }
  float Overshoot() const override { return elapsed_ > duration_ ? elapsed_ - duration_ : 0; }
  // Generic copy and reverse are not offered: subclasses must provide them.
  Action* Clone() const override;

 protected:
  float elapsed_ = 0;
};

// Happens at once: Update(1) on its first step.
class ActionInstant : public FiniteTimeAction {
 public:
  void StartWithTarget(Node* target) override;
  bool IsDone() const override { return done_; }
  void Step(float dt) override;
  float Overshoot() const override { return overshoot_; }

 private:
  bool done_ = false;
  float overshoot_ = 0;
};

}  // namespace zk
