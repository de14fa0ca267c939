// The release build step of run.sh (scripts/lib/release-build.sh) run against
// a small CMake project in a temporary folder: a failing configure or compile
// must leave its error and the command that reruns the step on the screen and
// fail, since run.sh once sent the build's output to /dev/null and a compile
// error printed nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/scripts/read_file.h"

namespace {

namespace fs = std::filesystem;
using zk::script_testing::ReadFile;

const fs::path kBuildStep = fs::path(ZK_SOURCE_DIR) / "scripts" / "lib" / "release-build.sh";

constexpr const char* kPresets = R"({
  "version": 6,
  "configurePresets": [{"name": "release", "generator": "Ninja",
                        "binaryDir": "${sourceDir}/build/release"}],
  "buildPresets": [{"name": "release", "configurePreset": "release"}]
}
)";

struct Case {
  const char* name;
  const char* cmake_lists;
  const char* main_cpp;
  bool fails;
  // Texts the run must print (on either stream).
  std::vector<std::string> printed;
};

const Case kCases[] = {
    {"CompileError",
     "cmake_minimum_required(VERSION 3.25)\nproject(tiny CXX)\nadd_executable(zelkiana main.cpp)\n",
     "int main() { return zk_no_such_name; }\n",
     true,
     {"main.cpp:1:", "error:", "zk_no_such_name", "run.sh: the build failed",
      "run.sh: rerun it with: cmake --build --preset release --target zelkiana\n"}},
    {"ConfigureError",
     "cmake_minimum_required(VERSION 3.25)\nproject(tiny CXX)\n"
     "find_package(ZkNoSuchPackage REQUIRED)\nadd_executable(zelkiana main.cpp)\n",
     "int main() { return 0; }\n",
     true,
     {"ZkNoSuchPackage", "run.sh: the configure failed",
      "run.sh: rerun it with: cmake --preset release\n"}},
    {"Builds",
     "cmake_minimum_required(VERSION 3.25)\nproject(tiny CXX)\nadd_executable(zelkiana main.cpp)\n",
     "int main() { return 0; }\n",
     false,
     {"run.sh: configuring the release build"}},
};

// Test names show the case's name instead of its bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class ReleaseBuild : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    work_ = fs::temp_directory_path() /
            ("zk_release_build_" + std::string(GetParam().name) + "_" + std::to_string(::getpid()));
    fs::remove_all(work_);
    fs::create_directories(work_);
    std::ofstream(work_ / "CMakePresets.json") << kPresets;
    std::ofstream(work_ / "CMakeLists.txt") << GetParam().cmake_lists;
    std::ofstream(work_ / "main.cpp") << GetParam().main_cpp;
  }
  void TearDown() override { fs::remove_all(work_); }

  fs::path work_;
};

TEST_P(ReleaseBuild, PrintsTheErrorAndTheRerunCommand) {
  const Case& c = GetParam();
  const std::string command = "cd '" + work_.string() + "' && timeout 120 bash -c 'source \"" +
                              kBuildStep.string() +
                              "\" && zk_release_build zelkiana' >out.txt 2>&1 </dev/null";
  const int status = std::system(command.c_str());
  const std::string output = ReadFile(work_ / "out.txt");
  ASSERT_TRUE(WIFEXITED(status)) << output;
  ASSERT_NE(WEXITSTATUS(status), 124) << "timed out:\n" << output;
  if (c.fails) {
    EXPECT_NE(WEXITSTATUS(status), 0) << output;
  } else {
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_TRUE(fs::exists(work_ / "build" / "release" / "zelkiana")) << output;
  }
  for (const std::string& text : c.printed) {
    EXPECT_NE(output.find(text), std::string::npos) << "missing \"" << text << "\" in:\n" << output;
  }
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Steps, ReleaseBuild, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
