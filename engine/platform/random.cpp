#include "engine/platform/random.h"

#include <cmath>
#include <mutex>

namespace zk {
namespace {

struct SharedSource {
  std::mutex mutex;
  Pcg32 generator;
};

SharedSource& Source() {
  static SharedSource source;
  return source;
}

}  // namespace

void SetRandomSeed(uint64_t seed, uint64_t stream) {
  SharedSource& s = Source();
  std::lock_guard lock(s.mutex);
  s.generator.Seed(seed, stream);
}

uint32_t Random32() {
  SharedSource& s = Source();
  std::lock_guard lock(s.mutex);
  return s.generator.Next();
}

float Random01() {
  return static_cast<float>(Random32() >> 8u) * 0x1p-24f;
}

float RandomRange(float lo, float hi) {
  if (!(hi > lo)) return lo;
  const float value = lo + (hi - lo) * Random01();
  // Rounding of the product can land on hi for wide ranges; keep it half-open.
  return value < hi ? value : std::nextafter(hi, lo);
}

int32_t RandomInt(int32_t lo, int32_t hi) {
  if (hi <= lo) return lo;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1u;
  if (span > UINT32_MAX) return static_cast<int32_t>(Random32());
  // Rejection keeps every value equally likely: drop the top partial block.
  const auto range = static_cast<uint32_t>(span);
  const uint32_t limit = UINT32_MAX - (UINT32_MAX % range + 1u) % range;
  uint32_t n = Random32();
  while (n > limit) n = Random32();
  return static_cast<int32_t>(static_cast<int64_t>(lo) + (n % range));
}

}  // namespace zk
