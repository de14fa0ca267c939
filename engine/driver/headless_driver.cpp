/*
 * Runs an application by calling the director's main loop one frame at a time, with input and
 * lifecycle calls supplied by the caller. Building a driver installs the view factory and, if
 * asked, a log sink; destroying it takes them out again, so it must exist before launch. The
 * stepping calls all go through Step(), which enforces the frame bound. The single touch calls
 * only dispatch, while Tap() and Drag() also step frames so that the application runs between
 * events.
 */
#include "engine/driver/headless_driver.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/renderer.h"

namespace zk {
namespace {

// A surface with a fixed frame size that draws nothing.
class NullView : public View {
 public:
  NullView(Size size, std::string title) : size_(size), title_(std::move(title)) {}
  Size GetFrameSize() const override { return size_; }
  Renderer* GetRenderer() override { return &renderer_; }
  const std::string& GetTitle() const override { return title_; }

 private:
  Size size_;
  std::string title_;
  NullRenderer renderer_;
};

}  // namespace

HeadlessDriver::HeadlessDriver() : HeadlessDriver(Options{}) {}

HeadlessDriver::HeadlessDriver(Options options) : options_(std::move(options)) {
  if (options_.capture_log) {
    previous_sink_ =
        SetLogSink([this](LogLevel level, std::string_view tag, std::string_view line) {
          std::lock_guard lock(log_mutex_);
          log_.push_back({level, std::string(tag), std::string(line)});
          if (options_.echo_log) {
            std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(tag.size()), tag.data(),
                         static_cast<int>(line.size()), line.data());
          }
        });
    sink_installed_ = true;
  }
  Size window = options_.window;
  auto make_view = options_.make_view;
  // The window size and make_view are captured by value, so the factory does not refer back to the
  // driver.
  SetViewFactory([window, make_view](const std::string& title, const ContextAttributes& attrs) {
    if (make_view) return make_view(title, attrs);
    return std::unique_ptr<View>(std::make_unique<NullView>(window, title));
  });
}

HeadlessDriver::~HeadlessDriver() {
  // The director is reset while the application still exists, and again once it is gone, so that
  // nothing its destructor did there remains. The log sink goes back last: lines logged during
  // teardown are still captured, and the sink is out before log_ and its mutex are destroyed.
  Director::Reset();
  app_.reset();
  launched_ = nullptr;
  Director::Reset();
  SetViewFactory(nullptr);
  if (sink_installed_) SetLogSink(std::move(previous_sink_));
}

bool HeadlessDriver::Start(std::unique_ptr<Application> app) {
  app_ = std::move(app);
  return Launch(app_.get());
}

bool HeadlessDriver::Launch(Application* app) {
  // Recorded before launching, so lifecycle calls reach the application even if launch reports
  // false; a null app clears it.
  launched_ = app;
  if (!app) return false;
  app->InitContextAttributes();
  return app->ApplicationDidFinishLaunching();
}

bool HeadlessDriver::OutOfFrames() const {
  return options_.max_frames > 0 && frames_stepped_ >= options_.max_frames;
}

void HeadlessDriver::Step() {
  if (OutOfFrames()) return;
  ++frames_stepped_;
  if (options_.before_frame) options_.before_frame();
  Director::Get().MainLoop();
}

void HeadlessDriver::StepFrames(int frames) {
  for (int i = 0; i < frames && !OutOfFrames(); ++i) Step();
}

namespace {
// Whole frames for a span of game time: none for a span that is not a
// positive number, and a span beyond what a long counts is logged and taken
// as none (scripts refuse such numbers before they get here).
long FramesFor(double frames, const char* call) {
  if (!(frames > 0)) return 0;
  // The bound is the maximum of int, so the cast below fits even where long has 32 bits.
  if (frames >= static_cast<double>(std::numeric_limits<int>::max())) {
    LogError("driver: %s of %g frames is beyond any game; ignored", call, frames);
    return 0;
  }
  return static_cast<long>(frames);
}
}  // namespace

// Rounds up: 0.02 s at 60 fps is 1.2 frames and steps 2.
void HeadlessDriver::Advance(double seconds) {
  const double interval = Director::Get().GetAnimationInterval();
  // Whole frames; a tolerance keeps 1.5 s at 60 fps at exactly 90 frames.
  const long frames = FramesFor(std::ceil(seconds / interval - 1e-6), "advance");
  for (long i = 0; i < frames && !OutOfFrames(); ++i) Step();
}

bool HeadlessDriver::StepUntil(const std::function<bool()>& pred, double timeout_s) {
  const double interval = Director::Get().GetAnimationInterval();
  const long limit = FramesFor(std::ceil(timeout_s / interval), "step-until");
  // The predicate is tested before the first step and after each one: a limit of 3 allows four
  // tests and three steps, and a zero timeout still tests once.
  for (long i = 0; i <= limit; ++i) {
    if (pred()) return true;
    if (i < limit) {
      if (OutOfFrames()) return false;
      Step();
    }
  }
  return false;
}

Vec2 HeadlessDriver::DesignToWindow(Vec2 design) const {
  const Size win = Director::Get().GetWinSize();
  // Each axis scales on its own: in a 1536 x 1024 window, design point (100, 200) becomes (200,
  // 200).
  return {design.x * win.width / 768.0f, design.y * win.height / 1024.0f};
}

void HeadlessDriver::TouchDown(Vec2 p, int id) {
  const float h = Director::Get().GetWinSize().height;
  last_touch_ = p;
  // Callers count y from the bottom but touches are kept in view coordinates, so y is flipped: 100
  // in a window 1024 high is sent as 924.
  Director::Get().GetEventDispatcher().DispatchTouch(TouchPhase::kBegan, id, {p.x, h - p.y}, h);
}

void HeadlessDriver::TouchMove(Vec2 p, int id) {
  const float h = Director::Get().GetWinSize().height;
  last_touch_ = p;
  Director::Get().GetEventDispatcher().DispatchTouch(TouchPhase::kMoved, id, {p.x, h - p.y}, h);
}

void HeadlessDriver::TouchUp(Vec2 p, int id) {
  const float h = Director::Get().GetWinSize().height;
  Director::Get().GetEventDispatcher().DispatchTouch(TouchPhase::kEnded, id, {p.x, h - p.y}, h);
}

void HeadlessDriver::TouchCancel(int id) {
  const float h = Director::Get().GetWinSize().height;
  // No point is given, so the last one recorded by TouchDown() or TouchMove() is sent.
  Director::Get().GetEventDispatcher().DispatchTouch(TouchPhase::kCancelled, id,
                                                     {last_touch_.x, h - last_touch_.y}, h);
}

void HeadlessDriver::Tap(Vec2 p) {
  TouchDown(p);
  Step();
  TouchUp(p);
  Step();
}

void HeadlessDriver::Drag(Vec2 from, Vec2 to, double seconds) {
  const double interval = Director::Get().GetAnimationInterval();
  // At least one move, so that even zero seconds reaches the end point. Half a second at 60 fps
  // gives 30 moves, and going from x 0 to 300 each adds 10.
  const long steps = std::max(1L, FramesFor(std::round(seconds / interval), "drag"));
  TouchDown(from);
  Step();
  for (long i = 1; i <= steps && !OutOfFrames(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    TouchMove(from + (to - from) * t);
    Step();
  }
  // Sent even when the frame bound cuts the moves short, so the touch still ends.
  TouchUp(to);
  Step();
}

void HeadlessDriver::KeyPress(KeyCode code) {
  Director::Get().GetEventDispatcher().DispatchKey(code, true);
  KeyRelease(code);
}

void HeadlessDriver::KeyRelease(KeyCode code) {
  Director::Get().GetEventDispatcher().DispatchKey(code, false);
}

void HeadlessDriver::EnterBackground() {
  if (launched_) launched_->ApplicationDidEnterBackground();
}

void HeadlessDriver::EnterForeground() {
  if (launched_) launched_->ApplicationWillEnterForeground();
}

bool HeadlessDriver::LogContains(const std::string& text) const {
  // LogCount() takes log_mutex_, which is not recursive, so the lock must not be held here.
  return LogCount(text) > 0;
}

std::vector<HeadlessDriver::LogRecord> HeadlessDriver::Log() const {
  std::lock_guard lock(log_mutex_);
  return log_;
}

void HeadlessDriver::ClearLog() {
  std::lock_guard lock(log_mutex_);
  log_.clear();
}

size_t HeadlessDriver::LogCount(const std::string& text) const {
  std::lock_guard lock(log_mutex_);
  size_t n = 0;
  for (const LogRecord& r : log_) {
    // Counts records, not occurrences: a line holding the text twice adds one.
    if (r.line.find(text) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace zk
