// Opacity actions (0..255). Buttons test exact opacities, so the end value
// is set exactly and values in between are rounded to the nearest step.
#pragma once

#include <cstdint>

#include "engine/core/action.h"

namespace zk {

class FadeTo : public ActionInterval {
 public:
  static FadeTo* Create(float duration, uint8_t opacity);
  Action* Clone() const override;
  void StartWithTarget(Node* target) override;
  void Update(float t) override;

 protected:
  uint8_t to_ = 255;
  uint8_t from_ = 255;
};

// To full opacity; the reverse is a FadeOut.
class FadeIn : public FadeTo {
 public:
  static FadeIn* Create(float duration);
  Action* Clone() const override;
  Action* Reverse() const override;
};

// To zero opacity; the reverse is a FadeIn.
class FadeOut : public FadeTo {
 public:
  static FadeOut* Create(float duration);
  Action* Clone() const override;
  Action* Reverse() const override;
};

}  // namespace zk
