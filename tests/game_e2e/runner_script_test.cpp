// The desktop runner as a player would start it: headless, the build's
// archive unpacked by the desktop host into a fresh cache, a script that
// visits the splash, title and mode-select screens and dumps each. The dumps
// are read back as JSON.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "zk/build_settings.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct RunResult {
  int status = -1;
  std::string output;  // stdout and stderr
};

class RunnerScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(ZK_ZELKIANA_BIN)) << ZK_ZELKIANA_BIN;
    ASSERT_TRUE(fs::exists(ZK_ASSET_ARCHIVE)) << ZK_ASSET_ARCHIVE;
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = fs::temp_directory_path() / ("zk_runner_" + std::to_string(::getpid()) + "_" + test);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Path(const std::string& name) const { return dir_ / name; }

  RunResult Run(const std::string& script) {
    const fs::path file = Path("script.zks");
    std::ofstream(file) << script;
    const fs::path log = Path("output.txt");
    const std::string command =
        std::string("'") + ZK_ZELKIANA_BIN + "' --headless --mute" + " --archive '" +
        ZK_ASSET_ARCHIVE + "' --data-dir '" + Path("data").string() + "/' --cache-dir '" +
        Path("cache").string() + "' --script '" + file.string() + "' >'" + log.string() + "' 2>&1";
    RunResult result;
    const int raw = std::system(command.c_str());
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::stringstream text;
    text << std::ifstream(log).rdbuf();
    result.output = text.str();
    return result;
  }

  json Dump(const std::string& name) const {
    std::ifstream in(Path(name));
    json parsed = json::parse(in, nullptr, false);
    EXPECT_FALSE(parsed.is_discarded()) << name << " is not JSON";
    return parsed;
  }

  fs::path dir_;
};

// Image names of the sprites anywhere in a dumped tree.
void CollectImages(const json& node, std::multiset<std::string>& out) {
  if (node.contains("image")) out.insert(node["image"].get<std::string>());
  if (node.contains("children")) {
    for (const json& child : node["children"]) CollectImages(child, out);
  }
}
std::multiset<std::string> Images(const json& dump) {
  std::multiset<std::string> images;
  CollectImages(dump["tree"], images);
  return images;
}
bool HasText(const json& node, const std::string& text) {
  if (node.value("text", "") == text) return true;
  if (node.contains("children")) {
    for (const json& child : node["children"]) {
      if (HasText(child, text)) return true;
    }
  }
  return false;
}

// "method(arg,arg)" for each host call in the dump.
std::vector<std::string> HostCalls(const json& dump) {
  std::vector<std::string> calls;
  for (const json& call : dump["host"]) {
    std::string text = call["method"].get<std::string>() + "(";
    for (size_t i = 0; i < call["args"].size(); ++i) {
      text += (i ? "," : "") + call["args"][i].get<std::string>();
    }
    calls.push_back(text + ")");
  }
  return calls;
}
std::vector<std::string> ScreenNames(const json& dump) {
  std::vector<std::string> names;
  for (const json& line : dump["analytics"]) {
    if (line.value("call", "") == "analytics.screen") names.push_back(line["screen_name"]);
  }
  return names;
}

constexpr char kVisitScript[] = R"(# splash, title and mode-select
frames 3
dump splash.json
until-screen MainScreen 30
wait 1
dump title.json
tap 153 470
until-screen LevelScreen 10
wait 0.6
dump level.json
)";

std::string WithDumpDir(std::string script, const fs::path& dir) {
  for (size_t at = script.find("dump "); at != std::string::npos;
       at = script.find("dump ", at + 1)) {
    script.insert(at + 5, dir.string() + "/");
  }
  return script;
}

TEST_F(RunnerScriptTest, VisitsTheFrontScreensAndDumpsWhatTheyDid) {
  const RunResult run = Run(WithDumpDir(kVisitScript, dir_));
  ASSERT_EQ(run.status, 0) << run.output;
  const json splash = Dump("splash.json");
  const json title = Dump("title.json");
  const json level = Dump("level.json");
  ASSERT_TRUE(splash.is_object() && title.is_object() && level.is_object());

  EXPECT_EQ(splash["screen"], "testSplash");
  EXPECT_EQ(title["screen"], "MainScreen");
  EXPECT_EQ(level["screen"], "LevelScreen");
  EXPECT_EQ(title["window"], json::array({768, 1024}));

  // The look: the start values, with the music flag set once the title runs.
  EXPECT_EQ(splash["look"]["DressNo"], 1);
  EXPECT_EQ(splash["look"]["PlayBg"], false);
  EXPECT_EQ(title["look"]["PlayBg"], true);
  EXPECT_EQ(title["look"]["Sound_flag"], true);
  EXPECT_EQ(level["look"]["WHichLevel"], 0);
  EXPECT_EQ(level["look"]["zipFlag"], 0);

  // The host: the cache path at launch and for the splash's log line, the
  // unpack with the password redacted, the more button on each screen.
  const std::vector<std::string> calls = HostCalls(level);
  ASSERT_GE(calls.size(), 5u);
  EXPECT_EQ(calls[0], "getCashPath()");
  EXPECT_EQ(
      std::vector<std::string>(calls.begin() + 2, calls.end()),
      (std::vector<std::string>{"unzipResources(***)", "showMoreButton(1)", "showMoreButton(1)"}));
  // The password itself is in no dump and no output line.
  const std::string password = zk::build_settings::kArchivePassword;
  EXPECT_EQ(run.output.find(password), std::string::npos);
  EXPECT_EQ(level.dump().find(password), std::string::npos);

  EXPECT_EQ(ScreenNames(level),
            (std::vector<std::string>{"ZelkiDoll-2 : MainScreen", "ZelkiDoll-2 : LevelScreen"}));
  size_t music = 0;
  for (const json& call : level["audio"]) {
    if (call["call"] == "PlayBackgroundMusic") {
      ++music;
      EXPECT_EQ(call["file"], "zelki_doll_bg.mp3");
      EXPECT_EQ(call["loop"], true);
    }
  }
  EXPECT_EQ(music, 1u);

  // The trees hold each screen's sprites by image name.
  EXPECT_TRUE(HasText(splash["tree"], "Loading..."));
  EXPECT_EQ(Images(title), (std::multiset<std::string>{
                               "bg_ (1).jpg", "default_char.png", "default_char_dress_back.png",
                               "default_char_hair_back.png", "default_char_eye_open.png",
                               "default_char_eye_close.png", "default_char_hair_front.png",
                               "default_title.png", "default_btn_play_normal.png",
                               "default_btn_rate_normal.png", "default_btn_music_on_normal.png"}));
  EXPECT_EQ(Images(level),
            (std::multiset<std::string>{"option_screen_bg.jpg", "btn_option_dressup.png",
                                        "btn_option_makeup.png", "btn_option_home_normal.png"}));
  // The archive's files came out into its own folder under the cache path,
  // one of the game's search paths, with the stamp of the archive.
  EXPECT_TRUE(fs::is_regular_file(Path("cache/Resources/default_char.png")));
  EXPECT_TRUE(fs::is_regular_file(Path("cache/Resources/.zk-stamp")));

  // A second start finds the unpacked archive, so the splash shows its picture.
  const RunResult again = Run(WithDumpDir("frames 3\ndump splash2.json\n", dir_));
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(Images(Dump("splash2.json")), (std::multiset<std::string>{"Default~ipad.png"}));
}

// The runner finds our crash reporter beside itself; a crash leaves a report
// under the cache path.
TEST_F(RunnerScriptTest, ACrashLeavesAReportInTheCache) {
  const fs::path script = Path("script.zks");
  std::ofstream(script) << "wait 600\n";
  const std::string data = Path("data").string() + "/", cache = Path("cache").string();
  const std::string log = Path("output.txt").string();
  pid_t runner = fork();
  ASSERT_GE(runner, 0);
  if (runner == 0) {
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(out, 2);
    execl(ZK_ZELKIANA_BIN, ZK_ZELKIANA_BIN, "--headless", "--mute", "--archive", ZK_ASSET_ARCHIVE,
          "--data-dir", data.c_str(), "--cache-dir", cache.c_str(), "--script", script.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // The reporter makes its folder once its handlers are in place.
  const fs::path reports = Path("cache/crash-reports");
  for (int i = 0; i < 600 && !fs::exists(reports); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const bool ready = fs::exists(reports);
  kill(runner, SIGSEGV);
  int status = 0;
  ASSERT_EQ(waitpid(runner, &status, 0), runner);
  ASSERT_TRUE(ready) << "no report folder";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV);
  const fs::path report = reports / ("crash-" + std::to_string(runner) + ".txt");
  ASSERT_TRUE(fs::exists(report));
  std::stringstream text;
  text << std::ifstream(report).rdbuf();
  EXPECT_NE(text.str().find("signal: SIGSEGV (11)"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("backtrace:"), std::string::npos) << text.str();
}

TEST_F(RunnerScriptTest, AScreenThatNeverComesFailsTheRunWithItsLine) {
  // The title cannot come within 0.5 s: the unpack is asked for at 1.5 s.
  const RunResult run = Run(WithDumpDir(
      "frames 2\n# the title is late\nuntil-screen MainScreen 0.5\ndump x.json\n", dir_));
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.output.find(Path("script.zks").string() + ":3:"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(Path("x.json")));
}

// The desktop host cannot unpack (a file stands where the archive's folder goes): the player
// is told, and each tap on the splash asks the host again, which is told again.
TEST_F(RunnerScriptTest, AFailedUnpackIsToldAndATapOnTheSplashAsksAgain) {
  fs::create_directories(Path("cache"));
  std::ofstream(Path("cache/Resources")) << "not a folder";
  const RunResult run = Run("wait 2\ntap 384 512\nwait 1\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string told =
      "MessageBox: title \"\", message \"The game's pictures could not be prepared. Please check "
      "the free space and try again.\"";
  size_t count = 0;
  for (size_t at = run.output.find(told); at != std::string::npos;
       at = run.output.find(told, at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 2u) << run.output;
}

}  // namespace
