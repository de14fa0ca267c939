/*
 * Builds lists of sprite frames and plays them on a sprite. Animate computes its duration from the
 * animation once, at creation; Update then turns the progress t into a frame index, while
 * StartWithTarget and Stop save and put back the sprite's earlier look. The Animation is shared
 * and its frames and loops are read at every Update, so a later change to them shows at once but
 * leaves the duration as it was.
 */
#include "engine/render/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/sprite.h"

namespace zk {

Animation* Animation::Create() {
  return CreateWith<Animation>([](Animation*) { return true; });
}

Animation* Animation::CreateWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delay_per_frame, unsigned loops) {
  return CreateWith<Animation>([&](Animation* a) {
    if (delay_per_frame < 0) return false;
    for (SpriteFrame* f : frames) a->AddSpriteFrame(f);
    a->delay_ = delay_per_frame;
    a->loops_ = loops;
    return true;
  });
}

void Animation::AddSpriteFrame(SpriteFrame* frame) {
  if (frame) frames_.emplace_back(frame);
}

bool Animation::AddSpriteFrameWithFile(const std::string& file) {
  SpriteFrame* frame = SpriteFrame::Create(file);
  if (!frame) return false;
  AddSpriteFrame(frame);
  return true;
}

Animate* Animate::Create(Animation* animation) {
  if (!animation) {
    LogError("Animate: no animation");
    return nullptr;
  }
  return CreateWith<Animate>([&](Animate* a) {
    a->animation_ = animation;
    return a->InitWithDuration(animation->GetDuration());
  });
}

void Animate::StartWithTarget(Node* target) {
  ActionInterval::StartWithTarget(target);
  // -1 matches no index, so the first Update sets a frame even when that is frame 0.
  shown_ = -1;
  // Drops the picture saved by an earlier run, which Stop would otherwise put back.
  original_.Reset();
  auto* sprite = dynamic_cast<Sprite*>(target);
  if (sprite && sprite->GetTexture() && animation_->GetRestoreOriginalFrame()) {
    SpriteFrame* original =
        SpriteFrame::Create(sprite->GetTexture(), sprite->GetTextureRect(),
                            sprite->IsTextureRectRotated(), {}, sprite->GetContentSize());
    if (original) original->SetName(sprite->GetImageName());
    original_ = original;
  }
}

void Animate::Update(float t) {
  auto* sprite = dynamic_cast<Sprite*>(target_);
  const auto& frames = animation_->GetFrames();
  if (!sprite || frames.empty()) return;
  const int total = static_cast<int>(frames.size() * std::max(1u, animation_->GetLoops()));
  // With 4 frames and 2 loops total is 8: t = 0.6 gives floor(4.8) = 4, which wraps to frame 0 of
  // the second loop. At t = 1 the product is 8, and the clamp holds it at 7, the last frame.
  const int index =
      std::clamp(static_cast<int>(std::floor(t * static_cast<float>(total))), 0, total - 1);
  if (index == shown_) return;
  shown_ = index;
  sprite->SetSpriteFrame(frames[static_cast<size_t>(index) % frames.size()].Get());
}

void Animate::Stop() {
  auto* sprite = dynamic_cast<Sprite*>(target_);
  if (sprite && original_) sprite->SetSpriteFrame(original_.Get());
  original_.Reset();
  ActionInterval::Stop();
}

Action* Animate::Clone() const {
  return Create(animation_.Get());
}

Action* Animate::Reverse() const {
  std::vector<SpriteFrame*> frames;
  for (auto it = animation_->GetFrames().rbegin(); it != animation_->GetFrames().rend(); ++it) {
    frames.push_back(it->Get());
  }
  Animation* reversed = Animation::CreateWithSpriteFrames(frames, animation_->GetDelayPerUnit(),
                                                          animation_->GetLoops());
  // A negative delay set through SetDelayPerUnit is refused by CreateWithSpriteFrames, so there
  // may be nothing to reverse.
  if (!reversed) return nullptr;
  reversed->SetRestoreOriginalFrame(animation_->GetRestoreOriginalFrame());
  return Create(reversed);
}

}  // namespace zk
