// Easing wrappers: run an interval action (also a sequence, spawn or repeat)
// along an easing curve. The reverse of an eased action plays the curve
// backwards: the reverse of "in" is "out" of the reversed action, and in-out
// curves reverse to themselves.
#pragma once

#include "engine/actions/easing.h"
#include "engine/core/action.h"

namespace zk {

class ActionEase : public ActionInterval {
 public:
  ~ActionEase() override;
  void StartWithTarget(Node* target) override;
  void Stop() override;
  // The inner action gets the eased progress; exactly 1 at the end.
  void Update(float t) override;
  ActionInterval* GetInnerAction() const { return inner_; }

 protected:
  virtual float Ease(float t) const = 0;
  // Retains the action; refuses a null one or one that never ends.
  bool InitWithAction(ActionInterval* action);
  ActionInterval* CloneInner() const;
  ActionInterval* ReverseInner() const;

  ActionInterval* inner_ = nullptr;
};

// An easing without parameters; `Mirror` is the curve that plays it backwards.
template <float (*Curve)(float), float (*Mirror)(float)>
class CurveEase : public ActionEase {
 public:
  static CurveEase* Create(ActionInterval* action) {
    return CreateWith<CurveEase>([&](CurveEase* e) { return e->InitWithAction(action); });
  }
  Action* Clone() const override {
    ActionInterval* copy = CloneInner();
    return copy ? Create(copy) : nullptr;
  }
  Action* Reverse() const override {
    ActionInterval* reverse = ReverseInner();
    return reverse ? CurveEase<Mirror, Curve>::Create(reverse) : nullptr;
  }

 protected:
  float Ease(float t) const override { return Curve(t); }
};

using EaseSineIn = CurveEase<easing::SineIn, easing::SineOut>;
using EaseSineOut = CurveEase<easing::SineOut, easing::SineIn>;
using EaseSineInOut = CurveEase<easing::SineInOut, easing::SineInOut>;
using EaseCircleIn = CurveEase<easing::CircleIn, easing::CircleOut>;
using EaseCircleOut = CurveEase<easing::CircleOut, easing::CircleIn>;
using EaseCircleInOut = CurveEase<easing::CircleInOut, easing::CircleInOut>;
using EaseBackInOut = CurveEase<easing::BackInOut, easing::BackInOut>;

// t^rate.
class EaseIn : public ActionEase {
 public:
  static EaseIn* Create(ActionInterval* action, float rate);
  Action* Clone() const override;
  Action* Reverse() const override;

 protected:
  float Ease(float t) const override { return easing::PowerIn(t, rate_); }

 private:
  float rate_ = 1;
};

// 1 - (1 - t)^rate.
class EaseOut : public ActionEase {
 public:
  static EaseOut* Create(ActionInterval* action, float rate);
  Action* Clone() const override;
  Action* Reverse() const override;

 protected:
  float Ease(float t) const override { return easing::PowerOut(t, rate_); }

 private:
  float rate_ = 1;
};

class EaseElasticInOut : public ActionEase {
 public:
  static EaseElasticInOut* Create(ActionInterval* action, float period = 0.3f);
  Action* Clone() const override;
  Action* Reverse() const override;
  float GetPeriod() const { return period_; }

 protected:
  float Ease(float t) const override { return easing::ElasticInOut(t, period_); }

 private:
  float period_ = 0.3f;
};

}  // namespace zk
