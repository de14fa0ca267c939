// Every script under scripts/ (found when the suite runs, so a new one is
// covered without a line here) answers --help and -h with its usage and exit
// status 0 having done nothing, and refuses an unknown option or a malformed
// argument with its usage and status 2, again having done nothing. "Nothing"
// is checked through stand-ins for the tools a script builds, installs or
// changes things with: each one notes its call and fails.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/scripts/read_file.h"

namespace {

namespace fs = std::filesystem;
using zk::script_testing::ReadFile;

const fs::path kScripts = fs::path(ZK_SOURCE_DIR) / "scripts";

// Tools that building, installing, testing or editing the tree goes through.
constexpr const char* kStandIns[] = {
    "cmake", "ctest",      "ninja",    "make",       "apt-get",      "apt",    "sudo",
    "dpkg",  "dpkg-query", "git",      "clang-tidy", "clang-format", "gradle", "java",
    "javac", "Xvfb",       "xvfb-run", "7z",         "taskset"};

// Malformed arguments beyond an unknown option, for the scripts that take
// values. A row for a script that is gone fails: the table stays current.
const std::multimap<std::string, std::vector<std::string>> kMalformed = {
    {"android-check", {"x86"}},
    {"android-deps", {"--abi"}},
    {"android-deps", {"--abi", "arm64-v8a", "--toolchain", "t", "--prefix", "p", "--jobs", "x"}},
    {"bench-report", {"--min-time", "0"}},
    {"bench-report", {"--only"}},
    {"contact-sheet", {"--out"}},
    {"contact-sheet", {"one", "two"}},
    {"cross-check", {"x86"}},
    {"fuzz-campaign", {"soon"}},
    {"fuzz-campaign", {"10", "work", "no_such_target"}},
    {"kill-campaign", {"many"}},
    {"kill-campaign", {"10", "seed"}},
    {"measure-memory", {"--idle", "long"}},
    {"measure-memory", {"--idle", "10", "--last", "20"}},
    {"root-includes", {"extra"}},
    {"setup", {"extra"}},
    {"tidy", {"-j", "many"}},
    {"tidy", {"--base"}},
    {"update-goldens", {"one", "two"}},
};

std::vector<std::string> ScriptNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(kScripts, ec)) {
    if (entry.is_regular_file() && ::access(entry.path().c_str(), X_OK) == 0) {
      names.push_back(entry.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct Outcome {
  int status = -1;  // -1: killed or timed out
  std::string out, err, calls;
};

class ScriptArguments : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    work_ = fs::temp_directory_path() / ("zk_script_args_" + std::to_string(::getpid()));
    fs::remove_all(work_);
    fs::create_directories(work_ / "bin");
    for (const char* tool : kStandIns) {
      const fs::path stand_in = work_ / "bin" / tool;
      std::ofstream(stand_in) << "#!/bin/sh\necho \"$(basename \"$0\") $*\" >>'"
                              << (work_ / "calls.txt").string() << "'\nexit 1\n";
      fs::permissions(stand_in, fs::perms::owner_all);
    }
  }
  void TearDown() override { fs::remove_all(work_); }

  // Runs the script from an empty folder with the stand-ins first on PATH.
  Outcome Run(const std::vector<std::string>& args) const {
    std::string command = "cd '" + work_.string() + "' && PATH='" + (work_ / "bin").string() +
                          "':\"$PATH\" timeout 60 '" + (kScripts / GetParam()).string() + "'";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " >out.txt 2>err.txt </dev/null";
    fs::remove(work_ / "calls.txt");
    const int status = std::system(command.c_str());
    Outcome o;
    if (WIFEXITED(status) && WEXITSTATUS(status) != 124) o.status = WEXITSTATUS(status);
    o.out = ReadFile(work_ / "out.txt");
    o.err = ReadFile(work_ / "err.txt");
    o.calls = ReadFile(work_ / "calls.txt");
    return o;
  }

  fs::path work_;
};

bool HasUsage(const std::string& text) {
  return text.find("usage:") != std::string::npos;
}

TEST_P(ScriptArguments, HelpPrintsTheUsageAndDoesNothing) {
  for (const char* flag : {"--help", "-h"}) {
    const Outcome o = Run({flag});
    EXPECT_EQ(o.status, 0) << flag << "\nstderr:\n" << o.err;
    EXPECT_TRUE(HasUsage(o.out)) << flag << " prints no usage line:\n" << o.out;
    EXPECT_EQ(o.calls, "") << flag << " went on to run:\n" << o.calls;
  }
}

TEST_P(ScriptArguments, RefusesAnUnknownOptionWithTheUsage) {
  const Outcome o = Run({"--no-such-option"});
  EXPECT_EQ(o.status, 2) << "stdout:\n" << o.out << "\nstderr:\n" << o.err;
  EXPECT_TRUE(HasUsage(o.err)) << "stderr holds no usage line:\n" << o.err;
  EXPECT_EQ(o.calls, "") << "went on to run:\n" << o.calls;
}

TEST_P(ScriptArguments, RefusesMalformedArgumentsWithTheUsage) {
  const auto [first, last] = kMalformed.equal_range(GetParam());
  for (auto it = first; it != last; ++it) {
    std::string shown;
    for (const std::string& a : it->second) shown += " " + a;
    const Outcome o = Run(it->second);
    EXPECT_EQ(o.status, 2) << shown << "\nstdout:\n" << o.out << "\nstderr:\n" << o.err;
    EXPECT_TRUE(HasUsage(o.err)) << shown << ": stderr holds no usage line:\n" << o.err;
    EXPECT_EQ(o.calls, "") << shown << " went on to run:\n" << o.calls;
  }
}

TEST(ScriptArgumentsTable, EveryMalformedRowNamesAScript) {
  const std::vector<std::string> names = ScriptNames();
  for (const auto& row : kMalformed) {
    EXPECT_NE(std::find(names.begin(), names.end(), row.first), names.end())
        << "no script " << row.first << " under " << kScripts;
  }
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptArguments, ::testing::ValuesIn(ScriptNames()), TestName);

}  // namespace
