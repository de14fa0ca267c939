/*
 * Plays the game on a desktop, from a script or by hand in a window, and turns the outcome into an
 * exit status. ParseRunnerOptions feeds RunGame, whose Session checks the script, the recording
 * file and the display before SetUp builds the host, audio, view and game. Control then goes to
 * RunScript, which stops at the first failing command, or to RunWindow, which turns SDL events
 * into touches and steps frames. Host and plugins are registered globally by raw pointer, so a
 * played session unregisters them before it is destroyed.
 */
#include "desktop/runner.h"

#include <SDL.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "Classes/AppDelegate.h"
#include "Classes/HostNatives.h"
#include "Classes/ScreenNames.h"
#include "desktop/game_dump.h"
#include "desktop/script.h"
#include "desktop/script_input.h"
#include "desktop/session_recorder.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/audio/sdl/sdl_mixer_backend.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/renderer.h"
#include "engine/core/scene.h"
#include "engine/driver/headless_driver.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/random.h"
#include "engine/platform/sdl/sdl_message_box.h"
#include "engine/render/batch_renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/view/egl/egl_view.h"
#include "engine/view/sdl/sdl_view.h"
#include "host/api/host_transport.h"
#include "host/api/plugin_backend.h"
#include "host/desktop/crash_report_folder.h"
#include "host/desktop/desktop_host.h"
#include "host/desktop/desktop_plugins.h"
#include "host/desktop/desktop_settings.h"
#include "platform-glue/AppEntry.h"

namespace zk::desktop {
namespace {

constexpr Size kWindowDefault{576, 768};
constexpr Size kHeadlessDefault{768, 1024};
constexpr double kDefaultScreenTimeout = 30.0;
constexpr int kMinSide = 16, kMaxSide = 8192;

// The last %c is there to catch leftovers: 640x480 converts three fields and passes, 640x480p
// converts four and is refused. *out is written only on success.
bool ParseSize(const std::string& text, Size* out) {
  int w = 0, h = 0;
  char x = 0, extra = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) {
    return false;
  }
  if (w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide) return false;
  *out = Size(static_cast<float>(w), static_cast<float>(h));
  return true;
}

// The host's "More" button, drawn over every scene while the host shows it.
class MoreOverlay {
 public:
  // The Director gets the root as its overlay, so it is drawn apart from any scene. If no label
  // can be made, the plain box still serves.
  explicit MoreOverlay(const host::DesktopHost* host) : host_(host) {
    root_ = LayerColor::Create({40, 40, 60, 200}, 120, 48);
    label_ = Label::CreateWithSystemFont("More", "Arial", 28);
    if (label_) {
      label_->SetPosition({60, 24});
      root_->AddChild(label_);
    }
    root_->SetVisible(false);
    Director::Get().SetOverlayNode(root_);
  }
  void Refresh() {
    const Size win = Director::Get().GetWinSize();
    // 130 is the box's width of 120 plus a margin of 10, so a 576 wide window puts it at x 446. It
    // is worked out on each refresh because the window may have been resized.
    root_->SetPosition({win.width - 130, 10});
    root_->SetVisible(host_->GetMoreButton().shown);
  }

 private:
  const host::DesktopHost* host_;
  LayerColor* root_ = nullptr;
  Label* label_ = nullptr;
};

// One run of the game, from checks to teardown. It owns the host, the plugins and the driver,
// while callbacks given to the log, the host and the driver capture this, so it can be neither
// copied nor moved.
class Session {
 public:
  explicit Session(const RunnerOptions& options) : options_(options) {}
  ~Session() {
    // The installed sink writes to members of this session, so the earlier sink goes back before
    // those members are destroyed.
    if (sink_installed_) SetLogSink(std::move(previous_sink_));
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  int Run();

 private:
  bool SetUp();
  int RunScript(const Script& script);
  // False when the command failed, with the reason in *why.
  bool Execute(const ScriptCommand& cmd, std::string* why);
  // Why the last unpack failed, or "" when it did not.
  std::string HostFailure() const;
  int RunWindow();
  void WaitForHost() const;
  // False when the file cannot be written, with the reason in *why if given.
  bool WriteDump(const std::string& path, std::string* why = nullptr) const;
  void Deliver(const SessionRecorder::Action& action);
  std::string OutputPath(const std::string& name) const;

  RunnerOptions options_;
  Size size_;
  // Opened by Run before the game starts and written by RunWindow; it stays closed when nothing is
  // recorded.
  std::ofstream record_;
  // Set from the unpacking thread when the last unpack failed; the reason is
  // the host's last error line.
  std::atomic<bool> unpack_failed_{false};
  mutable std::mutex host_error_mutex_;
  std::string host_error_;
  // May be empty; the session's own sink then passes lines to LogToPlatform.
  LogSink previous_sink_;
  bool sink_installed_ = false;
  std::unique_ptr<host::DesktopHost> host_;
  std::unique_ptr<host::DesktopPlugins> plugins_;
  std::unique_ptr<HeadlessDriver> driver_;
  std::unique_ptr<MoreOverlay> overlay_;
  // Not owned: the view itself goes to whoever called the factory. Stays null in a headless
  // session.
  SdlView* sdl_view_ = nullptr;
};

// The first until-screen of the script that names no screen of the game.
std::optional<ScriptError> UnknownScreen(const Script& script) {
  for (const ScriptCommand& cmd : script.commands) {
    if (cmd.kind != ScriptCommand::Kind::kUntilScreen) continue;
    bool known = false;
    std::string names;
    for (std::string_view name : kScreenClassNames) {
      known = known || name == cmd.text;
      names += (names.empty() ? "" : ", ") + std::string(name);
    }
    if (!known) {
      return ScriptError{cmd.line, "until-screen: no screen is named " + cmd.text +
                                       " (the screens: " + names + ")"};
    }
  }
  return std::nullopt;
}

// A window needs a display server, or a video driver chosen on purpose (a
// test's offscreen one); SDL would otherwise fall back to an invisible one.
bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    if (value && *value) return true;
  }
  return false;
}

// Creates the missing parent folders and makes the path absolute. Errors are not reported here;
// they surface when the caller tries to write the file.
std::string Session::OutputPath(const std::string& name) const {
  std::error_code ec;
  const std::filesystem::path p(name);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  return std::filesystem::absolute(p, ec).string();
}

// What an app bundle ships outside the resource archive: the splash picture,
// shown before the archive is unpacked. It goes where the game's last search
// path looks: the writable directory's "Resources/".
void InstallBundledFiles(const std::string& writable) {
  if (!*ZK_BUNDLED_ASSETS) return;
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::path(writable) / "Resources";
  std::filesystem::create_directories(dir, ec);
  for (const char* name : {"Default~ipad.png"}) {
    const std::filesystem::path from = std::filesystem::path(ZK_BUNDLED_ASSETS) / name;
    // A file already in place is kept, never overwritten, and a missing source is skipped without
    // a message.
    if (std::filesystem::exists(dir / name, ec) || !std::filesystem::exists(from, ec)) continue;
    std::filesystem::copy_file(from, dir / name, ec);
    if (ec) LogError("cannot install %s: %s", name, ec.message().c_str());
  }
}

// The order matters: the writable directory is set before the settings copy it, and the host
// transport, plugin backend and audio are in place before Launch, since the game may call them as
// soon as it starts. The render switches and the overlay come after Launch. Returns false when the
// launch fails or leaves no view.
bool Session::SetUp() {
  const bool window = !options_.headless;
  // A width of 0 means no --size was given, as ParseSize refuses anything below 16.
  size_ = options_.size.width > 0 ? options_.size : (window ? kWindowDefault : kHeadlessDefault);
  if (!options_.data_dir.empty()) FileUtils::Get().SetWritablePath(options_.data_dir);
  // A recording names its seed so that the replay draws the same numbers.
  if (!options_.record.empty() && !options_.seed) options_.seed = std::random_device{}();
  if (options_.seed) SetRandomSeed(*options_.seed);

  std::vector<std::string> args;
  if (!options_.cache_dir.empty()) args.push_back("--cache-dir=" + options_.cache_dir);
  // A flag wins over ZELKIANA_ARCHIVE, which wins over the build's own pack.
  if (!options_.archive.empty()) {
    args.push_back("--archive=" + options_.archive);
  } else if (!std::getenv("ZELKIANA_ARCHIVE") && *ZK_DEFAULT_ARCHIVE) {
    args.push_back(std::string("--archive=") + ZK_DEFAULT_ARCHIVE);
  }
  host::DesktopSettings settings = host::DesktopSettings::FromEnvironment(args);
  // Replaces whatever the settings held, so that the host and the game use the same directory.
  settings.writable_dir = FileUtils::Get().GetWritablePath();
  // Before the game's first frame, which loads the reporter.
  host::UseCrashReportFolder(settings.cache_dir);
  InstallBundledFiles(settings.writable_dir);
  // The host's error lines still go where they went; the last one is kept as
  // the reason of a failed unpack.
  previous_sink_ = SetLogSink([this](LogLevel level, std::string_view tag, std::string_view line) {
    if (level == LogLevel::kError && tag == "host") {
      // The unpacking thread may log here while the main thread reads the reason in HostFailure,
      // hence the lock.
      std::lock_guard lock(host_error_mutex_);
      host_error_ = line;
    }
    if (previous_sink_) {
      previous_sink_(level, tag, line);
    } else {
      LogToPlatform(level, tag, line);
    }
  });
  sink_installed_ = true;
  host_ = std::make_unique<host::DesktopHost>(
      settings,
      [this](bool success) {
        // The last unpack's result: a later one (a tap on the splash asks
        // again) may succeed.
        unpack_failed_ = !success;
        HostNatives::UnzipFinished(success);
      },
      HostNatives::PictureSaved);
  host::SetHostTransport(host_.get());
  plugins_ = std::make_unique<host::DesktopPlugins>(settings.writable_dir + "plugin-events.jsonl");
  host::SetPluginBackend(plugins_.get());

  std::unique_ptr<audio::AudioBackend> sound;
  // With --mute the recorder wraps a null backend, so the audio calls still reach the dump without
  // a sound device.
  if (!options_.mute) sound = std::make_unique<audio::SdlMixerBackend>();
  audio::AudioEngine::Get().UseBackend(
      std::make_unique<audio::RecordingAudioBackend>(std::move(sound)));

  HeadlessDriver::Options driver_options;
  driver_options.window = size_;
  driver_options.capture_log = false;
  // Host threads (the unpack) run in real time; stepped frames wait for them,
  // so a script sees the host's report on the same frame on every run.
  driver_options.before_frame = [this] {
    WaitForHost();
    // Frames stepped during Launch come before the overlay exists.
    if (overlay_) overlay_->Refresh();
  };
  if (window) {
    SdlView::Options view_options;
    view_options.frame = size_;
    // A recording replays at one size.
    view_options.resizable = options_.record.empty();
    driver_options.make_view = [this, view_options](const std::string& title,
                                                    const ContextAttributes& attrs) {
      std::string error;
      auto view = SdlView::Create(title, attrs, view_options, &error);
      if (!view) LogError("cannot open a window: %s", error.c_str());
      // The pointer is noted before ownership moves away, because the message box and the resize
      // handling need the SDL view itself. It is null if the window could not be opened.
      sdl_view_ = view.get();
      return std::unique_ptr<View>(std::move(view));
    };
  } else {
    driver_options.make_view = [this](const std::string& title, const ContextAttributes& attrs) {
      std::string error;
      auto view = EglView::Create(size_, title, attrs, &error);
      if (!view) LogError("cannot create a headless surface: %s", error.c_str());
      return std::unique_ptr<View>(std::move(view));
    };
  }
  driver_ = std::make_unique<HeadlessDriver>(driver_options);
  zk_app_init();
  if (!driver_->Launch(InstalledAppDelegate())) return false;
  // Catches a launch that went through without a view, since the lines below already use the
  // renderer.
  if (!Director::Get().GetView()) return false;
  if (options_.draw_only_shots) Director::Get().SetDrawsEveryFrame(false);
  // Whole quads: every picture drawn whole and nothing cut under covers, as
  // before either saving.
  Sprite::SetDrawVisiblePartOnly(!options_.whole_quads);
  // Cutting covered parts is a feature of the batch renderer; with another renderer this half of
  // the option has no effect.
  if (auto* batch = dynamic_cast<BatchRenderer*>(&Director::Get().GetRenderer())) {
    batch->SetCullCovered(!options_.whole_quads);
  }
  if (sdl_view_) sdl::InstallSdlMessageBox(sdl_view_->GetWindow());
  overlay_ = std::make_unique<MoreOverlay>(host_.get());
  return true;
}

std::string Session::HostFailure() const {
  // The flag decides whether there is a failure at all. An old error line from the host therefore
  // does no harm while the last unpack succeeded.
  if (!unpack_failed_) return {};
  std::lock_guard lock(host_error_mutex_);
  return "the resources could not be unpacked: " +
         (host_error_.empty() ? std::string("the host gave no reason") : host_error_);
}

bool Session::Execute(const ScriptCommand& cmd, std::string* why) {
  // Input and timing commands are played here and finish at once. Only until-screen, shot and dump
  // are meant to get as far as the switch.
  if (PlayInputCommand(*driver_, cmd)) return true;
  using Kind = ScriptCommand::Kind;
  const auto& n = cmd.numbers;
  switch (cmd.kind) {
    case Kind::kUntilScreen: {
      // A number in the command replaces the default of 30 seconds.
      const double timeout = n.empty() ? kDefaultScreenTimeout : n[0];
      // A failed unpack ends the wait at once: the game stays on the splash
      // until a tap asks the host again, and no tap comes during the wait.
      driver_->StepUntil(
          [&] {
            // Each check first lets the host threads finish, so the screen name and the failure
            // flag are read after the unpack and not in the middle of it.
            WaitForHost();
            overlay_->Refresh();
            return RunningScreenName() == cmd.text || unpack_failed_;
          },
          timeout);
      const std::string running = RunningScreenName();
      // The screen is tested before the flag, so reaching it counts as success even if an unpack
      // failed.
      if (running == cmd.text) return true;
      if (unpack_failed_) {
        *why = HostFailure();
        return false;
      }
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%g", timeout);
      *why = "until-screen " + cmd.text + ": not reached in " + seconds +
             " s; the running screen is " + (running.empty() ? "none" : running);
      return false;
    }
    case Kind::kShot: {
      const std::string path = OutputPath(cmd.text);
      // Draw the frame again without presenting it: a window's presented
      // buffer may hold anything.
      Renderer& renderer = Director::Get().GetRenderer();
      // With --draw-only-shots the stepped frames may not have been drawn, so this pass is what
      // the picture shows. The screenshot has to come after EndFrame, when the whole frame has
      // been submitted.
      renderer.BeginFrame();
      Director::Get().DrawScene(renderer);
      renderer.EndFrame();
      if (!SaveScreenshotPng(path)) {
        *why = "shot: cannot write " + path + ": " + std::strerror(errno);
        return false;
      }
      std::printf("screenshot: %s\n", path.c_str());
      return true;
    }
    case Kind::kDump:
      return WriteDump(cmd.text, why);
    // Spelled out without a default, so that a compiler with switch warnings points here when a
    // new kind is added. Arriving here means PlayInputCommand did not play the command; *why stays
    // empty and RunScript prints its general message.
    case Kind::kWait:
    case Kind::kFrames:
    case Kind::kTap:
    case Kind::kDown:
    case Kind::kMove:
    case Kind::kUp:
    case Kind::kDrag:
    case Kind::kKeyBack:
    case Kind::kBackground:
    case Kind::kForeground:
      break;  // played above
  }
  return false;
}

// Polls every 2 ms for at most 120 seconds, on the steady clock so that a change of the system
// time cannot stretch or cut the wait. It returns in the same way whether the host finished or
// time ran out, so callers must not take a return as proof that the host is idle.
void Session::WaitForHost() const {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (host_->IsBusy() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

bool Session::WriteDump(const std::string& path, std::string* why) const {
  DumpSources sources;
  sources.analytics_lines = plugins_->Lines();
  const std::string full = OutputPath(path);
  std::ofstream out(full);
  // The dump is built only if the file opened. The flush pushes the text out now, so that a full
  // disk shows in the stream state tested on the next line rather than in the destructor.
  if (out) out << DumpGame(sources).dump(2) << '\n' << std::flush;
  if (out) return true;
  if (why) *why = "dump: cannot write " + full + ": " + std::strerror(errno);
  return false;
}

// What a recorded session hands to the game: exactly what its script says.
void Session::Deliver(const SessionRecorder::Action& action) {
  using Kind = SessionRecorder::Action::Kind;
  // The recording loop calls this just before it steps a frame, so the game receives the input at
  // a frame boundary, as it does in a replay.
  switch (action.kind) {
    case Kind::kDown:
      driver_->TouchDown(action.window);
      break;
    case Kind::kMove:
      driver_->TouchMove(action.window);
      break;
    case Kind::kUp:
      driver_->TouchUp(action.window);
      break;
    case Kind::kKeyBack:
      driver_->KeyPress(KeyCode::kBack);
      break;
    case Kind::kBackground:
      driver_->EnterBackground();
      break;
    case Kind::kForeground:
      driver_->EnterForeground();
      break;
  }
}

// Stops at the first command that fails and returns 1, with the script's name and line in the
// message. Later commands are not tried, since they would run against a state the script did not
// expect.
int Session::RunScript(const Script& script) {
  for (const ScriptCommand& cmd : script.commands) {
    std::string why;
    if (!Execute(cmd, &why)) {
      std::fprintf(stderr, "%s:%d: %s\n", options_.script.c_str(), cmd.line,
                   why.empty() ? "command failed" : why.c_str());
      return 1;
    }
    // A shot draws without stepping a frame, so the before_frame refresh does not run for it.
    // Refreshing here keeps the button right if the next command is a shot.
    overlay_->Refresh();
  }
  return 0;
}

// Runs one of two loops. While recording, events go to the recorder and reach the game through
// Deliver ahead of a fixed step; otherwise they go straight to the driver and the game advances by
// real time. Returns 0, or 2 when the recording could not be written.
int Session::RunWindow() {
  // Recording: every frame is one fixed frame interval and the input goes
  // through the recorder, so a headless replay of the script repeats it.
  std::unique_ptr<SessionRecorder> recorder;
  std::ofstream& record = record_;
  if (!options_.record.empty()) {
    // The seed can be dereferenced because SetUp draws one for every recording that was started
    // without --seed.
    recorder = std::make_unique<SessionRecorder>(size_, *options_.seed);
    record << recorder->Header() << std::flush;
    std::printf("recording to %s (seed %llu)\n", options_.record.c_str(),
                static_cast<unsigned long long>(*options_.seed));
  }
  const RunnerOptions::DumpTo dump = [this](const std::string& path) { return WriteDump(path); };
  const double interval = Director::Get().GetAnimationInterval();
  // Whether the left button is held, used when not recording: motion without a press is not a
  // touch, and a release counts only after a press that was delivered.
  bool down = false;
  bool running = true;
  long frame = 0;
  const auto start = std::chrono::steady_clock::now();
  auto next_frame = start;
  while (running) {
    // The hook gets the number of frames stepped so far, 0 on the first pass, and runs before the
    // events are read, so events it queues are handled in the same pass.
    if (options_.window_probe) options_.window_probe(frame, dump);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // SDL counts y down from the top and the game counts it up from the bottom: in a window 768
      // high, a click at y 100 becomes 668. The height is read for each event because a resize
      // earlier in the same batch changes it.
      const float h = Director::Get().GetWinSize().height;
      switch (e.type) {
        case SDL_QUIT:
          running = false;
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.button == SDL_BUTTON_LEFT) {
            const Vec2 p{static_cast<float>(e.button.x), h - static_cast<float>(e.button.y)};
            if (recorder) {
              recorder->Down(p);
            } else {
              down = true;
              driver_->TouchDown(p);
            }
          }
          break;
        case SDL_MOUSEMOTION: {
          const Vec2 p{static_cast<float>(e.motion.x), h - static_cast<float>(e.motion.y)};
          if (recorder) {
            recorder->Move(p);
          } else if (down) {
            driver_->TouchMove(p);
          }
          break;
        }
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT) {
            const Vec2 p{static_cast<float>(e.button.x), h - static_cast<float>(e.button.y)};
            if (recorder) {
              recorder->Up(p);
            } else if (down) {
              down = false;
              driver_->TouchUp(p);
            }
          }
          break;
        case SDL_KEYUP:
          if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE) {
            if (recorder) {
              recorder->KeyBack();
            } else {
              driver_->KeyRelease(KeyCode::kBack);
            }
          }
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            if (recorder) {
              recorder->Background();
            } else {
              driver_->EnterBackground();
            }
          }
          if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
            if (recorder) {
              recorder->Foreground();
            } else {
              driver_->EnterForeground();
            }
          }
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && sdl_view_) {
            // The next screen built sees the new size.
            const Size frame_size = sdl_view_->GetFrameSize();
            if (recorder) {
              // The recording's size was fixed when the recorder was made, so touches after this
              // point may land elsewhere in a replay; the player is warned but the session goes
              // on.
              LogError("the window was resized to %.0fx%.0f: the recording replays at %.0fx%.0f",
                       frame_size.width, frame_size.height, size_.width, size_.height);
            }
            Director::Get().SetWinSize(frame_size);
            // The drawing surface has to follow the window size given to the Director, or layout
            // and output would disagree.
            if (auto* r = dynamic_cast<BatchRenderer*>(sdl_view_->GetRenderer())) {
              r->SetSurfaceSize(frame_size);
            }
          }
          break;
        default:
          break;
      }
    }
    // The session ends where it stands: no frame is stepped after the quit.
    if (!running) break;
    // Counted after the quit check, so the total printed at the end is the number of frames really
    // stepped.
    ++frame;
    if (recorder) {
      // The order is fixed: deliver the queued actions, step the frame that sees them, tell the
      // recorder that it passed, then write the new lines. Moving FrameStepped ahead of Step would
      // shift actions against the frames they belong to.
      for (const SessionRecorder::Action& action : recorder->TakeActions()) Deliver(action);
      driver_->Step();
      recorder->FrameStepped();
      // Written as it happens: a crash keeps everything up to the last action.
      const std::string lines = recorder->TakeLines();
      if (!lines.empty()) record << lines << std::flush;
      // With a probe installed the loop runs unpaced.
      if (!options_.window_probe) {
        // Paced at the frame interval; a slow frame is not caught up.
        next_frame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(interval));
        const auto now = std::chrono::steady_clock::now();
        if (next_frame > now) {
          std::this_thread::sleep_until(next_frame);
        } else {
          // At 60 frames a second the target moves on by about 16.7 ms. If a frame took 50 ms, the
          // target lies some 33 ms in the past and is reset to now, so no burst of short frames
          // follows.
          next_frame = now;
        }
      }
      // Skips the real-time path below, which would advance the game a second time.
      continue;
    }
    // This path calls MainLoop directly and not the driver's Step, so the overlay has to be
    // refreshed by hand.
    overlay_->Refresh();
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Director::Get().MainLoop(Director::Get().ComputeDelta(now));
    // While nothing animates, the longer pause keeps an idle window from using the processor.
    if (!Director::Get().IsAnimating()) SDL_Delay(50);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (recorder) {
    record << recorder->Finish() << std::flush;
    // A stream keeps its failed state, so this one test also catches a write that failed earlier
    // in the session.
    if (!record) {
      std::fprintf(stderr, "cannot write the recording %s: %s\n", options_.record.c_str(),
                   std::strerror(errno));
      return 2;
    }
    std::printf("recorded %ld frames to %s\n", frame, options_.record.c_str());
  }
  return 0;
}

// Returns 0 on success, 1 for a failed script command, 2 for an unusable script, recording file or
// display, and 3 when the game does not start. The checks that need no game come first, so
// mistakes show before anything is unpacked or opened.
int Session::Run() {
  std::optional<Script> script;
  if (!options_.script.empty()) {
    std::ifstream in(options_.script);
    if (!in) {
      std::fprintf(stderr, "cannot read script %s: %s\n", options_.script.c_str(),
                   std::strerror(errno));
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    ScriptError error;
    script = ParseScript(text.str(), &error);
    if (!script) {
      std::fprintf(stderr, "%s:%d: %s\n", options_.script.c_str(), error.line,
                   error.message.c_str());
      return 2;
    }
    // Checked up front, so that a misspelt screen fails at once and not after its whole timeout.
    if (const std::optional<ScriptError> unknown = UnknownScreen(*script)) {
      std::fprintf(stderr, "%s:%d: %s\n", options_.script.c_str(), unknown->line,
                   unknown->message.c_str());
      return 2;
    }
  }
  // The recording's file first: a session that cannot be kept is not played.
  if (!options_.record.empty()) {
    record_.open(OutputPath(options_.record), std::ios::trunc);
    if (!record_) {
      std::fprintf(stderr, "cannot write the recording %s: %s\n", options_.record.c_str(),
                   std::strerror(errno));
      return 2;
    }
  }
  if (!options_.headless && !HasDisplay()) {
    std::fprintf(stderr,
                 "no display (DISPLAY and WAYLAND_DISPLAY are unset): a window cannot open.\n"
                 "Run headless: zelkiana --headless --script FILE (./run.sh with no options "
                 "plays the demo headless).\n");
    return 2;
  }
  if (!SetUp()) {
    std::fprintf(stderr, "the game could not start\n");
    return 3;
  }
  const int status = script ? RunScript(*script) : RunWindow();
  // The Director goes first, while the plugins, host and audio are still registered, because
  // scenes may call them as they are torn down. The two pointers are then cleared before the
  // session destroys the objects behind them.
  Director::Reset();
  host::SetPluginBackend(nullptr);
  host::SetHostTransport(nullptr);
  audio::AudioEngine::Reset();
  return status;
}

}  // namespace

// The sizes in this text repeat kMinSide, kMaxSide and the two default sizes, so they have to be
// changed together.
const char* RunnerUsage() {
  return "usage: zelkiana [options]\n"
         "  --size WxH        window size in pixels, each side 16 to 8192 (default 576x768\n"
         "                    in a window, 768x1024 headless)\n"
         "  --headless        EGL surface, no window; frames stepped at the fixed interval\n"
         "  --script FILE     run the script, then exit (non-zero with the failing line)\n"
         "  --cache-dir DIR   where the resource archive is unpacked\n"
         "  --data-dir DIR    the writable directory (my_image.jpg, settings)\n"
         "  --archive FILE    the resource archive\n"
         "  --seed N          seed of the platform random source\n"
         "  --mute            no sound device\n"
         "  --draw-only-shots headless: draw only the frames a shot or a picture capture\n"
         "                    needs (the same screenshots, many times faster)\n"
         "  --whole-quads     draw every sprite's whole picture, clear margins included,\n"
         "                    and what opaque pictures cover too (what drawing only the\n"
         "                    visible parts saves, to compare)\n"
         "  --record FILE     window mode: write the player's actions as a script that\n"
         "                    replays headless (the seed and size are in its first lines)\n"
         "  --help            this text\n";
}

// Returns no value at the first bad option, with the reason in *error, which must not be null.
// When an option is repeated the last one wins.
std::optional<RunnerOptions> ParseRunnerOptions(int argc, char** argv, std::string* error) {
  RunnerOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Moves i on to the value so that the loop does not read it as an option. The value is taken
    // as it stands: in --script --mute, the script's name is --mute.
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) {
        *error = a + " needs a value";
        return false;
      }
      *out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--draw-only-shots") {
      o.draw_only_shots = true;
    } else if (a == "--whole-quads") {
      o.whole_quads = true;
    } else if (a == "--size") {
      if (!value(&v)) return std::nullopt;
      if (!ParseSize(v, &o.size)) {
        *error = "bad --size " + v + " (expected WxH, each side from " + std::to_string(kMinSide) +
                 " to " + std::to_string(kMaxSide) + " pixels)";
        return std::nullopt;
      }
    } else if (a == "--script") {
      if (!value(&o.script)) return std::nullopt;
    } else if (a == "--record") {
      if (!value(&o.record)) return std::nullopt;
    } else if (a == "--cache-dir") {
      if (!value(&o.cache_dir)) return std::nullopt;
    } else if (a == "--data-dir") {
      if (!value(&o.data_dir)) return std::nullopt;
    } else if (a == "--archive") {
      if (!value(&o.archive)) return std::nullopt;
    } else if (a == "--seed") {
      if (!value(&v)) return std::nullopt;
      char* end = nullptr;
      const unsigned long long seed = std::strtoull(v.c_str(), &end, 10);
      // The whole text must be a number: 12x stops at the x and is refused. The empty string needs
      // its own test, since there the end pointer already stands on the terminator.
      if (v.empty() || *end != '\0') {
        *error = "bad --seed " + v;
        return std::nullopt;
      }
      o.seed = seed;
    } else {
      *error = "unknown option " + a;
      return std::nullopt;
    }
  }
  // Tested after the loop, so the order in which the options were given does not matter.
  if (!o.record.empty() && (o.headless || !o.script.empty())) {
    *error = "--record records a window session: not with --headless or --script";
    return std::nullopt;
  }
  return o;
}

int RunGame(const RunnerOptions& options) {
  // The temporary session lives until Run has returned, and its destructor then restores the log
  // sink.
  return Session(options).Run();
}

}  // namespace zk::desktop
