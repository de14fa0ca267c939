/*
 * Checks how FileUtils turns names into paths, reads files, chooses the writable folder and
 * replaces files on disk. The tests work in a scratch folder where a/ and b/ both hold an x.txt
 * with different contents, so the result shows which search path won. Search paths and the
 * writable path are state of the one shared FileUtils object, so the fixture saves the former and
 * clears the latter for the tests that follow. Failed reads and writes are judged by their result
 * and by the log lines caught while a LogCapture is alive.
 */
#include "engine/platform/file_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/platform/test_support.h"

namespace zk {
namespace {

using zk::testing::LogCapture;
using zk::testing::ScopedEnv;
using zk::testing::Slurp;
using zk::testing::TempDir;

class PlatformFileUtils : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_paths_ = FileUtils::Get().GetSearchPaths();
    tmp_.Write("a/x.txt", "A");
    tmp_.Write("b/x.txt", "B");
    tmp_.Write("b/only_b.txt", "only b");
    tmp_.Write("b/v1..2.txt", "dots");
    tmp_.Write("top.txt", "top");
  }
  void TearDown() override {
    FileUtils::Get().SetSearchPaths(saved_paths_);
    // An empty path drops the override, so later tests start from the default rule again.
    FileUtils::Get().SetWritablePath("");
  }
  // Joins plain text and tidies nothing: "b/" keeps its slash and "a/../top.txt" its climb, which
  // the tests below depend on. An empty argument gives the scratch folder with a trailing slash.
  std::string Under(const std::string& relative) const { return tmp_.path() + "/" + relative; }

  TempDir tmp_;
  std::vector<std::string> saved_paths_;
};

TEST_F(PlatformFileUtils, SearchPathsGetTrailingSlash) {
  FileUtils::Get().SetSearchPaths({Under("a"), Under("b/"), ""});
  // The empty path stays empty. With a slash added it would become "/", the root of the file
  // system.
  EXPECT_EQ(FileUtils::Get().GetSearchPaths(),
            (std::vector<std::string>{Under("a/"), Under("b/"), ""}));
}

TEST_F(PlatformFileUtils, LookupTable) {
  const std::string cwd = std::filesystem::current_path().string();
  // A relative route from the working directory to the scratch root; it
  // starts with ".." because the root is elsewhere in /tmp.
  const std::string climb = std::filesystem::relative(tmp_.path(), cwd).string();
  // rfind with position 0 can match just at the start, so this asks whether climb begins with
  // "..". The last literal case below needs that to be a climbing name.
  ASSERT_EQ(climb.rfind("..", 0), 0u) << climb;

  struct Case {
    // Relative to the scratch folder; the loop puts each through Under before it becomes a search
    // path.
    std::vector<std::string> dirs;
    std::string name;
    std::string expected;  // "" = not found
  };
  const Case cases[] = {
      {{"a", "b"}, "x.txt", "a/x.txt"},  // first hit wins
      {{"b", "a"}, "x.txt", "b/x.txt"},
      {{"a", "b"}, "only_b.txt", "b/only_b.txt"},
      {{"a", "b"}, "missing.txt", ""},
      {{}, "x.txt", ""},
      {{"a"}, "v1..2.txt", ""},
      {{"a", "b"}, "v1..2.txt", "b/v1..2.txt"},  // dots inside a name are no climb
      {{""}, "a", ""},                           // a directory is not a file
      // Joined with search path "a" this would be a/../top.txt, which exists:
      // a climbing name must be taken as given, relative to the working directory.
      {{"a"}, "../top.txt", ""},
      {{"a"}, "a/../top.txt", ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> dirs;
    for (const std::string& d : c.dirs) dirs.push_back(Under(d));
    FileUtils::Get().SetSearchPaths(dirs);
    EXPECT_EQ(FileUtils::Get().FullPathForFilename(c.name),
              c.expected.empty() ? "" : Under(c.expected))
        << c.name;
    // Asked along with the path, so the two lookups cannot disagree about a name.
    EXPECT_EQ(FileUtils::Get().IsFileExist(c.name), !c.expected.empty()) << c.name;
  }

  // Absolute and climbing names found as given, never re-rooted or tidied.
  FileUtils::Get().SetSearchPaths({Under("a"), Under("b")});
  const std::string literal_cases[] = {Under("top.txt"), Under("a/../top.txt"), climb + "/top.txt"};
  for (const std::string& name : literal_cases) {
    EXPECT_EQ(FileUtils::Get().FullPathForFilename(name), name);
  }
  EXPECT_EQ(FileUtils::Get().FullPathForFilename(Under("a/missing.txt")), "");
  // a/x.txt exists under a search path, so a lookup that joined the absolute name to it would find
  // a file here.
  EXPECT_EQ(FileUtils::Get().FullPathForFilename("/x.txt"), "");
}

TEST_F(PlatformFileUtils, ReadsThroughTheLookup) {
  // b comes first this time, so "B" shows that the order given decides and not the order of the
  // names.
  FileUtils::Get().SetSearchPaths({Under("b"), Under("a")});
  LogCapture log;
  EXPECT_EQ(FileUtils::Get().ReadText("x.txt"), "B");
  EXPECT_EQ(FileUtils::Get().ReadFile("only_b.txt"),
            (std::vector<uint8_t>{'o', 'n', 'l', 'y', ' ', 'b'}));
  const std::string empty = tmp_.Write("b/empty.bin", "");
  // An empty file gives an empty vector, which is different from the nullopt of a missing one, and
  // it logs nothing.
  EXPECT_EQ(FileUtils::Get().ReadFile("empty.bin"), std::vector<uint8_t>{});
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PlatformFileUtils, MissingFileLogsOneLineNamingIt) {
  FileUtils::Get().SetSearchPaths({Under("a")});
  {
    // The inner block ends this capture before the next begins, so each sees the line of its own
    // read alone. The line carries the name as it was passed, not a path built from it.
    LogCapture log;
    EXPECT_EQ(FileUtils::Get().ReadFile("nowhere.png"), std::nullopt);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"file not found: nowhere.png"});
  }
  LogCapture log;
  EXPECT_EQ(FileUtils::Get().ReadText("../top.txt"), std::nullopt);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"file not found: ../top.txt"});
}

TEST_F(PlatformFileUtils, DefaultWritablePathFollowsXdgThenHome) {
  struct Case {
    std::optional<std::string> xdg;
    std::string expected;
  };
  const Case cases[] = {
      {Under("xdg"), Under("xdg/zelkiana/")},
      {std::nullopt, Under("home/.local/share/zelkiana/")},
      {"relative/dir", Under("home/.local/share/zelkiana/")},  // XDG paths must be absolute
      {"", Under("home/.local/share/zelkiana/")},
  };
  // Set outside the loop because three of the four cases fall back to it; just XDG_DATA_HOME
  // changes from case to case.
  ScopedEnv home("HOME", Under("home"));
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(FileUtils::Get().GetWritablePath(), c.expected);
    // Asking for the path also creates the folder with its missing parents, as nothing else here
    // makes xdg or home.
    EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.expected;
  }
}

TEST_F(PlatformFileUtils, WritablePathOverrideAndRestore) {
  ScopedEnv xdg("XDG_DATA_HOME", Under("xdg"));
  // Given without a trailing slash, it comes back with one, and both missing levels of the folder
  // are made.
  FileUtils::Get().SetWritablePath(Under("w/deeper"));
  EXPECT_EQ(FileUtils::Get().GetWritablePath(), Under("w/deeper/"));
  EXPECT_TRUE(std::filesystem::is_directory(Under("w/deeper")));
  FileUtils::Get().SetWritablePath("");
  EXPECT_EQ(FileUtils::Get().GetWritablePath(), Under("xdg/zelkiana/"));
}

TEST_F(PlatformFileUtils, WriteFileAtomicallyReplacesAndLeavesNoTemporary) {
  const std::string target = Under("out/data.bin");
  std::filesystem::create_directories(Under("out"));
  // Longer than the new bytes, so writing over the old file without shortening it would leave a
  // tail that the comparison below finds.
  tmp_.Write("out/data.bin", "old contents that are longer");
  const std::vector<uint8_t> bytes = {'n', 'e', 'w', 0, 255};
  ASSERT_TRUE(FileUtils::WriteFileAtomically(target, bytes));
  // The length is given because the bytes include a zero; without it the string would end after
  // "new".
  EXPECT_EQ(Slurp(target), std::string("new\0\xff", 5));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Under("out")))
    ++entries;
  // The target is the one entry left, so no temporary file remains beside it.
  EXPECT_EQ(entries, 1);
}

TEST_F(PlatformFileUtils, WriteFileAtomicallyFailureIsLoggedAndWritesNothing) {
  LogCapture log;
  const std::string target = Under("no/such/dir/file.bin");
  EXPECT_FALSE(FileUtils::WriteFileAtomically(target, {1, 2, 3}));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find(target), std::string::npos) << log.lines()[0];
  // The missing parent folders are not made on the way to the failure, so not even the first level
  // exists afterwards.
  EXPECT_FALSE(std::filesystem::exists(Under("no")));
}

TEST_F(PlatformFileUtils, LeftoversOfKilledWritesAreRemovedAndNothingElse) {
  std::filesystem::create_directories(Under("w"));
  // What a write killed between mkostemp and rename leaves.
  tmp_.Write("w/my_image.jpg.tmp.a1B2c3", "half a picture");
  tmp_.Write("w/my_image.jpg.tmp.ZZZZZZ", "");
  // Not made by the writer: other lengths, characters or names, and links.
  tmp_.Write("w/my_image.jpg", "the picture");
  tmp_.Write("w/my_image.jpg.tmp.abc", "x");
  tmp_.Write("w/my_image.jpg.tmp.abcdefg", "x");
  tmp_.Write("w/my_image.jpg.tmp.ab-cd_", "x");
  tmp_.Write("w/other.jpg.tmp.a1B2c3", "x");
  // This folder and the link below have endings of six letters and digits, as the writer makes
  // them, so the name alone is not enough: the entry must also be a regular file.
  std::filesystem::create_directories(Under("w/my_image.jpg.tmp.dir123"));
  std::filesystem::create_symlink(Under("w/my_image.jpg"), Under("w/my_image.jpg.tmp.link12"));

  // The two leftovers count alike, though one of them is empty. The function is given the path of
  // the finished file and derives the names to look for from it.
  EXPECT_EQ(FileUtils::RemoveLeftoverTemporaries(Under("w/my_image.jpg")), 2u);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(Under("w"))) {
    left.push_back(e.path().filename().string());
  }
  // A directory iterator gives entries in no fixed order, so they are sorted before the
  // comparison.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"my_image.jpg", "my_image.jpg.tmp.ab-cd_",
                                            "my_image.jpg.tmp.abc", "my_image.jpg.tmp.abcdefg",
                                            "my_image.jpg.tmp.dir123", "my_image.jpg.tmp.link12",
                                            "other.jpg.tmp.a1B2c3"}));
  // The link pointed at this picture, so its contents are checked as well as its name.
  EXPECT_EQ(Slurp(Under("w/my_image.jpg")), "the picture");
}

}  // namespace
}  // namespace zk
