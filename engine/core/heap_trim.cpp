#include "engine/core/heap_trim.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zk {

void ReturnFreedHeapMemory() {
#if defined(__GLIBC__)
  // Every arena, and the free pages inside them as well as at their tops.
  malloc_trim(0);
#endif
  // Other C libraries (Android's bionic) return freed pages on their own.
}

}  // namespace zk
