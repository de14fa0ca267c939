// The engine as a host drives it that owns the window, the GL context and the
// threads (an Android activity with a GLSurfaceView): the host's GL thread
// reports the surface and asks for frames, its UI thread sends touches, keys
// and lifecycle changes. Everything the engine does runs on the GL thread
// (the engine thread); calls from other threads are queued and delivered at
// the start of the next frame.
//
// Misuse (a call before Configure or before the first surface, a frame
// before the surface, a touch for a pointer that is not down, a 0 x 0 size)
// logs one line per kind of misuse and does nothing else.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "engine/core/director.h"
#include "engine/view/hosted/host_input_queue.h"

namespace zk {

class HostedGlView;

class HostedEngine {
 public:
  // The process-wide engine the natives drive.
  static HostedEngine& Get();
  HostedEngine() = default;
  ~HostedEngine();
  HostedEngine(const HostedEngine&) = delete;
  HostedEngine& operator=(const HostedEngine&) = delete;

  // Any thread, any number of times, before the first surface: the writable
  // directory (the last call before the surface wins). A call once the first
  // surface is there logs one line and changes nothing.
  void Configure(const std::string& writable_dir);
  // GL thread, context current. The first call makes the view and its thread
  // the engine thread; the application starts once the frame size is known
  // (the surface's first SurfaceChanged, which a host sends right after). Any
  // later call: the old context is gone, every GL object is made again.
  //
  // Which thread may say so: the engine thread, whose context was lost and
  // remade there; or, once the engine thread has ended (its context went
  // with it, as when a GLSurfaceView is attached again and starts a new GL
  // thread), any thread, which becomes the engine thread. A call from
  // another thread while the engine thread lives is refused with one line.
  void SurfaceCreated();
  // GL thread: the frame size in pixels. A new size while a screen runs
  // scales that screen to the new frame (see FitRunningScene).
  void SurfaceChanged(int width, int height);
  // GL thread: delivers what was queued, then one pass of the main loop.
  void DrawFrame();
  // Any thread: queued for the engine thread.
  void Touch(int action, int pointer, float x, float y);
  // Any thread: true when the engine takes the key. Only the back key can be
  // taken, and only while the running screen listens for keys (WantsBackKey);
  // otherwise it stays the host's, which leaves the app. A release goes where
  // its press went.
  bool Key(int key_code, bool down);
  // Any thread: whether the back key would be taken now. Kept by the engine
  // thread after every delivery and frame.
  bool WantsBackKey() const { return wants_back_.load(); }
  // Any thread. On the engine thread they are delivered at once (with what
  // was queued before them), elsewhere at the start of the next frame.
  void Paused();
  void Resumed();
  void LowMemory();

  // Frames step by the frame interval instead of the wall clock (tests play
  // a fixed game time per frame).
  void UseFixedFrameStep(bool fixed) {
    fixed_step_ = fixed ? Director::Get().GetAnimationInterval() : -1;
  }
  // Frames step by `seconds` of game time; 0 freezes the game while frames
  // are still drawn (a still picture to compare), below 0 the wall clock.
  void SetFixedFrameStep(double seconds) { fixed_step_ = seconds; }

  bool IsConfigured() const { return configured_.load(); }
  bool IsStarted() const { return started_; }
  bool IsInBackground() const { return background_; }
  HostedGlView* GetView() const { return view_; }
  // Events waiting for the next frame.
  size_t QueuedEvents() const { return queue_.Size(); }
  // How many times the GL objects were made again.
  int GetContextRecreations() const { return recreations_; }

  // Back to the state before Configure (tests); the director is reset too.
  void ResetForTesting();

 private:
  bool SurfaceReady(const char* call);
  bool OnEngineThread() const;
  void Start();
  void DeliverQueued();
  void Deliver(const HostEvent& event);
  void DeliverTouch(const HostEvent& event);
  // An input event that comes after a screen change was committed in the
  // same frame: dropped, but a finger that is down is cancelled.
  void DropAfterCommit(const HostEvent& event);
  // A screen built for another frame size is scaled to the current one.
  void FitRunningScene();
  void UpdateWantsBackKey();
  // Logs `line` the first time `kind` is misused; later misuse of that kind is silent.
  void LogMisuseOnce(const std::string& kind, const char* line);

  HostInputQueue queue_;
  std::atomic<bool> configured_{false};
  std::atomic<bool> surface_seen_{false};
  std::atomic<std::thread::id> engine_thread_{};
  // False once the engine thread has ended (set by that thread on its way out).
  std::shared_ptr<std::atomic<bool>> engine_thread_alive_;
  // Orders Configure against the first surface: a configure either lands
  // before it or is refused, never while the engine thread reads the path.
  std::mutex surface_mutex_;
  std::unique_ptr<HostedGlView> pending_view_;  // made at the first surface, until the start
  HostedGlView* view_ = nullptr;                // owned by the director once started
  bool started_ = false;
  bool background_ = false;
  double fixed_step_ = -1;  // below 0: the wall clock
  int recreations_ = 0;
  std::set<int> pointers_down_;
  std::set<int> pointers_dropped_;  // presses dropped after a commit, until their release
  std::atomic<bool> wants_back_{false};
  std::atomic<bool> back_taken_{false};  // the last back press went to the engine
  const Scene* fitted_scene_ = nullptr;  // compared only, never used: may be gone
  std::mutex misuse_mutex_;
  std::set<std::string> misuse_logged_;
};

}  // namespace zk
