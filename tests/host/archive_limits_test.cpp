// Size limits, lying headers, warm starts and leftovers of killed unpacks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "host/archive/archive_stamp.h"
#include "tests/host/archive_test_fixture.h"

namespace zk::host {
namespace {

using zk::testing::ListTree;
using zk::testing::ReadWholeFile;
using zk::testing::WriteZip;
using zk::testing::ZipEntry;
namespace fs = std::filesystem;

struct LimitCase {
  // The label becomes part of the test's name, so it may hold only letters, digits and
  // underscores.
  const char* label;
  std::vector<ZipEntry> entries;
  UnpackLimits limits;
};

// All four parameters have the same type, so the compiler will not notice swapped ones: total
// bytes, entries, ratio, then the size from which the ratio counts.
UnpackLimits Limits(uint64_t total, uint64_t entries, uint64_t ratio, uint64_t ratio_min) {
  UnpackLimits limits;
  limits.max_total_bytes = total;
  limits.max_entries = entries;
  limits.max_ratio = ratio;
  limits.ratio_min_bytes = ratio_min;
  return limits;
}

class LimitTest : public ArchiveUnpackerTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LimitTest, RefusedBeforeAnythingIsWritten) {
  ASSERT_TRUE(WriteZip(Archive(), GetParam().entries, kPassword));
  EXPECT_FALSE(UnpackArchive(Archive(), kPassword, Cache(), 0, GetParam().limits));
  // The listing covers the whole scratch folder, so it also rules out an empty cache folder or a
  // temporary one left beside the archive.
  EXPECT_EQ(ListTree(tmp_.path()), std::vector<std::string>{"res.zip"});
  ASSERT_EQ(lines_.size(), 1u) << ::testing::PrintToString(lines_);
  EXPECT_TRUE(LogMentions(Archive().string()));
  EXPECT_TRUE(LogMentions("refused"));
}

// Each row breaks one limit and stays within the others. The first holds 120000 bytes against
// 100000. The second has six entries against five, as the folder entry counts too. In the third,
// 200000 zeros shrink far beyond 10 to 1 and are above the 100000 bytes from which the ratio is
// applied.
INSTANTIATE_TEST_SUITE_P(
    Limits, LimitTest,
    ::testing::Values(
        LimitCase{"total_size",
                  {{"a.bin", std::string(60000, 'a')}, {"b.bin", std::string(60000, 'b')}},
                  Limits(100000, 100, 1000, 1 << 20)},
        LimitCase{
            "entry_count",
            {{"d/", ""}, {"d/1", "1"}, {"d/2", "2"}, {"d/3", "3"}, {"d/4", "4"}, {"d/5", "5"}},
            Limits(1 << 20, 5, 1000, 1 << 20)},
        LimitCase{"inflation",
                  {{"zeros.bin", std::string(200000, '\0')}},
                  Limits(1 << 20, 100, 10, 100000)}),
    [](const auto& test_case) { return std::string(test_case.param.label); });

TEST_F(ArchiveUnpackerTest, SmallEntriesMayInflateBeyondTheRatio) {
  ASSERT_TRUE(WriteZip(Archive(), {{"zeros.bin", std::string(200000, '\0')}}, kPassword));
  // The same archive as in the inflation row, but the ratio now applies only from 300000 bytes, so
  // the 200000 zeros are let through.
  ASSERT_TRUE(UnpackArchive(Archive(), kPassword, Cache(), 0, Limits(1 << 20, 100, 10, 300000)));
  EXPECT_EQ(fs::file_size(Cache() / "zeros.bin"), 200000u);
}

// Sets the uncompressed size of every entry in the local headers and the
// central directory.
void DeclareSize(const fs::path& archive, uint32_t size) {
  std::string bytes = ReadWholeFile(archive);
  // Writes the size as four bytes, lowest first, as ZIP stores numbers: 1000 becomes e8 03 00 00.
  auto put = [&](size_t at) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((size >> (8 * i)) & 0xff);
  };
  for (size_t at = bytes.find("PK\x03\x04"); at != std::string::npos;
       at = bytes.find("PK\x03\x04", at + 4)) {
    // In a local header the uncompressed size starts 22 bytes after the beginning of the
    // signature.
    put(at + 22);
  }
  for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos;
       at = bytes.find("PK\x01\x02", at + 4)) {
    // A central directory record has two more bytes before it, so the field is at 24. Both places
    // are changed so that they agree with each other.
    put(at + 24);
  }
  // The temporary stream closes at the end of the statement, so the whole file is on disk before
  // anyone opens it.
  std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
}

class LyingHeaderTest : public ArchiveUnpackerTest,
                        public ::testing::WithParamInterface<const char*> {};

// The data goes on past what the header declares: extraction stops there.
TEST_P(LyingHeaderTest, NoMoreThanTheDeclaredSizeIsWritten) {
  std::string data(300000, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31 % 253);
  ASSERT_TRUE(WriteZip(Archive(), {{"big.bin", data}}, GetParam()));
  // The entry really holds 300000 bytes, but both headers now promise 1000.
  DeclareSize(Archive(), 1000);
  EXPECT_FALSE(Unpack());
  // Not even the first 1000 bytes may stay behind, neither in the cache folder nor in a temporary
  // one.
  EXPECT_EQ(ListTree(tmp_.path()), std::vector<std::string>{"res.zip"});
  ASSERT_EQ(lines_.size(), 1u) << ::testing::PrintToString(lines_);
  EXPECT_TRUE(LogMentions("\"big.bin\"")) << lines_[0];
}

INSTANTIATE_TEST_SUITE_P(Encryption, LyingHeaderTest, ::testing::Values("", kPassword),
                         [](const auto& test_case) {
                           return std::string(*test_case.param ? "aes" : "plain");
                         });

struct stat Inode(const fs::path& path) {
  struct stat st {};
  // lstat looks at the path itself and does not follow a symbolic link. If the path is missing,
  // the zeroed struct is returned.
  lstat(path.c_str(), &st);
  return st;
}

TEST_F(ArchiveUnpackerTest, SameArchiveAgainExtractsNothing) {
  ASSERT_TRUE(WriteZip(Archive(), {{"Resources/a.png", "A"}, {"b.mp3", "B"}}, kPassword));
  ASSERT_TRUE(Unpack());
  const struct stat before = Inode(Cache() / "Resources/a.png");
  ASSERT_TRUE(Unpack());
  const struct stat after = Inode(Cache() / "Resources/a.png");
  // The same inode number shows that the file was left in place and not written anew and swapped
  // in.
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_TRUE(LogMentions("already unpacked"));
  ExpectNothingStrayWritten();

  // The password is still checked.
  lines_.clear();
  EXPECT_FALSE(Unpack("not the password"));
  EXPECT_EQ(lines_.size(), 1u);
  // The refused password must not be repeated in the log.
  EXPECT_FALSE(LogMentions("not the password"));
}

// A host copies the archive out of its package before unpacking: the copy is
// a new file with a new time and still the same archive.
TEST_F(ArchiveUnpackerTest, AFreshCopyOfTheSameArchiveExtractsNothing) {
  ASSERT_TRUE(WriteZip(Archive(), {{"Resources/a.png", "A"}, {"b.mp3", "B"}}, kPassword));
  ASSERT_TRUE(Unpack());
  // Here the inode is that of the cache folder itself, so swapping in a freshly unpacked folder
  // would be noticed.
  const struct stat before = Inode(Cache());
  const fs::path kept = tmp_ / "kept.zip";
  // The old file is kept under another name while the copy is made, so the copy cannot be given
  // its inode number. Together with the time moved by 30 hours, only the content ties it to the
  // first archive.
  fs::rename(Archive(), kept);
  fs::copy_file(kept, Archive());
  fs::remove(kept);
  fs::last_write_time(Archive(), fs::last_write_time(Archive()) + std::chrono::hours(30));
  // Cleared so that the message checked below must come from the second Unpack.
  lines_.clear();
  ASSERT_TRUE(Unpack());
  EXPECT_EQ(Inode(Cache()).st_ino, before.st_ino);
  EXPECT_TRUE(LogMentions("already unpacked"));
}

TEST_F(ArchiveUnpackerTest, AnArchiveOfTheSameSizeWithOtherContentExtractsAgain) {
  ASSERT_TRUE(WriteZip(Archive(), {{"a.png", "AAAA"}}, kPassword));
  ASSERT_TRUE(Unpack());
  const auto time = fs::last_write_time(Archive());
  const auto size = fs::file_size(Archive());
  ASSERT_TRUE(WriteZip(Archive(), {{"a.png", "BBBB"}}, kPassword));
  // The case proves something only if the sizes match, so a difference ends the test here.
  ASSERT_EQ(fs::file_size(Archive()), size);
  // Writing the second archive changed its time, so the old one is put back afterwards. With size
  // and time equal, only the content can tell the two apart.
  fs::last_write_time(Archive(), time);
  ASSERT_TRUE(Unpack());
  EXPECT_EQ(ReadWholeFile(Cache() / "a.png"), "BBBB");
}

TEST_F(ArchiveUnpackerTest, MissingOrChangedFileUnpacksAgain) {
  ASSERT_TRUE(WriteZip(Archive(), {{"a.png", "AAAA"}, {"b.mp3", "B"}}, kPassword));
  ASSERT_TRUE(Unpack());
  // Two kinds of damage are tried in turn, a file that is gone and, further down, one that is
  // shorter than it should be. The archive stays the same both times.
  fs::remove(Cache() / "b.mp3");
  ASSERT_TRUE(Unpack());
  EXPECT_EQ(ReadWholeFile(Cache() / "b.mp3"), "B");

  std::ofstream(Cache() / "a.png", std::ios::trunc) << "A";  // cut short by a full disk
  ASSERT_TRUE(Unpack());
  EXPECT_EQ(ReadWholeFile(Cache() / "a.png"), "AAAA");
}

TEST_F(ArchiveUnpackerTest, AnotherArchiveLeavesNoFileOfTheOldOne) {
  ASSERT_TRUE(WriteZip(Archive(), {{"a.png", "old"}, {"gone/old.png", "old"}}, kPassword));
  ASSERT_TRUE(Unpack());
  ASSERT_TRUE(fs::exists(Cache() / "gone/old.png"));
  ASSERT_TRUE(WriteZip(Archive(), {{"a.png", "new"}, {"b.png", "new"}}, kPassword));
  ASSERT_TRUE(Unpack());
  // The exact list shows that old.png and its folder are gone. The unpacker's own .zk-stamp is
  // part of a finished cache folder.
  EXPECT_EQ(ListTree(Cache()), (std::vector<std::string>{".zk-stamp", "a.png", "b.png"}));
  EXPECT_EQ(ReadWholeFile(Cache() / "a.png"), "new");
  ExpectNothingStrayWritten();
}

// A process id that no process has: a child's, after it has been reaped.
pid_t GonePid() {
  pid_t child = fork();
  // _exit ends the child at once, without running the exit handlers or flushing the buffers it
  // shares with the test program.
  if (child == 0) _exit(0);
  // Until it is reaped, an ended child still holds its process id and would look alive.
  waitpid(child, nullptr, 0);
  return child;
}

TEST_F(ArchiveUnpackerTest, LeftoversOfAKilledUnpackAreRemovedAndNothingElse) {
  ASSERT_TRUE(WriteZip(Archive(), {{"Resources/a.png", "A"}}, kPassword));
  ASSERT_TRUE(Unpack());
  const std::string gone = std::to_string(GonePid());
  // The parent process gives an id that is in use and is not this test's own.
  const std::string alive = std::to_string(getppid());
  auto touch = [](const fs::path& path) { std::ofstream(path) << "x"; };
  // A killed unpack's temporaries and its unfinished fresh folder.
  touch(Cache() / "Resources" / (".zk-part-" + gone + "-12-a.png"));
  touch(Cache() / (".zk-part-" + gone + "-0-b.mp3"));
  // An unfinished folder stands beside the cache folder and carries its name, then a process id
  // and a number. The temporaries above are inside the cache folder and carry the id in the same
  // way.
  fs::create_directories(tmp_ / (".cache.zk-fresh-" + gone + "-3") / "Resources");
  touch(tmp_ / (".cache.zk-fresh-" + gone + "-3") / "Resources/a.png");
  // Names that only look alike, and a writer that still runs.
  touch(Cache() / ".zk-part-notes.txt");
  touch(Cache() / (".zk-part-" + alive + "-1-c.png"));
  fs::create_directories(tmp_ / (".cache.zk-fresh-" + alive + "-1"));
  // This name starts with another folder's name, so it must be kept whatever its process id says.
  fs::create_directories(tmp_ / ".other.zk-fresh-1-1");

  // The archive has not changed since the first Unpack, so the leftovers must go even when there
  // is nothing new to extract.
  ASSERT_TRUE(Unpack());
  EXPECT_EQ(ListTree(Cache()),
            (std::vector<std::string>{".zk-part-" + alive + "-1-c.png", ".zk-part-notes.txt",
                                      ".zk-stamp", "Resources", "Resources/a.png"}));
  EXPECT_FALSE(fs::exists(tmp_ / (".cache.zk-fresh-" + gone + "-3")));
  EXPECT_TRUE(fs::exists(tmp_ / (".cache.zk-fresh-" + alive + "-1")));
  EXPECT_TRUE(fs::exists(tmp_ / ".other.zk-fresh-1-1"));
}

}  // namespace
}  // namespace zk::host
