// A hostile doll skeleton in front of the pack: the dress-up screen still
// opens and runs without the doll's skeleton, as for a missing file, after one
// line naming the file.
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "dressup_fixture.h"

namespace dressup_testing {
namespace {

using D = DollLayer;

// Returns well-formed JSON whose only oddity is depth: 200000 objects opened under "skeleton", an
// empty one at the core, then as many closing braces. The bones list after it is ordinary, so a
// reader has to get past the nesting to reach it.
std::string DeeplyNested() {
  constexpr size_t kDepth = 200000;
  std::string s = R"({"skeleton": )";
  for (size_t i = 0; i < kDepth; ++i) s += R"({"a":)";
  s += "{}";
  s.append(kDepth, '}');
  return s + R"(, "bones": [{"name": "root"}]})";
}

// Gives 1025 bones, b0 written first and then b1 to b1024, each with its own name so that the
// count is the only thing out of the ordinary.
std::string TooManyBones() {
  std::string s = R"({"bones": [{"name": "b0"})";
  for (int i = 1; i <= 1024; ++i) s += R"(, {"name": "b)" + std::to_string(i) + "\"}";
  return s + "]}";
}

struct HostileSkeleton {
  const char* name;
  std::string (*make)();
};

class HostileSkeletonTest : public DressupTest,
                            public ::testing::WithParamInterface<HostileSkeleton> {
 protected:
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    DressupTest::TearDown();
  }
  std::filesystem::path dir_ = std::filesystem::temp_directory_path() /
                               ("zk_hostile_skeleton_" + std::to_string(::getpid()));
};

TEST_P(HostileSkeletonTest, ScreenGoesOnWithoutTheSkeleton) {
  std::filesystem::create_directories(dir_);
  // The temporary stream closes at the end of this statement, so the whole text is on disk before
  // Open() looks for it.
  std::ofstream(dir_ / catalogue::kSkeletonJson) << GetParam().make();
  // The hostile folder comes first and holds just the skeleton file; the other files are still
  // found in the pack.
  zk::FileUtils::Get().SetSearchPaths({dir_.string() + "/", PackDir().string() + "/"});

  ASSERT_NE(Open(), nullptr);
  // Thirty frames give an error repeated per frame the chance to show up in the count below.
  driver_.StepFrames(30);
  const std::vector<std::string> errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find(catalogue::kSkeletonJson), std::string::npos) << errors[0];
  EXPECT_EQ(Shown(D::kDress), "dress_1.png");
  EXPECT_FALSE(view_->IsBusy());
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSkeletonTest,
                         ::testing::Values(HostileSkeleton{"NestedDeep", DeeplyNested},
                                           HostileSkeleton{"TooManyBones", TooManyBones}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace dressup_testing
