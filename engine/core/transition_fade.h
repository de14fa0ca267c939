// A scene change that fades the old scene to a colour and the new one back.
#pragma once

#include "engine/core/scene.h"

namespace zk {

class TransitionFade : public Scene {
 public:
  static TransitionFade* Create(float duration, Scene* in_scene, Color3B color = Color3B::Black());
  const char* TypeName() const override { return "TransitionFade"; }

  void OnEnter() override;
  void OnExit() override;
  void Update(float dt) override;
  void Visit(Renderer& renderer, const Affine& parent_world, bool parent_changed) override;

  Scene* GetInScene() const { return in_; }
  // Called by the director when the transition ends: the old scene exits.
  void Finish();

  ~TransitionFade() override;

 private:
  bool InitWithDuration(float duration, Scene* in_scene, Color3B color);
  float duration_ = 0;
  float elapsed_ = 0;
  Scene* in_ = nullptr;            // retained
  Scene* out_ = nullptr;           // retained
  LayerColor* curtain_ = nullptr;  // retained
  bool finished_ = false;
};

}  // namespace zk
