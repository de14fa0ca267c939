// The platform's random source: PCG32 (O'Neill, XSH-RR 64/32), so a seed
// gives the same stream on every machine and every run.
#pragma once

#include <cstdint>

namespace zk {

class Pcg32 {
 public:
  // The reference implementation's default state and stream.
  static constexpr uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;
  static constexpr uint64_t kDefaultStream = 0xda3e39cb94b95bdbULL;

  Pcg32() { Seed(kDefaultSeed, kDefaultStream); }
  Pcg32(uint64_t seed, uint64_t stream) { Seed(seed, stream); }

  // Same seeding as pcg32_srandom_r: one stream per odd increment.
  void Seed(uint64_t seed, uint64_t stream) {
    state_ = 0;
    increment_ = (stream << 1u) | 1u;
    Next();
    state_ += seed;
    Next();
  }

  uint32_t Next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }

 private:
  uint64_t state_ = 0;
  uint64_t increment_ = 0;
};

// The process-wide source. Until SetRandomSeed is called it starts from
// Pcg32's default seed, so unseeded runs repeat too.
void SetRandomSeed(uint64_t seed, uint64_t stream = Pcg32::kDefaultStream);
// A uniform unsigned 32-bit number.
uint32_t Random32();
// Uniform in [0, 1): the top 24 bits, so the result is never rounded up to 1.
float Random01();
// Uniform in [lo, hi) for lo < hi; lo when hi <= lo.
float RandomRange(float lo, float hi);
// Uniform integer in [lo, hi], both ends included, without modulo bias.
int32_t RandomInt(int32_t lo, int32_t hi);

}  // namespace zk
