// AES-256 archives as 7-Zip writes them (`7z a -tzip -mem=AES256`): WinZip AES
// entries whose CRC field is not set, since their authentication code covers
// the data. Each archive is made with 7z during the test.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/host/archive_test_fixture.h"

namespace zk::host {
namespace {

using zk::testing::ListTree;
using zk::testing::ReadWholeFile;
namespace fs = std::filesystem;

struct SourceFile {
  std::string name;
  std::string data;
};

// Stored and deflated entries, an empty one and one too small for a block.
std::vector<SourceFile> SourceFiles() {
  std::string noise(150000, '\0');
  uint32_t state = 12345;
  for (char& c : noise) {
    state = state * 1664525u + 1013904223u;
    c = static_cast<char>(state >> 24);
  }
  std::string text;
  while (text.size() < 80000) text += "dress " + std::to_string(text.size()) + "\n";
  return {{"Resources/Default~ipad.png", noise},
          {"Resources/sounds/btn_click.mp3", text},
          {"tiny.txt", "hi"},
          {"empty.txt", ""}};
}

// The CRC field of every entry, from the central directory.
std::vector<uint32_t> CrcFields(const fs::path& archive) {
  std::vector<uint32_t> crcs;
  int error = 0;
  zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &error);
  if (!z) return crcs;
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
    zip_stat_t st;
    if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) == 0) crcs.push_back(st.crc);
  }
  zip_discard(z);
  return crcs;
}

class SevenZipAesTest : public ArchiveUnpackerTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  void SetUp() override {
    ArchiveUnpackerTest::SetUp();
    if (std::system("command -v 7z >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "7z (p7zip-full) is not installed: cannot write a 7-Zip AES archive";
    }
    const fs::path source = tmp_ / "source";
    std::string names;
    for (const SourceFile& f : SourceFiles()) {
      fs::create_directories((source / f.name).parent_path());
      std::ofstream(source / f.name, std::ios::binary) << f.data;
      names += " " + f.name;
    }
    const std::string command = "cd '" + source.string() +
                                "' && 7z a -tzip -mem=AES256 -bso0 -bsp0 -p" + kPassword + " '" +
                                Archive().string() + "'" + names;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    fs::remove_all(source);
    // What makes these archives different: no CRC in the entries.
    for (uint32_t crc : CrcFields(Archive())) ASSERT_EQ(crc, 0u);
  }
};

TEST_P(SevenZipAesTest, RightPasswordUnpacksEveryFile) {
  ASSERT_TRUE(Unpack(kPassword, GetParam())) << ::testing::PrintToString(lines_);
  for (const SourceFile& f : SourceFiles()) {
    EXPECT_EQ(ReadWholeFile(Cache() / f.name), f.data) << f.name;
  }
  ExpectNothingStrayWritten();
  EXPECT_TRUE(lines_.empty()) << ::testing::PrintToString(lines_);
}

TEST_P(SevenZipAesTest, WrongPasswordFailsWithOneLineAndNoFile) {
  EXPECT_FALSE(Unpack("Pw0rdOfFiftyLettersAndDigits0123456789abcdefghijX", GetParam()));
  EXPECT_EQ(ListTree(Cache()), std::vector<std::string>{});
  ExpectNothingStrayWritten();
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_TRUE(LogMentions(Archive().string()));
  EXPECT_FALSE(LogMentions("Pw0rdOfFifty"));
}

// Without a CRC only the authentication code catches a changed byte.
TEST_P(SevenZipAesTest, ChangedByteFailsTheAuthenticationCode) {
  {
    std::fstream archive(Archive(), std::ios::binary | std::ios::in | std::ios::out);
    archive.seekg(70000);  // inside the stored noise
    const char original = static_cast<char>(archive.get());
    archive.seekp(70000);
    archive.put(static_cast<char>(original ^ 0x01));
  }
  EXPECT_FALSE(Unpack(kPassword, GetParam()));
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_TRUE(LogMentions("\"Resources/Default~ipad.png\"")) << lines_[0];
  EXPECT_EQ(ListTree(Cache()), std::vector<std::string>{});
  ExpectNothingStrayWritten();
}

INSTANTIATE_TEST_SUITE_P(Workers, SevenZipAesTest, ::testing::Values(1u, kMaxUnpackWorkers),
                         [](const auto& test_case) {
                           return "max_" + std::to_string(test_case.param);
                         });

}  // namespace
}  // namespace zk::host
