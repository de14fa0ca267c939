// Drives an application without a platform: start it, step frames at the
// fixed frame interval, inject touches and keys, send it to the background and
// back, and capture log lines. Tests and the desktop runner share it.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/touch.h"
#include "engine/core/view.h"

namespace zk {

class HeadlessDriver {
 public:
  struct Options {
    Size window{768, 1024};
    // Builds the view at launch; nullptr uses a view that draws nothing.
    std::function<std::unique_ptr<View>(const std::string& title, const ContextAttributes&)>
        make_view;
    bool capture_log = true;
    bool echo_log = false;  // also print captured lines to stderr
    // Runs before every stepped frame (the runner waits there for host threads).
    std::function<void()> before_frame;
    // At most this many frames in the driver's life (0: no bound); steps past
    // it do nothing, so a fuzzer bounds the game time one input may take.
    long max_frames = 0;
  };

  HeadlessDriver();
  explicit HeadlessDriver(Options options);
  ~HeadlessDriver();
  HeadlessDriver(const HeadlessDriver&) = delete;
  HeadlessDriver& operator=(const HeadlessDriver&) = delete;

  // Installs the view factory, asks for context attributes, launches `app`
  // (the driver takes ownership) and returns what launch reported.
  bool Start(std::unique_ptr<Application> app);
  // The same for an application owned elsewhere (the library's static owner).
  bool Launch(Application* app);
  Application* GetApplication() const { return launched_; }

  // One frame at the director's frame interval.
  void Step();
  void StepFrames(int frames);
  // Steps whole frames until at least `seconds` of game time have passed.
  void Advance(double seconds);
  // Steps until pred() holds or `timeout_s` of game time passed; true if it held.
  bool StepUntil(const std::function<bool()>& pred, double timeout_s);

  // --- input. Design points are of the 768 x 1024 layout, origin
  // bottom-left, mapped by sx = width / 768 and sy = height / 1024.
  Vec2 DesignToWindow(Vec2 design) const;
  // Window pixels, origin bottom-left.
  void TouchDown(Vec2 window_point, int id = 0);
  void TouchMove(Vec2 window_point, int id = 0);
  void TouchUp(Vec2 window_point, int id = 0);
  void TouchCancel(int id = 0);
  // Down, one frame, up, one frame.
  void Tap(Vec2 window_point);
  void TapDesign(Vec2 design_point) { Tap(DesignToWindow(design_point)); }
  // Down, evenly spaced moves (one per frame) over `seconds`, up.
  void Drag(Vec2 from, Vec2 to, double seconds);
  void KeyPress(KeyCode code);  // pressed then released
  void KeyRelease(KeyCode code);

  // --- lifecycle
  void EnterBackground();
  void EnterForeground();

  // --- captured log
  struct LogRecord {
    LogLevel level;
    std::string tag;
    std::string line;
  };
  // A copy: host threads may log while the test reads.
  std::vector<LogRecord> Log() const;
  bool LogContains(const std::string& text) const;
  size_t LogCount(const std::string& text) const;
  void ClearLog();

 private:
  bool OutOfFrames() const;

  Options options_;
  std::unique_ptr<Application> app_;
  long frames_stepped_ = 0;
  Application* launched_ = nullptr;
  mutable std::mutex log_mutex_;
  std::vector<LogRecord> log_;
  LogSink previous_sink_;
  Vec2 last_touch_;
  bool sink_installed_ = false;
};

}  // namespace zk
