// A window session on SDL's offscreen video driver, driven by SDL events
// pushed into the runner's real window loop, is recorded with --record; the
// recording replays headless in a separate runner process and both end in
// the same scene: screen, frame and time, look values, host, analytics and
// audio calls, and the scene tree with its particles.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/game_dump.h"
#include "desktop/runner.h"
#include "engine/platform/sdl_view/sdl_view.h"

namespace zk::desktop {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 384, kHeight = 512;
constexpr uint64_t kSeed = 4242;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the runner binary; its exit status, stderr in *err.
int RunRunner(const std::vector<std::string>& args, std::string* err, const fs::path& work) {
  std::string command = ZK_RUNNER_BINARY;
  for (const std::string& a : args) command += " '" + a + "'";
  const fs::path err_file = work / "stderr.txt";
  command += " >" + (work / "stdout.txt").string() + " 2>" + err_file.string();
  const int status = std::system(command.c_str());
  *err = ReadFile(err_file);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Pushes the player's actions into the window loop as SDL events, each one
// once the game has reached the screen it belongs to.
class Player {
 public:
  struct Step {
    std::string screen;  // waits for this screen ("": any), then `settle` frames more
    long settle;
    std::function<void()> act;
  };

  void Add(std::string screen, long settle, std::function<void()> act) {
    steps_.push_back({std::move(screen), settle, std::move(act)});
  }
  // True once every step has run.
  bool Tick(long frame) {
    if (next_ >= steps_.size()) return true;
    const Step& s = steps_[next_];
    if (!s.screen.empty() && RunningScreenName() != s.screen) return false;
    if (reached_ < 0) reached_ = frame;
    if (frame - reached_ < s.settle) return false;
    s.act();
    ++next_;
    reached_ = -1;
    return false;
  }

 private:
  std::vector<Step> steps_;
  size_t next_ = 0;
  long reached_ = -1;
};

// Window pixels (origin top-left) of a design point.
SDL_Point Pixel(float x, float y) {
  return {static_cast<int>(x * kWidth / 768.0f), static_cast<int>(kHeight - y * kHeight / 1024.0f)};
}

void PushButton(Uint32 type, SDL_Point p) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = p.x;
  e.button.y = p.y;
  SDL_PushEvent(&e);
}

void PushMotion(SDL_Point p) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.state = SDL_BUTTON_LMASK;
  e.motion.x = p.x;
  e.motion.y = p.y;
  SDL_PushEvent(&e);
}

void PushWindowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  SDL_PushEvent(&e);
}

void PushKeyUp(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

class RecordReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = fs::temp_directory_path() / ("zk_record_" + std::to_string(::getpid()));
    fs::remove_all(work_);
    fs::create_directories(work_);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("ZELKIANA_GALLERY_DIR", (work_ / "gallery").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("SDL_VIDEODRIVER");
    fs::remove_all(work_);
  }
  // Both runs use the same paths (the host's answers hold them), each fresh.
  std::vector<std::string> CommonArgs() const {
    return {"--mute",
            "--archive",
            ZK_ASSET_ARCHIVE,
            "--data-dir",
            (work_ / "data").string(),
            "--cache-dir",
            (work_ / "cache").string()};
  }
  void SetAsideRunFiles(const std::string& suffix) const {
    for (const char* dir : {"data", "cache", "gallery"}) {
      std::error_code ec;
      fs::rename(work_ / dir, work_ / (std::string(dir) + suffix), ec);
    }
  }

  fs::path work_;
};

TEST_F(RecordReplayTest, WindowSessionReplaysHeadlessToTheSameScene) {
  {
    std::string error;
    SdlView::Options options;
    options.frame = Size(kWidth, kHeight);
    if (!SdlView::Create("probe", ContextAttributes{}, options, &error)) {
      GTEST_SKIP() << "SDL's offscreen driver gives no GLES 2 window here: " << error;
    }
  }
  const fs::path recording = work_ / "session.zks";
  const fs::path window_dump = work_ / "window.json";

  Player player;
  auto tap = [](float x, float y) {
    // Down and up in separate frames, as a finger does.
    return [x, y] { PushButton(SDL_MOUSEBUTTONDOWN, Pixel(x, y)); };
  };
  auto lift = [](float x, float y) {
    return [x, y] { PushButton(SDL_MOUSEBUTTONUP, Pixel(x, y)); };
  };
  player.Add("MainScreen", 60, tap(153, 470));  // play
  player.Add("", 2, lift(153, 470));
  player.Add("LevelScreen", 60, tap(170, 393));  // dress-up
  player.Add("", 3, lift(170, 393));
  player.Add("DressupView", 120, tap(55, 790));  // the hue slider's thumb
  for (int i = 1; i <= 20; ++i) {
    // Three motion events a frame: only the last one of each frame counts.
    player.Add("DressupView", 1, [i] {
      PushMotion(Pixel(55, 790 - 5.0f * i + 3));
      PushMotion(Pixel(55, 790 - 5.0f * i + 1));
      PushMotion(Pixel(55, 790 - 5.0f * i));
    });
  }
  player.Add("DressupView", 1, lift(55, 690));
  player.Add("DressupView", 30, tap(712, 430));  // a dress thumbnail: it flies to the doll
  player.Add("DressupView", 2, lift(712, 430));
  player.Add("DressupView", 50, [] { PushKeyUp(SDLK_ESCAPE); });  // the leave confirmation
  player.Add("DressupView", 90, tap(255, 49.5f));                 // no
  player.Add("DressupView", 2, lift(255, 49.5f));
  player.Add("DressupView", 30, [] { PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED); });
  player.Add("DressupView", 20, [] { PushWindowEvent(SDL_WINDOWEVENT_RESTORED); });

  RunnerOptions options;
  options.size = Size(kWidth, kHeight);
  options.mute = true;
  options.seed = kSeed;
  options.archive = ZK_ASSET_ARCHIVE;
  options.data_dir = (work_ / "data").string();
  options.cache_dir = (work_ / "cache").string();
  options.record = recording.string();
  bool done = false;
  long finished_at = -1;
  options.window_probe = [&](long frame, const RunnerOptions::DumpTo& dump) {
    ASSERT_LT(frame, 20000) << "the session did not reach its end; at " << RunningScreenName();
    if (!done && player.Tick(frame)) {
      done = true;
      finished_at = frame;
    }
    if (done && frame == finished_at + 45) {
      EXPECT_TRUE(dump(window_dump.string()));
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  };
  ASSERT_EQ(RunGame(options), 0);
  ASSERT_TRUE(done);
  SetAsideRunFiles("-window");

  // The recording: seed and size in comments, compact moves.
  const std::string script = ReadFile(recording);
  EXPECT_NE(script.find("# seed 4242\n"), std::string::npos) << script;
  EXPECT_NE(script.find("# size 384x512\n"), std::string::npos) << script;
  std::istringstream lines(script);
  std::string line, previous;
  int moves = 0;
  while (std::getline(lines, line)) {
    const std::string word = line.substr(0, line.find(' '));
    EXPECT_FALSE(word == previous && (word == "frames" || word == "move")) << line;
    if (word == "move") ++moves;
    previous = word;
  }
  EXPECT_EQ(moves, 20) << script;
  for (const char* expected : {"\nkey back\n", "\nbackground\n", "\nforeground\n"}) {
    EXPECT_NE(script.find(expected), std::string::npos) << expected;
  }

  // The replay, headless, with a dump at its end.
  const fs::path replay = work_ / "replay.zks";
  const fs::path replay_dump = work_ / "replay.json";
  std::ofstream(replay) << script << "dump " << replay_dump.string() << "\n";
  std::vector<std::string> args = CommonArgs();
  for (const std::string a : {"--headless", "--seed", "4242", "--size", "384x512", "--script"}) {
    args.push_back(a);
  }
  args.push_back(replay.string());
  std::string err;
  ASSERT_EQ(RunRunner(args, &err, work_), 0) << err;

  const auto window = nlohmann::json::parse(ReadFile(window_dump));
  const auto replayed = nlohmann::json::parse(ReadFile(replay_dump));
  EXPECT_EQ(window["screen"], "DressupView");
  EXPECT_NE(window["look"]["DressPercent"], 0.0) << "the slider drag did not arrive";
  for (const char* key :
       {"screen", "frame", "time", "look", "host", "audio", "analytics", "tree"}) {
    EXPECT_EQ(window[key], replayed[key]) << key;
  }
}

// A hand-edited recording with a command the runner does not know fails
// before anything runs, naming its line.
TEST_F(RecordReplayTest, HandEditedRecordingWithAnUnknownCommandFailsWithItsLine) {
  const fs::path script = work_ / "edited.zks";
  std::ofstream(script) << "# A window session recorded by zelkiana --record.\n"
                           "# seed 4242\n"
                           "# size 384x512\n"
                           "frames 90\n"
                           "down 153 470\n"
                           "frames 2\n"
                           "wiggle 3\n"
                           "up 153 470\n";
  std::vector<std::string> args = CommonArgs();
  for (const std::string a : {"--headless", "--seed", "4242", "--size", "384x512", "--script"}) {
    args.push_back(a);
  }
  args.push_back(script.string());
  std::string err;
  EXPECT_NE(RunRunner(args, &err, work_), 0);
  EXPECT_NE(err.find(script.string() + ":7: unknown command: wiggle"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(work_ / "cache")) << "the game started on a bad script";
}

}  // namespace
}  // namespace zk::desktop
