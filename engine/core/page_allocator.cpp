/*
 * Picks a buffer's source by its byte count and repeats that test when freeing, so Free must get
 * the same size that Allocate was given.
 */
#include "engine/core/page_allocator.h"

#include <sys/mman.h>

#include <new>

namespace zk::page_memory {

void* Allocate(size_t bytes) {
  if (bytes < kMappedMin) return ::operator new(bytes);
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

void Free(void* p, size_t bytes) noexcept {
  if (!p) return;
  if (bytes < kMappedMin) {
    ::operator delete(p);
    return;
  }
  ::munmap(p, bytes);
}

}  // namespace zk::page_memory

template class std::vector<uint8_t, zk::PageAllocator<uint8_t>>;
