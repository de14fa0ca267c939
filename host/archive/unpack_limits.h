// How much an archive may put on the disk. The defaults are build settings
// (host/CMakeLists.txt); an archive over any of them is refused before
// anything is written.
#pragma once

#include <cstdint>

#ifndef ZK_UNPACK_MAX_TOTAL_BYTES
#define ZK_UNPACK_MAX_TOTAL_BYTES (512ull * 1024 * 1024)
#endif
#ifndef ZK_UNPACK_MAX_ENTRIES
#define ZK_UNPACK_MAX_ENTRIES 20000ull
#endif
#ifndef ZK_UNPACK_MAX_RATIO
#define ZK_UNPACK_MAX_RATIO 1000ull
#endif
#ifndef ZK_UNPACK_RATIO_MIN_BYTES
#define ZK_UNPACK_RATIO_MIN_BYTES (1024ull * 1024)
#endif

namespace zk::host {

struct UnpackLimits {
  // Sum of the sizes the entries declare.
  uint64_t max_total_bytes = ZK_UNPACK_MAX_TOTAL_BYTES;
  // Entries of every kind, folders included.
  uint64_t max_entries = ZK_UNPACK_MAX_ENTRIES;
  // An entry larger than ratio_min_bytes may declare at most max_ratio times
  // its stored size (small entries of repeated bytes legitimately go beyond).
  uint64_t max_ratio = ZK_UNPACK_MAX_RATIO;
  uint64_t ratio_min_bytes = ZK_UNPACK_RATIO_MIN_BYTES;
};

}  // namespace zk::host
