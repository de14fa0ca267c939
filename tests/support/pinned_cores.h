// Counting what code does when the process may run on only a few cores: the
// calling thread's affinity mask, which is what the process's own count of
// its cores reads, narrowed for one call and then restored.
#pragma once

#include <sched.h>

#include <cstddef>
#include <optional>
#include <type_traits>

namespace zk::testing {

// `read()` with the calling thread allowed only the first `cores` of the
// cores it may run on now; nothing when it may run on fewer.
template <typename Read>
std::optional<std::invoke_result_t<Read>> WithFirstCores(size_t cores, Read read) {
  cpu_set_t all;
  if (sched_getaffinity(0, sizeof all, &all) != 0) return std::nullopt;
  cpu_set_t some;
  CPU_ZERO(&some);
  size_t taken = 0;
  for (int cpu = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
    if (CPU_ISSET(cpu, &all)) CPU_SET(cpu, &some), ++taken;
  }
  if (taken < cores || sched_setaffinity(0, sizeof some, &some) != 0) return std::nullopt;
  auto result = read();
  sched_setaffinity(0, sizeof all, &all);
  return result;
}

}  // namespace zk::testing
