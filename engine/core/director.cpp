#include "engine/core/director.h"

#include <algorithm>
#include <utility>

#include "engine/core/heap_trim.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/renderer.h"
#include "engine/core/scene.h"
#include "engine/core/transition_fade.h"

namespace zk {

Director& Director::Get() {
  static Director* director = new Director();  // never destroyed: nodes may outlive statics
  return *director;
}

void Director::Reset() {
  Director& d = Get();
  if (d.next_) {
    Scene* next = std::exchange(d.next_, nullptr);
    if (next != d.running_) next->Release();
  }
  if (d.running_) {
    Scene* running = std::exchange(d.running_, nullptr);
    running->OnExit();
    running->Cleanup();
    running->Release();
  }
  d.SetOverlayNode(nullptr);
  ReleasePool::Drain();
  d.actions_.RemoveAll();
  d.scheduler_.UnscheduleEverything();
  // Run what was posted so that no function keeps objects alive past a reset.
  d.scheduler_.Update(0);
  d.dispatcher_.RemoveAllListeners();
  d.dispatcher_.SetEnabled(true);
  d.after_draw_.clear();
  ReleasePool::Drain();
  d.view_.reset();
  d.win_size_ = {768, 1024};
  d.interval_ = 1.0 / 60;
  d.display_stats_ = false;
  d.animating_ = true;
  d.draws_every_frame_ = true;
  d.delta_reset_ = true;
  d.frames_ = 0;
  d.total_time_ = 0;
}

void Director::SetView(std::unique_ptr<View> view) {
  view_ = std::move(view);
  if (view_) win_size_ = view_->GetFrameSize();
}

Renderer& Director::GetRenderer() {
  if (view_ && view_->GetRenderer()) return *view_->GetRenderer();
  if (!fallback_renderer_) fallback_renderer_ = std::make_unique<NullRenderer>();
  return *fallback_renderer_;
}

void Director::RunWithScene(Scene* scene) {
  ZK_ASSERT_LOG(running_ == nullptr, "running scene should be null");
  ReplaceScene(scene);
}

void Director::ReplaceScene(Scene* scene) {
  ZK_ASSERT_LOG(scene != nullptr, "the scene should not be null");
  if (!scene) return;
  scene->Retain();
  if (next_ && next_ != running_) next_->Release();
  next_ = scene;
}

void Director::ReplaceSceneWithFade(Scene* scene, float duration) {
  if (!scene) return;
  ReplaceScene(TransitionFade::Create(duration, scene));
}

void Director::ApplyNextScene() {
  frames_to_trim_ = kFramesBeforeTrim;
  Scene* next = std::exchange(next_, nullptr);
  Scene* old = running_;
  auto* old_transition = dynamic_cast<TransitionFade*>(old);
  const bool next_is_transition = dynamic_cast<TransitionFade*>(next) != nullptr;

  if (old_transition && old_transition->GetInScene() == next) {
    // The transition ends: its incoming scene is already running.
    old_transition->Finish();
    running_ = next;
    old->OnExit();
    old->Cleanup();
    old->Release();
    return;
  }
  if (old && !next_is_transition) {
    old->OnExit();
    old->Cleanup();
  }
  running_ = next;
  // A transition takes the old scene over and lets it exit when it ends.
  next->OnEnter();
  if (old) old->Release();
}

void Director::StopAnimation() {
  animating_ = false;
}

void Director::StartAnimation() {
  animating_ = true;
  delta_reset_ = true;
}

float Director::ComputeDelta(double now_seconds) {
  double dt = interval_;
  if (!delta_reset_) dt = std::clamp(now_seconds - last_time_, 0.0, 0.25);
  delta_reset_ = false;
  last_time_ = now_seconds;
  return static_cast<float>(dt);
}

void Director::MainLoop(float dt) {
  if (!animating_) return;
  actions_.Update(dt);
  scheduler_.Update(dt);
  if (next_) ApplyNextScene();
  if (draws_every_frame_ || !after_draw_.empty()) {
    Renderer& renderer = GetRenderer();
    if (view_) view_->MakeCurrent();
    renderer.BeginFrame();
    if (running_) DrawScene(renderer);
    renderer.EndFrame();
    // Before presenting: a presented surface's pixels are undefined.
    std::vector<std::function<void()>> after;
    after.swap(after_draw_);
    for (auto& fn : after) fn();
    if (view_) view_->Present();
  }
  ++frames_;
  total_time_ += dt;
  ReleasePool::Drain();
  // Some frames after a scene change the old screen's art is freed, also
  // where the GL driver lets a deleted texture's storage go only once the
  // frames that drew it are done.
  if (frames_to_trim_ > 0 && --frames_to_trim_ == 0) ReturnFreedHeapMemory();
}

void Director::DrawScene(Renderer& renderer) {
  if (!running_) return;
  running_->Visit(renderer, Affine::Identity(), false);
  if (overlay_) overlay_->Visit(renderer, Affine::Identity(), false);
  renderer.Flush();
}

void Director::SetOverlayNode(Node* node) {
  if (node) node->Retain();
  if (overlay_) overlay_->Release();
  overlay_ = node;
}

}  // namespace zk
