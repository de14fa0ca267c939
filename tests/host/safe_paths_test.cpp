/*
 * Tests the checks that keep unpacked files inside their destination. Entry names are judged as
 * plain text, from a table of cases, while the folder functions are run against real files,
 * folders and links in a temporary directory.
 */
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

// The name is a std::string because one case holds a NUL byte, at which a C string would end.
struct PathCase {
  std::string name;
  bool safe;
};

class EntryNameTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(EntryNameTest, AcceptsOnlyNamesThatStayInside) {
  EXPECT_EQ(IsSafeEntryName(GetParam().name), GetParam().safe) << GetParam().name;
}

// What counts is the whole part between slashes: "a/..b" has the part "..b" and passes, "a/.." has
// the part ".." and is refused.
INSTANTIATE_TEST_SUITE_P(
    Names, EntryNameTest,
    ::testing::Values(
        // Ordinary names, including dots that are not "." or ".." parts.
        PathCase{"Resources/Default~ipad.png", true}, PathCase{"Resources/", true},
        PathCase{"a", true}, PathCase{".hidden/x", true}, PathCase{"...", true},
        PathCase{"a/..b", true}, PathCase{"..\x83\x8f\x83\x8f", true}, PathCase{"a/b../c", true},
        // Names that leave the folder or cannot be written as given.
        PathCase{"", false}, PathCase{"/", false}, PathCase{"/etc/passwd", false},
        PathCase{"..", false}, PathCase{"../x", false}, PathCase{"a/../../x", false},
        PathCase{"a/..", false}, PathCase{".", false}, PathCase{"./x", false},
        PathCase{"a//b", false}, PathCase{"a\\b", false}, PathCase{"C:x", false},
        PathCase{"a\0b"s, false}));

class MakeDirectoriesTest : public ::testing::Test {
 protected:
  zk::testing::TempDir tmp_;
};

TEST_F(MakeDirectoriesTest, CreatesMissingPartsAndAcceptsExistingOnes) {
  const std::string root = (tmp_ / "cache").string();
  ASSERT_TRUE(MakeDirectories(root + "/deep/er"));
  EXPECT_TRUE(fs::is_directory(root + "/deep/er"));
  EXPECT_TRUE(MakeDirectoriesUnder(root, "a/b/c"));
  // This folder exists already from the call before, which counts as success.
  EXPECT_TRUE(MakeDirectoriesUnder(root, "a/b"));
  EXPECT_TRUE(fs::is_directory(root + "/a/b/c"));
}

TEST_F(MakeDirectoriesTest, RefusesFilesAndSymlinksOnTheWay) {
  const std::string root = (tmp_ / "cache").string();
  ASSERT_TRUE(MakeDirectories(root));
  std::ofstream(root + "/file") << "x";
  fs::create_directories(tmp_ / "outside");
  // The link leads to a real folder, so a refusal can only come from its being a link.
  fs::create_directory_symlink(tmp_ / "outside", root + "/link");
  EXPECT_FALSE(MakeDirectoriesUnder(root, "file/sub"));
  EXPECT_FALSE(MakeDirectoriesUnder(root, "link/sub"));
  EXPECT_FALSE(MakeDirectories(root + "/link"));
  // Shows that no "sub" was created through the link before the refusal.
  EXPECT_TRUE(fs::is_empty(tmp_ / "outside"));
}

}  // namespace
}  // namespace zk::host
