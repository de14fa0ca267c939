// Large buffers taken straight from the system's pages and handed straight
// back when freed. Pictures are decoded on worker threads: through malloc,
// glibc serves them from each worker's own arena once one large block has
// been freed (its mmap threshold then rises to that block's size), and that
// memory stays resident after the screen that used it is gone; malloc_trim
// does not shrink the top of a worker's arena. Mapped here, a freed picture
// is unmapped at once, whichever thread made or frees it. Small buffers still
// come from operator new, where mapping a page each would waste memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zk {

namespace page_memory {
// Buffers of at least this many bytes are mapped; smaller ones come from
// operator new (glibc's own first mmap threshold).
inline constexpr size_t kMappedMin = size_t{128} << 10;
// Throws std::bad_alloc when the system refuses.
void* Allocate(size_t bytes);
void Free(void* p, size_t bytes) noexcept;
}  // namespace page_memory

template <class T>
struct PageAllocator {
  using value_type = T;
  PageAllocator() = default;
  template <class U>
  constexpr PageAllocator(const PageAllocator<U>& /*other*/) noexcept {}

  T* allocate(size_t n) { return static_cast<T*>(page_memory::Allocate(n * sizeof(T))); }
  void deallocate(T* p, size_t n) noexcept { page_memory::Free(p, n * sizeof(T)); }

  template <class U>
  bool operator==(const PageAllocator<U>& /*other*/) const noexcept {
    return true;
  }
};

// Bytes of a picture or of a file on its way to becoming one.
using PageBytes = std::vector<uint8_t, PageAllocator<uint8_t>>;

}  // namespace zk

// Made once, optimised, in page_allocator.cpp: the standard library fills and
// frees a vector with its own allocator byte by byte where it is not
// optimised, which made the unoptimised test builds crawl over big pictures.
extern template class std::vector<uint8_t, zk::PageAllocator<uint8_t>>;
