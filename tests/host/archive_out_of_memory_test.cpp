// An unpack worker that runs out of memory: the allocation failure is a
// failed entry (one log line, the unpack fails and leaves nothing), never
// an exception escaping a thread. Its own program: it replaces the global
// allocator so that one worker's copy buffer can be refused.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/archive_test_fixture.h"

namespace {

// Armed by a test thread: the next request of kRefusedSize bytes made on any
// other thread (an unpack worker's copy buffer) is refused, once.
constexpr size_t kRefusedSize = size_t{64} * 1024;
std::atomic<bool> g_armed{false};
std::atomic<std::thread::id> g_arming_thread{};

void* Allocate(size_t size) {
  if (size == kRefusedSize && g_armed.load() &&
      std::this_thread::get_id() != g_arming_thread.load() && g_armed.exchange(false)) {
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t size) {
  return Allocate(size);
}
void* operator new[](size_t size) {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}

namespace zk::host {
namespace {

using zk::testing::ListTree;
using zk::testing::WriteZip;

TEST_F(ArchiveUnpackerTest, AWorkerOutOfMemoryFailsTheUnpackCleanly) {
  std::vector<zk::testing::ZipEntry> entries;
  entries.reserve(8);
  for (int i = 0; i < 8; ++i) {
    entries.push_back({"file" + std::to_string(i) + ".png", std::string(100000, 'a' + i)});
  }
  ASSERT_TRUE(WriteZip(Archive(), entries, kPassword));
  g_arming_thread = std::this_thread::get_id();
  g_armed = true;
  const bool unpacked = Unpack(kPassword, 4);
  const bool refused = !g_armed.exchange(false);
  ASSERT_TRUE(refused) << "no worker asked for a copy buffer";
  EXPECT_FALSE(unpacked);
  ASSERT_EQ(lines_.size(), 1u) << ::testing::PrintToString(lines_);
  EXPECT_NE(lines_[0].find(Archive().string()), std::string::npos) << lines_[0];
  EXPECT_NE(lines_[0].find("out of memory"), std::string::npos) << lines_[0];
  EXPECT_EQ(ListTree(Cache()), std::vector<std::string>{});
  ExpectNothingStrayWritten();

  // Memory back, the same archive unpacks.
  EXPECT_TRUE(Unpack(kPassword, 4));
  EXPECT_EQ(ListTree(Cache()).size(), entries.size() + 1);  // and the stamp
}

}  // namespace
}  // namespace zk::host
