// Seeded kill -9 trials: a child unpacks the archive, writes a picture file
// or flushes the settings in a loop, and is killed at a random moment. What
// the next start finds is whole: the unpack completes with every file as the
// archive holds it and no temporary left, the picture is one of the written
// versions, the settings read back as the values of one flush.
//
// A few trials run in the suite; scripts/kill-campaign runs many
// (ZK_KILL_TRIALS trials of each kind, from seed ZK_KILL_SEED).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/file_utils.h"
#include "engine/platform/settings_store.h"
#include "tests/host/archive_test_fixture.h"

namespace zk::host {
namespace {

namespace fs = std::filesystem;
using zk::testing::ListTree;
using zk::testing::ReadWholeFile;
using zk::testing::ZipEntry;

unsigned EnvNumber(const char* name, unsigned fallback) {
  const char* value = std::getenv(name);
  return value ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : fallback;
}

const unsigned kTrials = EnvNumber("ZK_KILL_TRIALS", 4);
const unsigned kSeed = EnvNumber("ZK_KILL_SEED", 1);

// Runs `work` in a child, kills it after a delay drawn from `random` (up to
// `max_delay`), and reaps it.
template <typename Work>
void KillDuring(Work work, std::mt19937& random, std::chrono::microseconds max_delay) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    work();
    _exit(0);
  }
  std::uniform_int_distribution<long> delay(0, max_delay.count());
  std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
}

std::vector<ZipEntry> Entries() {
  std::vector<ZipEntry> entries;
  for (int i = 0; i < 24; ++i) {
    std::string data(size_t{64} * 1024 + static_cast<size_t>(i) * 977, '\0');
    for (size_t k = 0; k < data.size(); ++k)
      data[k] = static_cast<char>((k * 31 + static_cast<size_t>(i) * 7) % 251);
    entries.push_back({"Resources/part_" + std::to_string(i) + ".png", data});
  }
  return entries;
}

TEST_F(ArchiveUnpackerTest, KilledUnpacksLeaveTheNextStartWhole) {
  const std::vector<ZipEntry> entries = Entries();
  ASSERT_TRUE(testing::WriteZip(Archive(), entries, kPassword));
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(Unpack());
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  std::mt19937 random(kSeed);
  for (unsigned trial = 0; trial < kTrials; ++trial) {
    fs::remove_all(Cache());
    KillDuring([&] { Unpack(kPassword, 1); }, random, whole);
    ASSERT_TRUE(Unpack()) << "trial " << trial << ": " << ::testing::PrintToString(lines_);
    for (const ZipEntry& e : entries) {
      ASSERT_EQ(ReadWholeFile(Cache() / e.name), e.data) << "trial " << trial << ": " << e.name;
    }
    for (const std::string& name : ListTree(tmp_.path())) {
      EXPECT_TRUE(name == "res.zip" || name.rfind("cache", 0) == 0)
          << "trial " << trial << ": " << name;
      EXPECT_EQ(name.find(".zk-part-"), std::string::npos) << "trial " << trial << ": " << name;
    }
  }
}

TEST_F(ArchiveUnpackerTest, KilledPictureWritesLeaveOneWholeVersion) {
  const std::string path = (tmp_ / "my_image.jpg").string();
  const std::vector<uint8_t> versions[2] = {std::vector<uint8_t>(3 << 20, 'a'),
                                            std::vector<uint8_t>(2 << 20, 'b')};
  std::mt19937 random(kSeed + 1);
  for (unsigned trial = 0; trial < kTrials; ++trial) {
    KillDuring(
        [&] {
          for (int i = 0;; ++i) FileUtils::WriteFileAtomically(path, versions[i % 2]);
        },
        random, std::chrono::milliseconds(40));
    if (fs::exists(path)) {
      const std::string text = ReadWholeFile(path);
      const std::vector<uint8_t> bytes(text.begin(), text.end());
      EXPECT_TRUE(bytes == versions[0] || bytes == versions[1]) << "trial " << trial;
    }
    FileUtils::RemoveLeftoverTemporaries(path);
    for (const std::string& name : ListTree(tmp_.path())) {
      EXPECT_TRUE(name == "my_image.jpg") << "trial " << trial << ": " << name;
    }
  }
}

TEST_F(ArchiveUnpackerTest, KilledSettingsFlushesLeaveTheValuesOfOneFlush) {
  const std::string dir = (tmp_ / "data").string();
  fs::create_directories(dir);
  SettingsStore& store = SettingsStore::Get();
  std::mt19937 random(kSeed + 2);
  for (unsigned trial = 0; trial < kTrials; ++trial) {
    KillDuring(
        [&] {
          store.SetDirectory(dir);
          for (int i = 1;; ++i) {
            store.SetInt("Count", i);
            store.SetInt("Twice", 2 * i);
            store.Flush();
          }
        },
        random, std::chrono::milliseconds(40));
    store.SetDirectory(dir);  // what the next start reads
    const int count = store.GetInt("Count", 0);
    EXPECT_EQ(store.GetInt("Twice", 0), 2 * count) << "trial " << trial;
    EXPECT_FALSE(fs::exists(dir + "/" + SettingsStore::kFileName + ".corrupt"))
        << "trial " << trial;
    for (const auto& entry : fs::directory_iterator(dir)) {
      EXPECT_EQ(entry.path().filename(), SettingsStore::kFileName) << "trial " << trial;
    }
  }
  store.SetDirectory("");
}

}  // namespace
}  // namespace zk::host
