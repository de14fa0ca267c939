// Runs scenes, owns the scheduler, the action manager and the event
// dispatcher, and steps one frame at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/action_manager.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/math.h"
#include "engine/core/scheduler.h"
#include "engine/core/view.h"

namespace zk {

class Node;
class Scene;
class Renderer;

class Director {
 public:
  static Director& Get();
  // Drops every scene, timer, action and listener, and the view; for tests
  // and for shutting down cleanly.
  static void Reset();

  // --- surface ---
  // Takes ownership; the window size becomes the view's frame size.
  void SetView(std::unique_ptr<View> view);
  View* GetView() const { return view_.get(); }
  Size GetWinSize() const { return win_size_; }
  // Also used when the surface is resized (the next screen built sees it).
  void SetWinSize(Size size) { win_size_ = size; }
  Renderer& GetRenderer();

  // --- scenes ---
  void RunWithScene(Scene* scene);
  // Takes effect during the next frame: the old scene exits and is cleaned
  // up, the new one enters.
  void ReplaceScene(Scene* scene);
  // Fade to black and back over `duration`; input is blocked meanwhile.
  void ReplaceSceneWithFade(Scene* scene, float duration);
  Scene* GetRunningScene() const { return running_; }
  Scene* GetNextScene() const { return next_; }

  // --- frame loop ---
  void SetAnimationInterval(double seconds) { interval_ = seconds; }
  double GetAnimationInterval() const { return interval_; }
  void SetDisplayStats(bool on) { display_stats_ = on; }
  bool IsDisplayStats() const { return display_stats_; }
  // Stopped, the loop steps and draws nothing; the time spent stopped is never
  // delivered as a frame delta.
  void StopAnimation();
  void StartAnimation();
  bool IsAnimating() const { return animating_; }

  // One frame of dt seconds: actions, updates, timers, posted functions, the
  // scene change, drawing, then the deferred releases.
  void MainLoop(float dt);
  // One frame at the frame interval.
  void MainLoop() { MainLoop(static_cast<float>(interval_)); }
  // Delta for a platform loop that measures wall time: the frame interval on
  // the first call and after StartAnimation (time spent stopped is never
  // delivered), else the time since the previous call, capped at 0.25 s.
  float ComputeDelta(double now_seconds);
  uint64_t GetFrameCount() const { return frames_; }
  double GetTotalTime() const { return total_time_; }
  // Draws the running scene into the renderer without stepping.
  void DrawScene(Renderer& renderer);

  // Thread-safe: fn runs on the engine thread during the next frame.
  void Post(std::function<void()> fn) { scheduler_.PerformInEngineThread(std::move(fn)); }

  // Off: a stepped frame is drawn and presented only when work waits for its
  // drawing (RunAfterNextDraw); everything else runs as usual. Headless runs
  // that only take screenshots (which draw the scene themselves) save most of
  // their time so. On by default.
  void SetDrawsEveryFrame(bool on) { draws_every_frame_ = on; }

  // Runs fn once, at the end of the next frame, after its drawing (render
  // textures read their pixels back there).
  void RunAfterNextDraw(std::function<void()> fn) { after_draw_.push_back(std::move(fn)); }

  // A node drawn over every scene (the desktop host's overlay button); retained.
  void SetOverlayNode(Node* node);
  Node* GetOverlayNode() const { return overlay_; }

  Scheduler& GetScheduler() { return scheduler_; }
  ActionManager& GetActionManager() { return actions_; }
  EventDispatcher& GetEventDispatcher() { return dispatcher_; }

 private:
  Director() = default;
  void ApplyNextScene();

  Scheduler scheduler_;
  ActionManager actions_;
  EventDispatcher dispatcher_;
  std::unique_ptr<View> view_;
  std::unique_ptr<Renderer> fallback_renderer_;
  Size win_size_{768, 1024};
  Scene* running_ = nullptr;  // retained
  Scene* next_ = nullptr;     // retained
  Node* overlay_ = nullptr;   // retained
  double interval_ = 1.0 / 60;
  bool display_stats_ = false;
  bool animating_ = true;
  bool draws_every_frame_ = true;
  bool delta_reset_ = true;
  // Frames from a scene change to handing freed memory back (heap_trim.h).
  static constexpr int kFramesBeforeTrim = 30;
  int frames_to_trim_ = 0;
  double last_time_ = 0;
  uint64_t frames_ = 0;
  double total_time_ = 0;
  std::vector<std::function<void()>> after_draw_;
};

}  // namespace zk
