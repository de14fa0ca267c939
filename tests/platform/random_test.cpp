#include "engine/platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <thread>
#include <vector>

namespace zk {
namespace {

std::vector<uint32_t> Draw(size_t n) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < n; ++i) out.push_back(Random32());
  return out;
}

TEST(PlatformRandom, MatchesThePublishedPcg32Sequence) {
  // The reference pcg32-demo output for seed 42, stream 54.
  const std::array<uint32_t, 6> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                            0x83d2f293, 0xbfa4784b, 0xcbed606e};
  Pcg32 local(42, 54);
  for (uint32_t value : expected) EXPECT_EQ(local.Next(), value);

  SetRandomSeed(42, 54);
  for (uint32_t value : expected) EXPECT_EQ(Random32(), value);
}

TEST(PlatformRandom, SameSeedSameStreamOtherSeedOtherStream) {
  SetRandomSeed(7);
  const auto first = Draw(64);
  SetRandomSeed(7);
  EXPECT_EQ(Draw(64), first);
  SetRandomSeed(8);
  EXPECT_NE(Draw(64), first);
  // Without a seed the shared source starts where a default generator does.
  SetRandomSeed(Pcg32::kDefaultSeed);
  Pcg32 fresh;
  EXPECT_EQ(Random32(), fresh.Next());
}

TEST(PlatformRandom, FloatHelpersStayInsideTheirRanges) {
  SetRandomSeed(1234);
  double sum = 0;
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i) {
    const float u = Random01();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
    sum += u;
    const float r = RandomRange(4.0f, 9.0f);
    ASSERT_GE(r, 4.0f);
    ASSERT_LT(r, 9.0f);
  }
  EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
  EXPECT_EQ(RandomRange(3.0f, 3.0f), 3.0f);
  EXPECT_EQ(RandomRange(5.0f, 2.0f), 5.0f);
}

TEST(PlatformRandom, IntegersCoverBothEnds) {
  SetRandomSeed(99);
  std::map<int32_t, int> seen;
  for (int i = 0; i < 5000; ++i) {
    const int32_t v = RandomInt(-2, 2);
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 2);
    ++seen[v];
  }
  ASSERT_EQ(seen.size(), 5u);
  for (const auto& [value, count] : seen) EXPECT_GT(count, 800) << value;
  EXPECT_EQ(RandomInt(6, 6), 6);
  EXPECT_EQ(RandomInt(6, -6), 6);
  // The full range neither overflows nor loops.
  SetRandomSeed(5);
  bool negative = false;
  for (int i = 0; i < 64; ++i) negative |= RandomInt(INT32_MIN, INT32_MAX) < 0;
  EXPECT_TRUE(negative);
}

TEST(PlatformRandom, ConcurrentDrawsShareOneStream) {
  // Two threads drawing together must take each number of the seeded stream
  // exactly once: no number lost or repeated by a torn update.
  constexpr size_t kPerThread = 2000;
  SetRandomSeed(2024);
  auto expected = Draw(2 * kPerThread);
  SetRandomSeed(2024);
  std::vector<uint32_t> a, b;
  std::thread ta([&] { a = Draw(kPerThread); });
  std::thread tb([&] { b = Draw(kPerThread); });
  ta.join();
  tb.join();
  a.insert(a.end(), b.begin(), b.end());
  std::sort(a.begin(), a.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(a, expected);
}

}  // namespace
}  // namespace zk
