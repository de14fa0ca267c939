#include "host/desktop/archive_unpacker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "tests/host/zip_builder.h"

namespace zk::host {
namespace {

using zk::testing::ListTree;
using zk::testing::ReadWholeFile;
using zk::testing::TempDir;
using zk::testing::WriteZip;
using zk::testing::ZipEntry;
namespace fs = std::filesystem;

constexpr const char* kPassword = "Pw0rdOfFiftyLettersAndDigits0123456789abcdefghijk";

class ArchiveUnpackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetLogSink(
        [this](LogLevel, std::string_view, std::string_view line) { lines_.emplace_back(line); });
  }
  void TearDown() override { SetLogSink(previous_); }

  // The archive sits beside the cache folder: "outside" is tmp_ itself.
  fs::path Archive() const { return tmp_ / "res.zip"; }
  fs::path Cache() const { return tmp_ / "cache"; }
  bool Unpack(const std::string& password = kPassword) {
    return UnpackArchive(Archive(), password, Cache());
  }
  bool LogMentions(const std::string& text) const {
    for (const auto& l : lines_) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }

  TempDir tmp_;
  std::vector<std::string> lines_;
  LogSink previous_;
};

TEST_F(ArchiveUnpackerTest, GoodAesArchiveUnpacksFilesAndFolders) {
  std::string big(300000, 'x');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 23);
  ASSERT_TRUE(WriteZip(Archive(),
                       {{"Resources/", ""},
                        {"Resources/Default~ipad.png", "PNGDATA"},
                        {"sounds/deep/particle.mp3", big},
                        {"top.txt", ""}},
                       kPassword));
  ASSERT_TRUE(Unpack());
  EXPECT_EQ(ReadWholeFile(Cache() / "Resources/Default~ipad.png"), "PNGDATA");
  EXPECT_EQ(ReadWholeFile(Cache() / "sounds/deep/particle.mp3"), big);
  EXPECT_TRUE(fs::is_regular_file(Cache() / "top.txt"));
  // No temporary names are left behind.
  EXPECT_EQ(ListTree(Cache()),
            (std::vector<std::string>{"Resources", "Resources/Default~ipad.png", "sounds",
                                      "sounds/deep", "sounds/deep/particle.mp3", "top.txt"}));
  EXPECT_FALSE(LogMentions(kPassword));
}

TEST_F(ArchiveUnpackerTest, UnpackingAgainReplacesOldFiles) {
  ASSERT_TRUE(WriteZip(Archive(), {{"a.txt", "new"}}, kPassword));
  fs::create_directories(Cache());
  std::ofstream(Cache() / "a.txt") << "old contents";
  ASSERT_TRUE(Unpack());
  EXPECT_EQ(ReadWholeFile(Cache() / "a.txt"), "new");
}

TEST_F(ArchiveUnpackerTest, WrongPasswordFailsWithoutLeavingFiles) {
  ASSERT_TRUE(WriteZip(Archive(), {{"a.png", "secret picture"}}, kPassword));
  EXPECT_FALSE(Unpack("not the password"));
  EXPECT_EQ(ListTree(Cache()), std::vector<std::string>{});
  EXPECT_TRUE(LogMentions(Archive().string()));
  EXPECT_FALSE(LogMentions("not the password"));
}

TEST_F(ArchiveUnpackerTest, MissingAndTruncatedArchivesFail) {
  EXPECT_FALSE(Unpack());
  EXPECT_TRUE(LogMentions(Archive().string()));

  std::string data(20000, 'q');
  ASSERT_TRUE(WriteZip(Archive(), {{"a.bin", data}, {"b.bin", data}}, kPassword));
  fs::resize_file(Archive(), fs::file_size(Archive()) / 2);
  EXPECT_FALSE(Unpack());
}

struct HostileCase {
  const char* label;
  ZipEntry entry;
};

class HostileEntryTest : public ArchiveUnpackerTest,
                         public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileEntryTest, RefusesArchiveAndWritesNothing) {
  ASSERT_TRUE(WriteZip(Archive(), {{"fine.txt", "ok"}, GetParam().entry}, kPassword));
  EXPECT_FALSE(Unpack());
  EXPECT_EQ(ListTree(Cache()), std::vector<std::string>{});
  EXPECT_EQ(ListTree(tmp_.path()), std::vector<std::string>{"res.zip"});
  EXPECT_TRUE(LogMentions("refused entry"));
}

INSTANTIATE_TEST_SUITE_P(Entries, HostileEntryTest,
                         ::testing::Values(HostileCase{"parent", {"../evil.txt", "x"}},
                                           HostileCase{"nested_parent", {"a/../../evil.txt", "x"}},
                                           HostileCase{"absolute", {"/tmp/zk-evil.txt", "x"}},
                                           HostileCase{"backslash", {"..\\evil.txt", "x"}},
                                           HostileCase{"drive", {"C:/evil.txt", "x"}},
                                           HostileCase{"dot", {"./a/./b.txt", "x"}},
                                           HostileCase{"symlink", {"link", "../../etc", true}}),
                         [](const auto& test_case) { return std::string(test_case.param.label); });

TEST_F(ArchiveUnpackerTest, FileWhereFolderMustGoFails) {
  ASSERT_TRUE(WriteZip(Archive(), {{"Resources/a.png", "x"}}, kPassword));
  fs::create_directories(Cache());
  std::ofstream(Cache() / "Resources") << "a file";
  EXPECT_FALSE(Unpack());
  EXPECT_EQ(ReadWholeFile(Cache() / "Resources"), "a file");
}

TEST_F(ArchiveUnpackerTest, SymlinkedFolderInCacheIsNotFollowed) {
  fs::create_directories(Cache());
  fs::create_directories(tmp_ / "outside");
  fs::create_directory_symlink(tmp_ / "outside", Cache() / "Resources");
  ASSERT_TRUE(WriteZip(Archive(), {{"Resources/a.png", "x"}}, kPassword));
  EXPECT_FALSE(Unpack());
  EXPECT_EQ(ListTree(tmp_ / "outside"), std::vector<std::string>{});
}

}  // namespace
}  // namespace zk::host
