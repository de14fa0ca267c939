/*
 * Covers the screen with a coloured layer whose opacity rises to full at half the duration and
 * falls again, swapping which scene is visible at the midpoint. OnEnter() switches event dispatch
 * off and Finish() switches it back on, so Finish() must follow for input to return. When the time
 * is up, Update() asks the director once to replace this scene with in_. The scenes and the
 * curtain are drawn by Visit(), curtain last so that it lies on top.
 */
#include "engine/core/transition_fade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"

namespace zk {

TransitionFade* TransitionFade::Create(float duration, Scene* in_scene, Color3B color) {
  return CreateWith<TransitionFade>(
      [&](TransitionFade* t) { return t->InitWithDuration(duration, in_scene, color); });
}

bool TransitionFade::InitWithDuration(float duration, Scene* in_scene, Color3B color) {
  if (!in_scene || !Scene::Init()) return false;
  duration_ = std::max(duration, 0.0f);
  in_ = in_scene;
  in_->Retain();
  // The scene on screen when the change was asked for is the one to fade out.
  out_ = Director::Get().GetRunningScene();
  if (out_) out_->Retain();
  curtain_ = LayerColor::Create({color.r, color.g, color.b, 0});
  curtain_->Retain();
  return true;
}

TransitionFade::~TransitionFade() {
  if (in_) in_->Release();
  if (out_) out_->Release();
  if (curtain_) curtain_->Release();
}

void TransitionFade::OnEnter() {
  Scene::OnEnter();
  Director& director = Director::Get();
  director.GetEventDispatcher().SetEnabled(false);
  in_->SetVisible(false);
  in_->OnEnter();
  curtain_->OnEnter();
  ScheduleUpdate();
}

void TransitionFade::Update(float dt) {
  if (finished_) return;
  elapsed_ += dt;
  // For a duration of 1 s, 0.25 s and 0.75 s both give alpha 0.5, an opacity of 128. A zero
  // duration takes the second branch with alpha 0 and ends on its first frame.
  const float half = duration_ / 2;
  float alpha;
  if (elapsed_ < half) {
    alpha = half > 0 ? elapsed_ / half : 1;
  } else {
    if (out_) out_->SetVisible(false);
    in_->SetVisible(true);
    alpha = half > 0 ? 1 - (elapsed_ - half) / half : 0;
  }
  curtain_->SetOpacity(
      static_cast<uint8_t>(std::floor(std::clamp(alpha, 0.0f, 1.0f) * 255 + 0.5f)));
  if (elapsed_ + 1e-6f >= duration_) {
    finished_ = true;
    Director::Get().ReplaceScene(in_);
  }
}

void TransitionFade::Finish() {
  if (out_) {
    out_->OnExit();
    out_->Cleanup();
    out_->Release();
    // Cleared so that the destructor does not release it a second time and Visit() skips it.
    out_ = nullptr;
  }
  in_->SetVisible(true);
  curtain_->OnExit();
  Director::Get().GetEventDispatcher().SetEnabled(true);
}

void TransitionFade::OnExit() {
  Scene::OnExit();
  UnscheduleUpdate();
}

void TransitionFade::Visit(Renderer& renderer, const Affine& parent_world, bool parent_changed) {
  if (out_ && out_->IsVisible()) out_->Visit(renderer, parent_world, parent_changed);
  if (in_->IsVisible()) in_->Visit(renderer, parent_world, parent_changed);
  curtain_->Visit(renderer, parent_world, parent_changed);
}

}  // namespace zk
