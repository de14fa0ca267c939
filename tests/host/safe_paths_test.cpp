#include "host/archive/safe_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/zip_builder.h"

namespace zk::host {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

struct NameCase {
  std::string name;
  bool safe;
};

class EntryNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(EntryNameTest, AcceptsOnlyNamesThatStayInside) {
  EXPECT_EQ(IsSafeEntryName(GetParam().name), GetParam().safe) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Names, EntryNameTest,
    ::testing::Values(
        // Ordinary names, including dots that are not "." or ".." parts.
        NameCase{"Resources/Default~ipad.png", true}, NameCase{"Resources/", true},
        NameCase{"a", true}, NameCase{".hidden/x", true}, NameCase{"...", true},
        NameCase{"a/..b", true}, NameCase{"..\x83\x8f\x83\x8f", true}, NameCase{"a/b../c", true},
        // Names that leave the folder or cannot be written as given.
        NameCase{"", false}, NameCase{"/", false}, NameCase{"/etc/passwd", false},
        NameCase{"..", false}, NameCase{"../x", false}, NameCase{"a/../../x", false},
        NameCase{"a/..", false}, NameCase{".", false}, NameCase{"./x", false},
        NameCase{"a//b", false}, NameCase{"a\\b", false}, NameCase{"C:x", false},
        NameCase{"a\0b"s, false}));

class MakeDirectoriesTest : public ::testing::Test {
 protected:
  zk::testing::TempDir tmp_;
};

TEST_F(MakeDirectoriesTest, CreatesMissingPartsAndAcceptsExistingOnes) {
  const std::string root = (tmp_ / "cache").string();
  ASSERT_TRUE(MakeDirectories(root + "/deep/er"));
  EXPECT_TRUE(fs::is_directory(root + "/deep/er"));
  EXPECT_TRUE(MakeDirectoriesUnder(root, "a/b/c"));
  EXPECT_TRUE(MakeDirectoriesUnder(root, "a/b"));
  EXPECT_TRUE(fs::is_directory(root + "/a/b/c"));
}

TEST_F(MakeDirectoriesTest, RefusesFilesAndSymlinksOnTheWay) {
  const std::string root = (tmp_ / "cache").string();
  ASSERT_TRUE(MakeDirectories(root));
  std::ofstream(root + "/file") << "x";
  fs::create_directories(tmp_ / "outside");
  fs::create_directory_symlink(tmp_ / "outside", root + "/link");
  EXPECT_FALSE(MakeDirectoriesUnder(root, "file/sub"));
  EXPECT_FALSE(MakeDirectoriesUnder(root, "link/sub"));
  EXPECT_FALSE(MakeDirectories(root + "/link"));
  EXPECT_TRUE(fs::is_empty(tmp_ / "outside"));
}

}  // namespace
}  // namespace zk::host
