/*
 * Moves a node's opacity in a straight line to a fixed end value. The in and out fades preset that
 * end value and share the start and update steps; they force no start opacity, so fading in an
 * opaque node changes nothing.
 */
#include "engine/actions/fade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"

namespace zk {

FadeTo* FadeTo::Create(float duration, uint8_t opacity) {
  return CreateWith<FadeTo>([&](FadeTo* a) {
    a->to_ = opacity;
    return a->InitWithDuration(duration);
  });
}

Action* FadeTo::Clone() const {
  return Create(duration_, to_);
}

void FadeTo::StartWithTarget(Node* target) {
  ActionInterval::StartWithTarget(target);
  // Read at the start, not at creation, so a fade late in a sequence begins where the earlier
  // actions left the opacity.
  from_ = target->GetOpacity();
}

void FadeTo::Update(float t) {
  if (!target_) return;
  if (t == 1) {
    target_->SetOpacity(to_);
    return;
  }
  // Eased progress may leave [0, 1]; opacity cannot.
  const float value = std::round(from_ + (static_cast<float>(to_) - from_) * t);
  // Clamping must come before the cast, as converting an out-of-range float to uint8_t is
  // undefined.
  target_->SetOpacity(static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f)));
}

FadeIn* FadeIn::Create(float duration) {
  return CreateWith<FadeIn>([&](FadeIn* a) {
    a->to_ = 255;
    return a->InitWithDuration(duration);
  });
}

Action* FadeIn::Clone() const {
  return Create(duration_);
}

Action* FadeIn::Reverse() const {
  return FadeOut::Create(duration_);
}

FadeOut* FadeOut::Create(float duration) {
  return CreateWith<FadeOut>([&](FadeOut* a) {
    a->to_ = 0;
    return a->InitWithDuration(duration);
  });
}

Action* FadeOut::Clone() const {
  return Create(duration_);
}

Action* FadeOut::Reverse() const {
  return FadeIn::Create(duration_);
}

}  // namespace zk
