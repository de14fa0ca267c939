// The process's resident set, for tests that check memory is handed back.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdio>

namespace zk::testing {

// Bytes resident now (Linux's /proc/self/statm); 0 where it cannot be read.
inline size_t ResidentBytes() {
  long pages = 0, resident = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace zk::testing
