// One run of the engine demo: its files in a scratch directory, a view (EGL
// headless, or an SDL window), the demo scene, frames, input and screenshots.
// One session at a time: it owns the director while it lives.
#pragma once

#include <memory>
#include <string>

#include "engine/core/event_dispatcher.h"
#include "engine/core/math.h"
#include "tools/engine_demo/demo_layer.h"
#include "tools/engine_demo/demo_options.h"

namespace zk {
class SdlView;
}

namespace zk::demo {

class DemoSession {
 public:
  // nullptr with the reason in *error when the files, the view or the scene
  // cannot be made.
  static std::unique_ptr<DemoSession> Start(bool headless, std::string* error);
  ~DemoSession();
  DemoSession(const DemoSession&) = delete;
  DemoSession& operator=(const DemoSession&) = delete;

  // Frames at 1/60 s; a window also handles its events, and a quit there
  // ends the stepping early.
  void StepFrames(int frames);
  // Draws the current state once more, without presenting, and writes it as
  // PNG (a presented back buffer has no defined contents).
  bool SaveScreenshot(const std::string& path);
  // Window mode: frames at wall-clock pace until the window closes or Escape.
  void RunUntilQuit();
  bool QuitRequested() const { return quit_; }

  // A touch at window pixels, origin bottom-left.
  void Touch(TouchPhase phase, Vec2 window_point);

  DemoLayer* GetLayer() const { return layer_; }
  const std::string& GetAssetDir() const { return asset_dir_; }

 private:
  DemoSession() = default;
  bool Init(bool headless, std::string* error);
  // Delivers pending SDL events; false when there is no window.
  void HandleWindowEvents();

  std::string asset_dir_;
  SdlView* window_ = nullptr;   // owned by the director
  DemoLayer* layer_ = nullptr;  // owned by the scene
  bool mouse_down_ = false;
  bool quit_ = false;
};

// The whole program: the process exit status.
int RunDemo(const DemoOptions& options);

}  // namespace zk::demo
