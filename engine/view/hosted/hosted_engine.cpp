#include "engine/view/hosted/hosted_engine.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/file_utils.h"
#include "engine/render/texture_cache.h"
#include "engine/view/hosted/hosted_gl_view.h"

namespace zk {
namespace {
constexpr const char* kTag = "engine";
constexpr const char* kViewTitle = "Zelkiana";

// What a thread that became an engine thread leaves behind when it ends.
struct EngineThreadMarks {
  std::vector<std::shared_ptr<std::atomic<bool>>> alive;
  ~EngineThreadMarks() {
    for (const auto& flag : alive) flag->store(false);
  }
};
thread_local EngineThreadMarks t_marks;

double WallSeconds() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}
}  // namespace

HostedEngine& HostedEngine::Get() {
  static auto* engine = new HostedEngine();  // never destroyed: natives may run at exit
  return *engine;
}

HostedEngine::~HostedEngine() = default;

void HostedEngine::LogMisuseOnce(const std::string& kind, const char* line) {
  {
    std::lock_guard lock(misuse_mutex_);
    if (!misuse_logged_.insert(kind).second) return;
  }
  Logf(LogLevel::kWarning, kTag, "%s", line);
}

bool HostedEngine::OnEngineThread() const {
  return engine_thread_.load() == std::this_thread::get_id();
}

void HostedEngine::Configure(const std::string& writable_dir) {
  if (writable_dir.empty()) {
    LogMisuseOnce("configure-empty", "configure: no writable directory given; ignored");
    return;
  }
  std::lock_guard lock(surface_mutex_);
  if (surface_seen_.load()) {
    LogMisuseOnce("configure-late", "configure after the first surface; ignored");
    return;
  }
  FileUtils::Get().SetWritablePath(writable_dir);
  configured_ = true;
}

void HostedEngine::SurfaceCreated() {
  std::lock_guard lock(surface_mutex_);
  if (!configured_.load()) {
    LogMisuseOnce("surface-unconfigured", "surfaceCreated before configure; ignored");
    return;
  }
  const bool engine_thread_lives = engine_thread_alive_ && engine_thread_alive_->load();
  if (surface_seen_.load() && engine_thread_lives && !OnEngineThread()) {
    LogMisuseOnce("surfaceCreated-thread",
                  "surfaceCreated off the GL thread while that thread runs; ignored");
    return;
  }
  // A thread that ended may leave its id to a new one: the mark tells them apart.
  if (!engine_thread_lives || !OnEngineThread()) {
    engine_thread_alive_ = std::make_shared<std::atomic<bool>>(true);
    t_marks.alive.push_back(engine_thread_alive_);
    engine_thread_ = std::this_thread::get_id();
  }
  surface_seen_ = true;
  if (!view_ && !pending_view_) {
    pending_view_ = std::make_unique<HostedGlView>(Size{0, 0}, kViewTitle);
    return;
  }
  // A later surface: the context the objects were made in is gone.
  HostedGlView* view = view_ ? view_ : pending_view_.get();
  view->OnContextRecreated();
  ++recreations_;
}

bool HostedEngine::SurfaceReady(const char* call) {
  if (!view_ && !pending_view_) {
    char line[128];
    std::snprintf(line, sizeof line, "%s before the first surface; ignored", call);
    LogMisuseOnce(std::string(call) + "-no-surface", line);
    return false;
  }
  if (!OnEngineThread()) {
    char line[128];
    std::snprintf(line, sizeof line, "%s off the GL thread; ignored", call);
    LogMisuseOnce(std::string(call) + "-thread", line);
    return false;
  }
  return true;
}

void HostedEngine::SurfaceChanged(int width, int height) {
  if (width <= 0 || height <= 0) {
    char line[128];
    std::snprintf(line, sizeof line, "surfaceChanged(%d, %d): no frame size; ignored", width,
                  height);
    LogMisuseOnce("surface-size", line);
    return;
  }
  if (!SurfaceReady("surfaceChanged")) return;
  const Size frame{static_cast<float>(width), static_cast<float>(height)};
  HostedGlView* view = view_ ? view_ : pending_view_.get();
  view->SetFrameSize(frame);
  Director::Get().SetWinSize(frame);
  if (!started_) {
    Start();
  } else {
    FitRunningScene();
  }
}

// A new frame size mid-session (split screen, a fold, a rotation the host
// let through) scales the running screen instead of rebuilding it: a screen
// lays itself out from the frame size once, when it is built, and a rebuild
// would lose what the player is doing (an open overlay, a half-done rub, the
// loading screen's wait) and ask the host again for what it already did (the
// splash's unpack). Scaling keeps every node, timer and action, draws the
// whole frame, and touches find their nodes through the same transform. The
// screens built later lay themselves out for the new size.
void HostedEngine::FitRunningScene() {
  Scene* scene = Director::Get().GetRunningScene();
  if (!scene) return;
  const Size built = scene->GetContentSize();
  const Size frame = Director::Get().GetWinSize();
  if (built.width <= 0 || built.height <= 0) return;
  const bool other_size = built.width != frame.width || built.height != frame.height;
  // A scene of this size that was never fitted keeps the scale the game gave it.
  if (!other_size && scene != fitted_scene_) return;
  scene->SetAnchorPoint({0, 0});
  scene->SetScaleXY(frame.width / built.width, frame.height / built.height);
  fitted_scene_ = scene;
}

void HostedEngine::Start() {
  Application* app = Application::GetInstance();
  if (!app) {
    LogMisuseOnce("no-application", "no application to start; the library was not loaded");
    return;
  }
  view_ = pending_view_.get();
  Director::Get().SetView(std::move(pending_view_));
  started_ = true;
  app->InitContextAttributes();
  app->ApplicationDidFinishLaunching();
  UpdateWantsBackKey();
}

void HostedEngine::UpdateWantsBackKey() {
  wants_back_ = started_ && Director::Get().GetEventDispatcher().HasKeyReceiver();
}

void HostedEngine::DrawFrame() {
  if (!SurfaceReady("drawFrame")) return;
  if (!started_) {
    LogMisuseOnce("drawFrame-no-size", "drawFrame before the surface has a size; ignored");
    return;
  }
  DeliverQueued();
  FitRunningScene();
  Director& director = Director::Get();
  const float dt =
      fixed_step_ >= 0 ? static_cast<float>(fixed_step_) : director.ComputeDelta(WallSeconds());
  director.MainLoop(dt);
  FitRunningScene();  // a screen that just replaced one built for another size
  UpdateWantsBackKey();
}

void HostedEngine::Touch(int action, int pointer, float x, float y) {
  if (!surface_seen_.load()) {
    LogMisuseOnce("touch-early", "touch before the first surface; ignored");
    return;
  }
  using namespace host_codes;
  if (action != kActionDown && action != kActionUp && action != kActionMove &&
      action != kActionCancel && action != kActionPointerDown && action != kActionPointerUp) {
    LogMisuseOnce("touch-action", "touch with an unknown action code; ignored");
    return;
  }
  HostEvent event;
  event.kind = HostEvent::Kind::kTouch;
  event.action = action;
  event.pointer = pointer;
  event.x = x;
  event.y = y;
  queue_.Push(event);
}

bool HostedEngine::Key(int key_code, bool down) {
  if (!surface_seen_.load()) {
    LogMisuseOnce("key-early", "key before the first surface; ignored");
    return false;
  }
  // Only the back key means something to the engine; the host keeps the rest.
  if (key_code != host_codes::kKeyBack) return false;
  if (down) {
    back_taken_ = wants_back_.load();
    if (!back_taken_.load()) return false;
  } else if (!back_taken_.exchange(false)) {
    return false;
  }
  HostEvent event;
  event.kind = HostEvent::Kind::kKey;
  event.key_code = key_code;
  event.down = down;
  queue_.Push(event);
  return true;
}

void HostedEngine::Paused() {
  if (!surface_seen_.load()) {
    LogMisuseOnce("paused-early", "paused before the first surface; ignored");
    return;
  }
  queue_.Push(HostEvent{HostEvent::Kind::kPause});
  if (OnEngineThread() && started_) DeliverQueued();
}

void HostedEngine::Resumed() {
  if (!surface_seen_.load()) {
    LogMisuseOnce("resumed-early", "resumed before the first surface; ignored");
    return;
  }
  queue_.Push(HostEvent{HostEvent::Kind::kResume});
  if (OnEngineThread() && started_) DeliverQueued();
}

void HostedEngine::LowMemory() {
  if (!surface_seen_.load()) {
    LogMisuseOnce("lowMemory-early", "lowMemory before the first surface; ignored");
    return;
  }
  queue_.Push(HostEvent{HostEvent::Kind::kLowMemory});
  if (OnEngineThread() && started_) DeliverQueued();
}

void HostedEngine::DeliverQueued() {
  if (queue_.TakeDroppedCount() > 0) {
    LogMisuseOnce("input-overflow",
                  "input arrives faster than the frames take it; the input queue dropped events");
  }
  // One frame starts at most one screen change: once an event has closed the
  // input gate, the rest of this frame's input was meant for the old screen,
  // even if the next screen's build has opened the gate again.
  const EventDispatcher& dispatcher = Director::Get().GetEventDispatcher();
  const uint64_t closes = dispatcher.GetCloseCount();
  for (const HostEvent& event : queue_.Drain()) {
    const bool input = event.kind == HostEvent::Kind::kTouch || event.kind == HostEvent::Kind::kKey;
    if (input && dispatcher.GetCloseCount() != closes) {
      DropAfterCommit(event);
    } else {
      Deliver(event);
    }
  }
  UpdateWantsBackKey();
}

void HostedEngine::DropAfterCommit(const HostEvent& event) {
  using namespace host_codes;
  if (event.kind != HostEvent::Kind::kTouch) return;
  if (event.action == kActionDown || event.action == kActionPointerDown) {
    if (!pointers_down_.count(event.pointer)) pointers_dropped_.insert(event.pointer);
    return;
  }
  if (event.action == kActionMove) return;
  // A release: a finger that is down is cancelled, so that it neither acts
  // nor stays down.
  if (pointers_down_.count(event.pointer)) {
    HostEvent cancel = event;
    cancel.action = kActionCancel;
    DeliverTouch(cancel);
  }
  pointers_dropped_.erase(event.pointer);
}

void HostedEngine::Deliver(const HostEvent& event) {
  Application* app = Application::GetInstance();
  switch (event.kind) {
    case HostEvent::Kind::kTouch:
      DeliverTouch(event);
      break;
    case HostEvent::Kind::kKey:
      Director::Get().GetEventDispatcher().DispatchKey(KeyCode::kBack, event.down);
      break;
    case HostEvent::Kind::kPause:
      if (background_) break;
      background_ = true;
      // Fingers on the glass when the app leaves never come up.
      Director::Get().GetEventDispatcher().CancelAllTouches();
      pointers_down_.clear();
      pointers_dropped_.clear();
      if (app) app->ApplicationDidEnterBackground();
      break;
    case HostEvent::Kind::kResume:
      if (!background_) break;
      background_ = false;
      if (app) app->ApplicationWillEnterForeground();
      break;
    case HostEvent::Kind::kLowMemory:
      Logf(LogLevel::kInfo, kTag, "low memory: unused textures purged");
      TextureCache::Get().RemoveUnusedTextures();
      break;
  }
}

void HostedEngine::DeliverTouch(const HostEvent& event) {
  using namespace host_codes;
  if (pointers_dropped_.count(event.pointer)) {
    // The rest of a press that was dropped after a commit.
    if (event.action != kActionMove) pointers_dropped_.erase(event.pointer);
    return;
  }
  TouchPhase phase = TouchPhase::kMoved;
  switch (event.action) {
    case kActionDown:
    case kActionPointerDown:
      phase = TouchPhase::kBegan;
      break;
    case kActionUp:
    case kActionPointerUp:
      phase = TouchPhase::kEnded;
      break;
    case kActionCancel:
      phase = TouchPhase::kCancelled;
      break;
    default:
      break;
  }
  const bool down = pointers_down_.count(event.pointer) > 0;
  if (phase == TouchPhase::kBegan && down) {
    LogMisuseOnce("touch-down-twice", "touch down for a pointer that is already down; ignored");
    return;
  }
  if (phase != TouchPhase::kBegan && !down) {
    LogMisuseOnce("touch-not-down", "touch for a pointer that never went down; ignored");
    return;
  }
  if (phase == TouchPhase::kBegan) pointers_down_.insert(event.pointer);
  if (phase == TouchPhase::kEnded || phase == TouchPhase::kCancelled) {
    pointers_down_.erase(event.pointer);
  }
  const float height = Director::Get().GetWinSize().height;
  Director::Get().GetEventDispatcher().DispatchTouch(phase, event.pointer, {event.x, event.y},
                                                     height);
}

void HostedEngine::ResetForTesting() {
  queue_.Drain();
  Director::Reset();  // drops the view
  pending_view_.reset();
  view_ = nullptr;
  configured_ = false;
  surface_seen_ = false;
  engine_thread_ = std::thread::id{};
  engine_thread_alive_.reset();
  started_ = false;
  background_ = false;
  fixed_step_ = -1;
  recreations_ = 0;
  pointers_down_.clear();
  pointers_dropped_.clear();
  wants_back_ = false;
  back_taken_ = false;
  fitted_scene_ = nullptr;
  std::lock_guard lock(misuse_mutex_);
  misuse_logged_.clear();
}

}  // namespace zk
