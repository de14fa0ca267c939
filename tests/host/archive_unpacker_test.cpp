/*
 * Runs the unpacker on real zip files built in a temp folder and judges it by three things: its
 * result, the tree it leaves in the cache and the log lines the fixture captured. Bad archives
 * come either from odd entry names or from bytes changed after writing, since a zip library would
 * not produce them itself. The failure tests mostly expect a single log line and no file left
 * over. The last group repeats the same checks with one, two and the largest number of workers,
 * where entries finish in no fixed order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/host/archive_test_fixture.h"
#include "tests/support/pinned_cores.h"

namespace zk::host {
namespace {

using zk::testing::ListTree;
using zk::testing::ReadWholeFile;
using zk::testing::ReplaceInFile;
using zk::testing::WriteZip;
using zk::testing::ZipEntry;
namespace fs = std::filesystem;

TEST_F(ArchiveUnpackerTest, GoodAesArchiveUnpacksFilesAndFolders) {
  std::string big(300000, 'x');
  // The letters repeat every 23 bytes, which does not divide a 64 KiB copy buffer (65536 % 23 is
  // 9). A buffer lost or written twice would shift the letters after it and fail the comparison.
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
  // An entry without data still has to become a file.
  EXPECT_TRUE(fs::is_regular_file(Cache() / "top.txt"));
  // No temporary names are left behind; the stamp of the archive is there.
  EXPECT_EQ(ListTree(Cache()), (std::vector<std::string>{
                                   ".zk-stamp", "Resources", "Resources/Default~ipad.png", "sounds",
                                   "sounds/deep", "sounds/deep/particle.mp3", "top.txt"}));
  // The password may not reach the log on success either.
  EXPECT_FALSE(LogMentions(kPassword));
}

TEST_F(ArchiveUnpackerTest, UnpackingAgainReplacesOldFiles) {
  ASSERT_TRUE(WriteZip(Archive(), {{"a.txt", "new"}}, kPassword));
  fs::create_directories(Cache());
  // The old text is longer than the new one on purpose: written over without truncation, the file
  // would read "new contents". The temporary stream closes at the end of the statement, so the
  // text is on disk before the unpack.
  std::ofstream(Cache() / "a.txt") << "old contents";
  ASSERT_TRUE(Unpack());
  EXPECT_EQ(ReadWholeFile(Cache() / "a.txt"), "new");
}

TEST_F(ArchiveUnpackerTest, WrongPasswordFailsWithoutLeavingFiles) {
  ASSERT_TRUE(WriteZip(Archive(), {{"a.png", "secret picture"}}, kPassword));
  EXPECT_FALSE(Unpack("not the password"));
  EXPECT_EQ(ListTree(Cache()), std::vector<std::string>{});
  EXPECT_TRUE(LogMentions(Archive().string()));
  // A rejected password may be a near miss of the real one, so it stays out of the log as well.
  EXPECT_FALSE(LogMentions("not the password"));
}

TEST_F(ArchiveUnpackerTest, MissingAndTruncatedArchivesFail) {
  // No archive has been written at this point, so this is the missing-file case.
  EXPECT_FALSE(Unpack());
  EXPECT_TRUE(LogMentions(Archive().string()));

  std::string data(20000, 'q');
  ASSERT_TRUE(WriteZip(Archive(), {{"a.bin", data}, {"b.bin", data}}, kPassword));
  // A zip keeps its central directory at the end, so cutting the file in half removes the list of
  // entries.
  fs::resize_file(Archive(), fs::file_size(Archive()) / 2);
  EXPECT_FALSE(Unpack());
}

struct HostileCase {
  const char* label;
  std::vector<ZipEntry> entries;  // beside a harmless "fine.txt"
};

class HostileEntryTest : public ArchiveUnpackerTest,
                         public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileEntryTest, RefusesArchiveAndWritesNothing) {
  // The harmless entry comes first. An unpacker that checked names one at a time while writing
  // would have created "fine.txt" before it met the hostile one.
  std::vector<ZipEntry> entries{{"fine.txt", "ok"}};
  entries.insert(entries.end(), GetParam().entries.begin(), GetParam().entries.end());
  ASSERT_TRUE(WriteZip(Archive(), entries, kPassword));
  EXPECT_FALSE(Unpack());
  EXPECT_EQ(ListTree(Cache()), std::vector<std::string>{});
  // The archive is the sole thing left in the temp folder: no cache folder was made and nothing
  // landed beside it.
  EXPECT_EQ(ListTree(tmp_.path()), std::vector<std::string>{"res.zip"});
  EXPECT_TRUE(LogMentions("refused entry"));
  EXPECT_EQ(lines_.size(), 1u);
}

// "nested_parent" goes down one folder and up two, so it ends outside although it starts inside.
// "dot" would stay inside the cache and is refused all the same. The last two cases need one path
// to be both a file and a folder, in either order.
INSTANTIATE_TEST_SUITE_P(
    Entries, HostileEntryTest,
    ::testing::Values(HostileCase{"parent", {{"../evil.txt", "x"}}},
                      HostileCase{"nested_parent", {{"a/../../evil.txt", "x"}}},
                      HostileCase{"absolute", {{"/tmp/zk-evil.txt", "x"}}},
                      HostileCase{"backslash", {{"..\\evil.txt", "x"}}},
                      HostileCase{"drive", {{"C:/evil.txt", "x"}}},
                      HostileCase{"dot", {{"./a/./b.txt", "x"}}},
                      HostileCase{"symlink", {{"link", "../../etc", true}}},
                      HostileCase{"file_then_folder", {{"a", "1"}, {"a/b.txt", "2"}}},
                      HostileCase{"folder_then_file", {{"a/b/", ""}, {"a/b", "2"}}}),
    [](const auto& test_case) { return std::string(test_case.param.label); });

TEST_F(ArchiveUnpackerTest, FileWhereFolderMustGoFails) {
  ASSERT_TRUE(WriteZip(Archive(), {{"Resources/a.png", "x"}}, kPassword));
  fs::create_directories(Cache());
  std::ofstream(Cache() / "Resources") << "a file";
  EXPECT_FALSE(Unpack());
  // The file in the way is neither replaced nor changed.
  EXPECT_EQ(ReadWholeFile(Cache() / "Resources"), "a file");
}

TEST_F(ArchiveUnpackerTest, SymlinkedFolderInCacheIsNotFollowed) {
  fs::create_directories(Cache());
  fs::create_directories(tmp_ / "outside");
  // The link is in place before the unpack. Writing "Resources/a.png" through it would put the
  // file into "outside", beyond the cache.
  fs::create_directory_symlink(tmp_ / "outside", Cache() / "Resources");
  ASSERT_TRUE(WriteZip(Archive(), {{"Resources/a.png", "x"}}, kPassword));
  EXPECT_FALSE(Unpack());
  EXPECT_EQ(ListTree(tmp_ / "outside"), std::vector<std::string>{});
}

TEST_F(ArchiveUnpackerTest, DuplicateFileNamesAreRefused) {
  // The second entry is written under a different name of equal length and renamed in the bytes
  // afterwards, so the offsets and lengths stored in the archive stay right.
  ASSERT_TRUE(WriteZip(Archive(), {{"a/b.txt", "first"}, {"a/b.tx_", "second"}}, kPassword));
  // Local header and central directory both name the second entry.
  ASSERT_EQ(ReplaceInFile(Archive(), "a/b.tx_", "a/b.txt"), 2);
  // libzip itself refuses such an archive when opening; either way one line.
  EXPECT_FALSE(Unpack());
  EXPECT_EQ(lines_.size(), 1u) << ::testing::PrintToString(lines_);
  EXPECT_TRUE(LogMentions(Archive().string()));
  EXPECT_EQ(ListTree(Cache()), std::vector<std::string>{});
}

// Field patches of an entry's local header and central directory record,
// at their offsets after each signature.
struct HeaderPatch {
  const char* label;
  size_t local_offset;
  size_t central_offset;
  uint16_t value;
};

// Writes the value at the given distance from the start of every local and central signature found
// in the file, then saves the bytes with their size unchanged. It searches raw bytes, so it suits
// small archives whose data does not contain a signature.
void PatchHeaders(const fs::path& archive, const HeaderPatch& patch) {
  std::string bytes = ReadWholeFile(archive);
  auto put = [&](size_t at) {
    // Zip fields are little-endian: 0x0041 is stored as 0x41, then 0x00.
    bytes[at] = static_cast<char>(patch.value & 0xff);
    bytes[at + 1] = static_cast<char>(patch.value >> 8);
  };
  for (size_t at = bytes.find("PK\x03\x04"); at != std::string::npos;
       at = bytes.find("PK\x03\x04", at + 4)) {
    put(at + patch.local_offset);
  }
  for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos;
       at = bytes.find("PK\x01\x02", at + 4)) {
    put(at + patch.central_offset);
  }
  std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
}

class UnsupportedMethodTest : public ArchiveUnpackerTest,
                              public ::testing::WithParamInterface<HeaderPatch> {};

// Found by fuzzing: libzip leaked the entry reader of such an entry, which
// the sanitizer build reports.
TEST_P(UnsupportedMethodTest, RefusedBeforeAnythingIsWritten) {
  // The empty password writes an unencrypted entry, so the patched field is the one unusual thing
  // about it.
  ASSERT_TRUE(WriteZip(Archive(), {{"Resources/a.txt", "plain text plain text"}}, ""));
  PatchHeaders(Archive(), GetParam());
  EXPECT_FALSE(Unpack());
  EXPECT_EQ(ListTree(Cache()), std::vector<std::string>{});
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_TRUE(LogMentions("unsupported")) << lines_[0];
}

// The flags field lies at byte 6 of a local header and byte 8 of a central record, and the
// compression method two bytes further in both. 0x0041 sets bit 0, encrypted, and bit 6, strong
// encryption.
INSTANTIATE_TEST_SUITE_P(Methods, UnsupportedMethodTest,
                         ::testing::Values(HeaderPatch{"strong_encryption_flag", 6, 8, 0x0041},
                                           HeaderPatch{"unknown_compression", 8, 10, 97}),
                         [](const auto& test_case) { return std::string(test_case.param.label); });

// Picture-like contents that deflate only a little, different per entry.
std::string Contents(size_t seed, size_t size) {
  std::string data(size, '\0');
  // The same seed yields the same bytes, so a test can rebuild the expected contents. Unsigned
  // arithmetic wraps by definition, and the added 1 keeps seed 0 from starting at zero.
  uint32_t state = static_cast<uint32_t>(seed) * 2654435761u + 1;
  for (char& c : data) {
    state = state * 1664525u + 1013904223u;
    // Takes the top byte because the low bits of such a generator repeat after a few steps.
    c = static_cast<char>(state >> 24);
  }
  return data;
}

// Many small entries in a few folders and some large ones, as the resource
// archive has them.
std::vector<ZipEntry> ManyEntries() {
  std::vector<ZipEntry> entries{{"Resources/", ""}};
  // Sizes grow from 100 to 2167 bytes and i % 4 picks the folder, so t5.png goes to "thumbs/1".
  // Neighbouring entries need different folders, which makes parallel workers create them at the
  // same time.
  for (size_t i = 0; i < 40; ++i) {
    entries.push_back(
        {"Resources/thumbs/" + std::to_string(i % 4) + "/t" + std::to_string(i) + ".png",
         Contents(i, 100 + i * 53)});
  }
  for (size_t i = 0; i < 3; ++i) {
    // Seeds from 100 up keep these contents apart from the small files' seeds 0 to 39.
    entries.push_back({"Resources/big/b" + std::to_string(i) + ".png", Contents(100 + i, 150000)});
  }
  entries.push_back({"empty.txt", ""});
  return entries;
}

// Pinned to a few cores of a larger machine (taskset, a phone's background
// cpuset), the unpacker starts one worker per core it may use.
TEST(DefaultUnpackWorkersTest, OnePerCoreTheProcessMayRunOn) {
  for (size_t cores : {size_t{1}, size_t{2}, size_t{3}}) {
    const std::optional<unsigned> workers =
        zk::testing::WithFirstCores(cores, [] { return DefaultUnpackWorkers(); });
    // No value means there is no result for that many cores, so the loop ends without failing the
    // test.
    if (!workers) break;
    EXPECT_EQ(*workers, static_cast<unsigned>(cores)) << cores << " cores";
  }
  EXPECT_LE(DefaultUnpackWorkers(), kMaxUnpackWorkers);
}

class WorkerCountTest : public ArchiveUnpackerTest,
                        public ::testing::WithParamInterface<unsigned> {};

TEST_P(WorkerCountTest, EveryEntryArrivesWhole) {
  const std::vector<ZipEntry> entries = ManyEntries();
  ASSERT_TRUE(WriteZip(Archive(), entries, kPassword));
  ASSERT_TRUE(Unpack(kPassword, GetParam()));
  size_t files = 0;
  for (const ZipEntry& e : entries) {
    // Folder entries have no contents to compare; their folders are part of the count below.
    if (e.name.back() == '/') continue;
    ++files;
    EXPECT_EQ(ReadWholeFile(Cache() / e.name), e.data) << e.name;
  }
  // Only the entries and their folders: "Resources", "thumbs", 4 folders in
  // it, "big"; and the stamp.
  EXPECT_EQ(ListTree(Cache()).size(), files + 7 + 1);
  ExpectNothingStrayWritten();
  EXPECT_TRUE(lines_.empty());
}

TEST_P(WorkerCountTest, WrongPasswordLogsOneLineAndWritesNoFile) {
  ASSERT_TRUE(WriteZip(Archive(), ManyEntries(), kPassword));
  EXPECT_FALSE(Unpack("not the password", GetParam()));
  // Folders may stay behind here, files may not.
  for (const std::string& name : ListTree(Cache())) {
    EXPECT_TRUE(fs::is_directory(Cache() / name)) << name;
  }
  ExpectNothingStrayWritten();
  // Several workers can hit the wrong password at once, yet a single line may be logged.
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_TRUE(LogMentions(Archive().string()));
  EXPECT_FALSE(LogMentions("not the password"));
}

TEST_P(WorkerCountTest, DamagedEntryFailsTheWholeArchive) {
  // The first entry is big and barely compressible, so a byte well inside the
  // archive belongs to its encrypted data.
  std::vector<ZipEntry> entries{{"big.bin", Contents(7, 120000)}};
  for (size_t i = 0; i < 30; ++i) entries.push_back({"s" + std::to_string(i), Contents(i, 500)});
  ASSERT_TRUE(WriteZip(Archive(), entries, kPassword));
  {
    std::fstream archive(Archive(), std::ios::binary | std::ios::in | std::ios::out);
    archive.seekg(60000);
    const char original = static_cast<char>(archive.get());
    // The read moved the position on by one, so it is set back to change the same byte. A file
    // stream also needs a seek between reading and writing.
    archive.seekp(60000);
    // Flipping one bit guarantees a different byte, whatever the original was. The stream closes
    // at the end of this block, so the change is on disk before the unpack.
    archive.put(static_cast<char>(original ^ 0x40));
  }
  EXPECT_FALSE(Unpack(kPassword, GetParam()));
  ASSERT_EQ(lines_.size(), 1u);
  // The line has to name the damaged entry, not one of the 30 intact ones that other workers may
  // be handling.
  EXPECT_TRUE(LogMentions("\"big.bin\""));
  EXPECT_FALSE(fs::exists(Cache() / "big.bin"));
  ExpectNothingStrayWritten();
}

INSTANTIATE_TEST_SUITE_P(Workers, WorkerCountTest, ::testing::Values(1u, 2u, kMaxUnpackWorkers),
                         [](const auto& test_case) {
                           return "max_" + std::to_string(test_case.param);
                         });

}  // namespace
}  // namespace zk::host
