/*
 * Runs the demo from scratch directory to exit status. Init clears state left in the engine's
 * singletons, writes the files, installs a view in the director and starts the scene; the
 * destructor undoes this, also after an Init that failed halfway. Frames then come either from
 * StepFrames at a fixed step or from RunUntilQuit at clock pace. Both poll window events first,
 * and these set quit_ and feed mouse input to the director's dispatcher as touches.
 */
#include "tools/engine_demo/demo_session.h"

#include <SDL.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/formats/sheet_container.h"
#include "engine/platform/file_utils.h"
#include "engine/render/batch_renderer.h"
#include "engine/render/program_cache.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/view/egl/egl_view.h"
#include "engine/view/sdl/sdl_view.h"
#include "tools/engine_demo/demo_assets.h"
#include "tools/engine_demo/demo_layout.h"
#include "zk/build_settings.h"

namespace zk::demo {
namespace {

constexpr float kFrameSeconds = 1.0f / 60;
constexpr int kDefaultHeadlessFrames = 60;
constexpr const char* kTitle = "Zelkiana engine demo";

std::string MakeScratchDir(std::string* error) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) {
    *error = "no temporary directory: " + ec.message();
    return "";
  }
  std::string pattern = (base / "zk_engine_demo_XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer with its own terminator.
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) {
    *error = "cannot create a directory from " + pattern;
    return "";
  }
  return buffer.data();
}

// SDL unloads the GL library with its last window, and the driver's one-time
// allocations are then orphaned (leak checkers report them); one reference
// of our own keeps it loaded until the process ends. SDL is not shut down
// for the same reason.
void KeepGlLibraryLoaded() {
  // The hint comes first so that it is already in place when SDL brings up its X11 video driver.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
}

void ClearEngineCaches() {
  SpriteFrameCache::Get().RemoveSpriteFrames();
  TextureCache::Get().RemoveAllTextures();
  ProgramCache::Get().RemoveAll();
}

}  // namespace

std::unique_ptr<DemoSession> DemoSession::Start(bool headless, std::string* error) {
  std::unique_ptr<DemoSession> session(new DemoSession());
  // On failure the half-built session is destroyed here, and its destructor removes whatever Init
  // had set up.
  if (!session->Init(headless, error)) return nullptr;
  return session;
}

bool DemoSession::Init(bool headless, std::string* error) {
  // The director and the caches are process-wide, so a session starts by dropping what an earlier
  // one may have left.
  Director::Reset();
  ClearEngineCaches();
  asset_dir_ = MakeScratchDir(error);
  if (asset_dir_.empty()) return false;
  for (int i = 0; i < 4; ++i) formats::SetSheetKeyPart(i, build_settings::kSheetKey[i]);
  if (!WriteDemoAssets(asset_dir_)) {
    *error = "cannot write the demo files into " + asset_dir_;
    return false;
  }
  // The search path and the key parts above must be set before CreateDemoScene, because the layer
  // loads its files through them.
  FileUtils::Get().SetSearchPaths({asset_dir_});

  std::unique_ptr<View> view;
  if (headless) {
    view = EglView::Create(kWindowSize, kTitle, {}, error);
  } else {
    SdlView::Options options;
    options.frame = kWindowSize;
    options.resizable = false;
    KeepGlLibraryLoaded();
    std::unique_ptr<SdlView> window = SdlView::Create(kTitle, {}, options, error);
    // Keep the raw pointer before ownership moves on to the director. It stays null in a headless
    // run, which is how HandleWindowEvents knows that there is nothing to poll.
    window_ = window.get();
    view = std::move(window);
  }
  if (!view) return false;
  // Only a BatchRenderer takes the background colour here; the bytes are scaled to 0..1.
  if (auto* batch = dynamic_cast<BatchRenderer*>(view->GetRenderer())) {
    const Color4B c = kBackgroundColor;
    batch->SetClearColor({c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1});
  }
  // The view goes in before the scene is built, since building the scene compiles a shader and
  // that needs a GL context.
  Director::Get().SetView(std::move(view));

  Scene* scene = CreateDemoScene(&layer_);
  if (!scene) {
    *error = "the demo scene could not be built (see the log)";
    return false;
  }
  Director::Get().RunWithScene(scene);
  return true;
}

DemoSession::~DemoSession() {
  // The caches are emptied while the director still holds the view; the reset and the pool drain
  // follow, and the programs are cleared once more after those.
  ClearEngineCaches();
  Director::Reset();
  ReleasePool::Drain();
  ProgramCache::Get().RemoveAll();
  FileUtils::Get().SetSearchPaths({});
  formats::ClearSheetKey();
  if (!asset_dir_.empty()) {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::filesystem::remove_all(asset_dir_, ec);
  }
}

void DemoSession::StepFrames(int frames) {
  for (int i = 0; i < frames && !quit_; ++i) {
    HandleWindowEvents();
    // A fixed step makes the animation time depend on the count alone: 60 frames are one second
    // however long they take. A quit that arrives in the poll above still lets this frame finish.
    Director::Get().MainLoop(kFrameSeconds);
  }
}

bool DemoSession::SaveScreenshot(const std::string& path) {
  Director& director = Director::Get();
  if (View* view = director.GetView()) view->MakeCurrent();
  Renderer& renderer = director.GetRenderer();
  // Draws without MainLoop, so no time passes between the last frame and the picture.
  renderer.BeginFrame();
  director.DrawScene(renderer);
  renderer.EndFrame();
  return SaveScreenshotPng(path);
}

void DemoSession::RunUntilQuit() {
  Director& director = Director::Get();
  // The steady clock is not affected by changes to the system time, which could otherwise make a
  // frame's delta jump or go negative.
  const auto start = std::chrono::steady_clock::now();
  while (!quit_) {
    HandleWindowEvents();
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    director.MainLoop(director.ComputeDelta(now));
    // About 60 frames a second without vsync.
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
}

void DemoSession::Touch(TouchPhase phase, Vec2 window_point) {
  const float height = Director::Get().GetWinSize().height;
  Director::Get().GetEventDispatcher().DispatchTouch(
      phase, 0, {window_point.x, height - window_point.y}, height);
}

void DemoSession::HandleWindowEvents() {
  if (!window_) return;
  // Mouse positions are in window points; the drawable may have more pixels.
  int points_w = 0, points_h = 0;
  SDL_GetWindowSize(window_->GetWindow(), &points_w, &points_h);
  const Size frame = window_->GetFrameSize();
  // With 800 points across a drawable of 1600 pixels the factor is 2, so a click at x 100 lands on
  // pixel 200. A zero window size falls back to 1 instead of dividing by zero.
  const float sx = points_w > 0 ? frame.width / static_cast<float>(points_w) : 1;
  const float sy = points_h > 0 ? frame.height / static_cast<float>(points_h) : 1;
  auto dispatch = [&](TouchPhase phase, int x, int y) {
    Director::Get().GetEventDispatcher().DispatchTouch(
        phase, 0, {static_cast<float>(x) * sx, static_cast<float>(y) * sy}, frame.height);
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE) quit_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          mouse_down_ = true;
          dispatch(TouchPhase::kBegan, e.button.x, e.button.y);
        }
        break;
      case SDL_MOUSEMOTION:
        // Motion counts only while the left button is held, so a touch runs began, moved, ended
        // and hovering sends nothing.
        if (mouse_down_) dispatch(TouchPhase::kMoved, e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && mouse_down_) {
          mouse_down_ = false;
          dispatch(TouchPhase::kEnded, e.button.x, e.button.y);
        }
        break;
      default:
        break;
    }
  }
}

int RunDemo(const DemoOptions& options) {
  std::string error;
  std::unique_ptr<DemoSession> session = DemoSession::Start(options.headless, &error);
  if (!session) {
    std::fprintf(stderr, "zk_engine_demo: %s\n", error.c_str());
    return 1;
  }
  std::optional<int> frames = options.frames;
  // A headless run has no window to close, so it needs a finite count. An explicit --frames 0 is
  // kept, since the optional tells it apart from no option.
  if (!frames && options.headless) frames = kDefaultHeadlessFrames;
  if (frames) {
    session->StepFrames(*frames);
  } else {
    session->RunUntilQuit();
  }
  if (!options.screenshot.empty()) {
    // A failed screenshot exits with 1, like a failed start; main uses 2 for a bad command line.
    if (!session->SaveScreenshot(options.screenshot)) return 1;
    std::printf("screenshot: %s\n", options.screenshot.c_str());
  }
  return 0;
}

}  // namespace zk::demo
