// The runner process refuses what it cannot do, at once and with the reason,
// and never reports a failure as success: a recording it cannot write, a
// window without a display, a script waiting for a screen the game does not
// have, a screen that does not come, resources the host cannot unpack (no
// archive, a cache it cannot write, a wrong password), files it cannot read
// or write, a window size out of range.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/platform_skip.h"

namespace {

namespace fs = std::filesystem;

struct Refusal {
  const char* name;
  std::vector<std::string> args;  // "@W" stands for the work folder, "@A" for the archive
  std::string script;             // written to @W/run.zks when given
  int status;
  std::vector<std::string> reasons;  // each one is in the runner's stderr, "@W" replaced
  bool without_display = false;      // otherwise SDL's offscreen driver stands for one
};

// A headless run of @W/run.zks on the build's archive and fresh folders.
std::vector<std::string> Headless(std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"--headless",  "--mute",   "--data-dir", "@W/data",
                                   "--cache-dir", "@W/cache", "--script",   "@W/run.zks"};
  bool archive = false;
  for (const std::string& a : extra) archive = archive || a == "--archive";
  if (!archive) extra.insert(extra.begin(), {"--archive", "@A"});
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

const Refusal kRefusals[] = {
    {"RecordingIntoAFileThatIsNoFolder",
     {"--mute", "--record", "@W/file/session.zks"},
     "",
     2,
     {"@W/file/session.zks", "Not a directory"}},
    {"WindowWithoutADisplay",
     {"--mute", "--size", "768x1024"},
     "",
     2,
     {"no display", "--headless"},
     true},
    {"UntilAScreenTheGameDoesNotHave",
     Headless(),
     "wait 0.1\nuntil-screen MainScren 40\n",
     2,
     {"run.zks:2", "no screen is named MainScren", "MainScreen"}},
    {"UntilAScreenThatDoesNotCome",
     Headless(),
     "until-screen DressupView 0.5\n",
     1,
     {"run.zks:1", "not reached in 0.5 s", "the running screen is testSplash"}},
    {"ArchiveThatIsMissing",
     Headless({"--archive", "@W/no-such.zip"}),
     "until-screen MainScreen 30\n",
     1,
     {"run.zks:1", "could not be unpacked", "@W/no-such.zip"}},
    {"CacheThatCannotBeWritten",
     Headless({"--cache-dir", "@W/file/cache"}),
     "until-screen MainScreen 30\n",
     1,
     {"run.zks:1", "could not be unpacked", "@W/file/cache", "Not a directory"}},
    {"ArchiveWithAnotherPassword",
     Headless({"--archive", "@W/other-password.zip"}),
     "until-screen MainScreen 30\n",
     1,
     {"run.zks:1", "could not be unpacked", "@W/other-password.zip"}},
    {"ScriptThatIsMissing",
     {"--headless", "--mute", "--script", "@W/missing.zks"},
     "",
     2,
     {"@W/missing.zks", "No such file or directory"}},
    {"ShotIntoAFileThatIsNoFolder",
     Headless(),
     "until-screen MainScreen 30\nshot @W/file/title.png\n",
     1,
     {"run.zks:2", "@W/file/title.png", "Not a directory"}},
    {"DumpIntoAFileThatIsNoFolder",
     Headless(),
     "until-screen MainScreen 30\ndump @W/file/title.json\n",
     1,
     {"run.zks:2", "@W/file/title.json", "Not a directory"}},
    {"SizeOutOfRange", {"--headless", "--size", "8193x100"}, "", 2, {"8193x100", "16 to 8192"}},
};

// Failures name the case, not its bytes.
void PrintTo(const Refusal& refusal, std::ostream* out) {
  *out << refusal.name;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Expand(std::string text, const fs::path& work) {
  for (size_t at; (at = text.find("@W")) != std::string::npos;) text.replace(at, 2, work.string());
  for (size_t at; (at = text.find("@A")) != std::string::npos;)
    text.replace(at, 2, ZK_ASSET_ARCHIVE);
  return text;
}

class RunnerRefusalTest : public ::testing::TestWithParam<Refusal> {
 protected:
  void SetUp() override {
    work_ = fs::temp_directory_path() / ("zk_refusal_" + std::to_string(::getpid()));
    fs::remove_all(work_);
    fs::create_directories(work_);
    // A plain file where a folder is wanted: no run may write below it, even as root.
    std::ofstream(work_ / "file") << "not a folder\n";
  }
  void TearDown() override { fs::remove_all(work_); }

  fs::path work_;
};

TEST_P(RunnerRefusalTest, ExitsAtOnceWithTheReason) {
  const Refusal& r = GetParam();
  if (std::string(r.name) == "ArchiveWithAnotherPassword") {
    // An AES zip whose password is not the game's.
    const std::string command = "cd '" + work_.string() +
                                "' && 7z a -tzip -mem=AES256 -pnot-the-password "
                                "other-password.zip file >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) ZK_SKIP_WITHOUT_PLATFORM("7z cannot write an AES zip");
  }
  if (!r.script.empty()) std::ofstream(work_ / "run.zks") << Expand(r.script, work_);
  std::string command = r.without_display
                            ? "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"
                            : "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen";
  command += std::string(" SDL_AUDIODRIVER=dummy ZELKIANA_GALLERY_DIR='") +
             (work_ / "gallery").string() + "' timeout 120 " + ZK_RUNNER_BINARY;
  for (const std::string& a : r.args) command += " '" + Expand(a, work_) + "'";
  command += " >'" + (work_ / "stdout.txt").string() + "' 2>'" + (work_ / "stderr.txt").string() +
             "' </dev/null";
  const int raw = std::system(command.c_str());
  const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  const std::string err = ReadFile(work_ / "stderr.txt");
  EXPECT_EQ(status, r.status) << "(124: still running after 120 s)\nstderr:\n" << err;
  for (const std::string& reason : r.reasons) {
    EXPECT_NE(err.find(Expand(reason, work_)), std::string::npos)
        << "stderr lacks \"" << Expand(reason, work_) << "\":\n"
        << err;
  }
}

std::string CaseName(const ::testing::TestParamInfo<Refusal>& refusal) {
  return refusal.param.name;
}

INSTANTIATE_TEST_SUITE_P(Runner, RunnerRefusalTest, ::testing::ValuesIn(kRefusals), CaseName);

}  // namespace
