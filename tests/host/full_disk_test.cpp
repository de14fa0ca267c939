// A full disk, on a real tmpfs mounted for the test (root only): an unpack,
// a picture write and a settings flush each fail with a line, and what was
// there before stays byte for byte, with no temporary left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/file_utils.h"
#include "engine/platform/settings_store.h"
#include "tests/host/archive_test_fixture.h"
#include "tests/support/platform_skip.h"

namespace zk::host {
namespace {

namespace fs = std::filesystem;
using zk::testing::ListTree;
using zk::testing::ReadWholeFile;

class FullDiskTest : public ArchiveUnpackerTest {
 protected:
  void SetUp() override {
    ArchiveUnpackerTest::SetUp();
    disk_ = tmp_ / "disk";
    fs::create_directories(disk_);
    if (geteuid() != 0) {
      ZK_SKIP_WITHOUT_PLATFORM("mounting a tmpfs needs root");
    }
    if (mount("tmpfs", disk_.c_str(), "tmpfs", 0, "size=1m") != 0) {
      ZK_SKIP_WITHOUT_PLATFORM(std::string("cannot mount a tmpfs: ") + std::strerror(errno));
    }
    // Set only after a successful mount, because TearDown also runs when SetUp skips the test.
    mounted_ = true;
  }
  void TearDown() override {
    // The unmount comes before the base class cleans up, and MNT_DETACH lets it succeed even if
    // something on the disk is still open.
    if (mounted_) umount2(disk_.c_str(), MNT_DETACH);
    ArchiveUnpackerTest::TearDown();
  }
  // Writes a filler file until the disk has no byte left.
  void Fill() {
    const int fd = open((disk_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::vector<char> block(4096, 'f');
    // Whole blocks go first for speed; the loop ends when a write fails.
    while (write(fd, block.data(), block.size()) > 0) {
    }
    // Single bytes then use up whatever room was too small for a block.
    for (char byte = 'f'; write(fd, &byte, 1) == 1;) {
    }
    close(fd);
  }
  // Every file below `dir` with its bytes.
  static std::vector<std::pair<std::string, std::string>> Contents(const fs::path& dir) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& name : ListTree(dir)) {
      // Directories have no bytes to compare, so only regular files are kept.
      if (fs::is_regular_file(dir / name)) out.emplace_back(name, ReadWholeFile(dir / name));
    }
    return out;
  }

  fs::path disk_;
  bool mounted_ = false;
};

TEST_F(FullDiskTest, UnpackFailsAndTheEarlierFilesStay) {
  ASSERT_TRUE(testing::WriteZip(Archive(), {{"a.png", std::string(40000, 'a')}, {"b/c.png", "c"}},
                                kPassword));
  const fs::path cache = disk_ / "cache";
  ASSERT_TRUE(UnpackArchive(Archive(), kPassword, cache));
  const auto before = Contents(cache);
  // The new archive needs more room than the old files, with a.png growing from 40000 to 60000
  // bytes, and adds d.png, which must not show up afterwards.
  ASSERT_TRUE(testing::WriteZip(
      Archive(), {{"a.png", std::string(60000, 'A')}, {"b/c.png", "C"}, {"d.png", "d"}},
      kPassword));
  Fill();
  // Drops lines logged by the successful steps, so the count of one covers the failure alone.
  lines_.clear();
  EXPECT_FALSE(UnpackArchive(Archive(), kPassword, cache));
  ASSERT_EQ(lines_.size(), 1u) << ::testing::PrintToString(lines_);
  EXPECT_NE(lines_[0].find("res.zip"), std::string::npos) << lines_[0];
  EXPECT_EQ(Contents(cache), before);
  for (const std::string& name : ListTree(disk_)) {
    // Anything else at the top of the disk would be a leftover of the failed unpack.
    EXPECT_TRUE(name == "filler" || name.rfind("cache", 0) == 0) << name;
    EXPECT_EQ(name.find(".zk-part-"), std::string::npos) << name;
  }
}

TEST_F(FullDiskTest, PictureWriteAndSettingsFlushFailAndTheEarlierFilesStay) {
  const std::string picture = (disk_ / "my_image.jpg").string();
  ASSERT_TRUE(FileUtils::WriteFileAtomically(picture, std::vector<uint8_t>(5000, 'p')));
  SettingsStore& store = SettingsStore::Get();
  store.SetDirectory(disk_.string());
  store.SetFloat("ScaleRatio", 0.75f);
  ASSERT_TRUE(store.Flush());
  // Taken before Fill, so the filler is not in it and must be removed before the second snapshot.
  const auto before = Contents(disk_);
  Fill();

  lines_.clear();
  EXPECT_FALSE(FileUtils::WriteFileAtomically(picture, std::vector<uint8_t>(9000, 'q')));
  store.SetFloat("ScaleRatio", 0.5f);
  // Makes the settings larger than the file they would replace.
  store.SetString("Pad", std::string(9000, 'x'));
  EXPECT_FALSE(store.Flush());
  // One line for the picture and one for the settings.
  EXPECT_EQ(lines_.size(), 2u) << ::testing::PrintToString(lines_);
  fs::remove(disk_ / "filler");
  auto after = Contents(disk_);
  EXPECT_EQ(after, before);
  // Setting the directory again makes the store read the file, so 0.75 comes from the disk and not
  // from the 0.5 set in memory.
  store.SetDirectory(disk_.string());
  EXPECT_EQ(store.GetFloat("ScaleRatio"), 0.75f);
  // The store is shared by the whole process and must not keep pointing at a disk that TearDown
  // unmounts.
  store.SetDirectory("");
}

}  // namespace
}  // namespace zk::host
