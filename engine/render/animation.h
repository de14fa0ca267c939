// Frame animations: a list of sprite frames shown for a fixed delay each, and
// the action that plays them on a sprite.
#pragma once

#include <string>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_frame.h"

namespace zk {

class Animation : public Ref {
 public:
  static Animation* Create();
  static Animation* CreateWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                           float delay_per_frame, unsigned loops = 1);

  void AddSpriteFrame(SpriteFrame* frame);
  // The whole picture of `file` through the texture cache; false if missing.
  bool AddSpriteFrameWithFile(const std::string& file);
  const std::vector<RefPtr<SpriteFrame>>& GetFrames() const { return frames_; }

  void SetDelayPerUnit(float delay) { delay_ = delay; }
  float GetDelayPerUnit() const { return delay_; }
  void SetLoops(unsigned loops) { loops_ = loops; }
  unsigned GetLoops() const { return loops_; }
  float GetDuration() const { return delay_ * static_cast<float>(frames_.size()) * loops_; }
  // Whether the sprite gets its previous frame back when the animation stops.
  void SetRestoreOriginalFrame(bool restore) { restore_ = restore; }
  bool GetRestoreOriginalFrame() const { return restore_; }

 public:
  Animation() = default;

 private:
  std::vector<RefPtr<SpriteFrame>> frames_;
  float delay_ = 0;
  unsigned loops_ = 1;
  bool restore_ = false;
};

// Plays an animation on a Sprite target (other targets are left alone).
class Animate : public ActionInterval {
 public:
  static Animate* Create(Animation* animation);

  void StartWithTarget(Node* target) override;
  void Update(float t) override;
  void Stop() override;
  Action* Clone() const override;
  Action* Reverse() const override;
  Animation* GetAnimation() const { return animation_.Get(); }

 public:
  Animate() = default;

 private:
  RefPtr<Animation> animation_;
  RefPtr<SpriteFrame> original_;
  int shown_ = -1;
};

}  // namespace zk
