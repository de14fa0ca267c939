// Large buffers come from pages of their own and go back to the system when
// freed, whichever thread made them; small ones stay on the heap.
#include "engine/core/page_allocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/heap_trim.h"
#include "tests/support/resident_memory.h"

namespace zk {
namespace {

using testing::ResidentBytes;

constexpr size_t kMiB = size_t{1} << 20;

// The fault this type mends: after one large block is freed, glibc serves
// picture-sized blocks a worker thread asks for from that thread's arena,
// and freeing them there leaves them resident even after a trim.
TEST(PageAllocatorTest, BufferFreedOnAWorkerLeavesNothingResident) {
  {
    std::vector<uint8_t> large(40 * kMiB, 1);  // raises glibc's mmap threshold when freed
    ASSERT_EQ(large[large.size() - 1], 1);
  }
  ReturnFreedHeapMemory();
  const size_t before = ResidentBytes();
  ASSERT_GT(before, 0u) << "no /proc/self/statm";
  for (int visit = 0; visit < 4; ++visit) {
    std::thread([] {
      PageAllocator<uint8_t> pages;
      uint8_t* picture = pages.allocate(24 * kMiB);
      std::memset(picture, 7, 24 * kMiB);  // every page resident
      pages.deallocate(picture, 24 * kMiB);
    }).join();
  }
  ReturnFreedHeapMemory();
  // Four pictures of 24 MiB were made and freed; a few MiB of slack covers
  // the threads' own stacks and bookkeeping.
  EXPECT_LT(ResidentBytes(), before + 8 * kMiB);
}

// A buffer growing from the heap into pages and shrinking back keeps its
// bytes (and, under AddressSanitizer, frees each block the way it was made).
TEST(PageAllocatorTest, GrowingAcrossTheThresholdKeepsTheBytes) {
  PageBytes bytes;
  for (size_t i = 0; i < page_memory::kMappedMin * 3; ++i) bytes.push_back(static_cast<uint8_t>(i));
  bytes.resize(100);
  bytes.shrink_to_fit();
  ASSERT_EQ(bytes.size(), 100u);
  for (size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], static_cast<uint8_t>(i)) << i;
}

}  // namespace
}  // namespace zk
