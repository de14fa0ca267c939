// Traditional PKWARE ("ZipCrypto") archives as another zip tool writes them.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/host/archive_test_fixture.h"
#include "tests/support/platform_skip.h"

namespace zk::host {
namespace {

using zk::testing::ListTree;
using zk::testing::ReadWholeFile;
namespace fs = std::filesystem;

// Letters and digits only, like the real archive password: safe on a shell line.
constexpr const char* kZipCryptoPassword = "Zc0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKL";

struct PkwareFile {
  const char* name;
  std::string data;
};

std::vector<PkwareFile> PkwareFiles() {
  std::string big(200000, '\0');
  // 251 is prime, so the bytes run through all 251 values, zero included, before they repeat: 0,
  // 138, 25 and so on. A lost or moved piece of the file therefore shows up in the comparison.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 7919) % 251);
  return {{"Resources/Default~ipad.png", "\x89PNG picture bytes"},
          {"Resources/sounds/btn_click.mp3", big},
          {"top.txt", "top level"}};
}

// Every entry of `archive` uses traditional PKWARE encryption.
bool AllEntriesUseZipCrypto(const fs::path& archive) {
  int error = 0;
  zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &error);
  if (!z) return false;
  // An archive without entries counts as a failure, since it would prove nothing about the
  // encryption.
  bool all = zip_get_num_entries(z, 0) > 0;
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
    zip_stat_t st;
    // libzip marks in "valid" which fields it filled in, so the bit is tested before the
    // encryption method is read.
    all &= zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) == 0 &&
           (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method == ZIP_EM_TRAD_PKWARE;
  }
  // Closes the archive without writing anything back to it.
  zip_discard(z);
  return all;
}

class PkwareArchiveTest : public ArchiveUnpackerTest {
 protected:
  // Builds the archive anew before each test, with the 7z command line tool in place of the zip
  // builder the other tests use.
  void SetUp() override {
    ArchiveUnpackerTest::SetUp();
    if (std::system("command -v 7z >/dev/null 2>&1") != 0) {
      ZK_SKIP_WITHOUT_PLATFORM(
          "7z (p7zip-full) is not installed: cannot write a ZipCrypto archive");
    }
    const fs::path source = tmp_ / "source";
    std::string names;
    for (const PkwareFile& f : PkwareFiles()) {
      fs::create_directories((source / f.name).parent_path());
      std::ofstream(source / f.name, std::ios::binary) << f.data;
      // The names go to the shell without quotes. That works because they hold no spaces, and the
      // shell expands a tilde at the start of a word, not inside "Default~ipad.png".
      names += std::string(" ") + f.name;
    }
    // Changing into the source folder first makes 7z store relative names such as
    // "Resources/Default~ipad.png", the same ones the tests look up under the cache.
    const std::string command = "cd '" + source.string() +
                                "' && 7z a -tzip -mem=ZipCrypto -bso0 -bsp0 -p" +
                                kZipCryptoPassword + " '" + Archive().string() + "'" + names;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The source has to go before a test runs: ExpectNothingStrayWritten accepts in the temp
    // folder just "res.zip" and names that begin with "cache".
    fs::remove_all(source);
    // Guards the tests themselves: with another encryption method they could pass without touching
    // the traditional one.
    ASSERT_TRUE(AllEntriesUseZipCrypto(Archive()));
  }
};

TEST_F(PkwareArchiveTest, RightPasswordUnpacksEveryFile) {
  ASSERT_TRUE(Unpack(kZipCryptoPassword));
  for (const PkwareFile& f : PkwareFiles()) {
    EXPECT_EQ(ReadWholeFile(Cache() / f.name), f.data) << f.name;
  }
  EXPECT_EQ(
      ListTree(Cache()),
      (std::vector<std::string>{".zk-stamp", "Resources", "Resources/Default~ipad.png",
                                "Resources/sounds", "Resources/sounds/btn_click.mp3", "top.txt"}));
  EXPECT_TRUE(lines_.empty());
}

class PkwareWrongPasswordTest : public PkwareArchiveTest,
                                public ::testing::WithParamInterface<const char*> {};

// The password check of this format can be as short as one byte, so a wrong password may get past
// it and be noticed only from the decrypted data. Folders may therefore remain, but no file,
// finished or temporary.
TEST_P(PkwareWrongPasswordTest, FailsWithOneLineAndNoFile) {
  EXPECT_FALSE(Unpack(GetParam()));
  for (const std::string& name : ListTree(Cache())) {
    EXPECT_TRUE(fs::is_directory(Cache() / name)) << name;
  }
  ExpectNothingStrayWritten();
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_TRUE(LogMentions(Archive().string()));
  EXPECT_FALSE(LogMentions(kZipCryptoPassword));
}

// An empty password, an unrelated one, the right one with its last letter changed from L to M, and
// the right one with its last letter cut off.
INSTANTIATE_TEST_SUITE_P(Passwords, PkwareWrongPasswordTest,
                         ::testing::Values("", "wrong",
                                           "Zc0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKM",
                                           "Zc0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJK"));

}  // namespace
}  // namespace zk::host
