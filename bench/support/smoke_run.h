// A smoke run (ZK_BENCH_SMOKE=1, as the suite's bench_smoke tests set) runs
// every benchmark once and briefly: the lengths and repetitions that make a
// figure trustworthy only make a check that the benchmark still runs slow.
#pragma once

#include <cstdlib>

namespace zk::bench {

inline bool SmokeRun() {
  const char* value = std::getenv("ZK_BENCH_SMOKE");
  return value != nullptr && value[0] == '1';
}

// The benchmark's own minimum time, or next to none in a smoke run.
inline double MinTime(double seconds) {
  return SmokeRun() ? 0.001 : seconds;
}

// Its own repetitions or iterations, or one in a smoke run.
inline int Times(int count) {
  return SmokeRun() ? 1 : count;
}

}  // namespace zk::bench
