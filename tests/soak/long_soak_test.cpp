// An hour of game time of random play (label "long", outside the presets).
#include "tests/soak/soak_fixture.h"

namespace {

class LongSoakTest : public soak::SoakTest {};

TEST_F(LongSoakTest, AnHourOfRandomPlayKeepsEveryInvariant) {
  soak::Monkey::Options options;
  // EnvNumber falls back to the default when the variable is unset, empty or followed by anything
  // but digits.
  options.seed = soak::EnvNumber("ZK_SOAK_SEED", 7919);
  // 60 minutes of 60 seconds at 60 frames make 216,000 frames.
  options.frames = soak::EnvNumber("ZK_SOAK_FRAMES", uint64_t{60} * 60 * 60);
  StartGame(options.seed);
  const soak::MonkeyResult result = Play(options);
  std::printf("seed %llu, %zu steps, %llu frames\n%s",
              static_cast<unsigned long long>(options.seed), result.steps.size(),
              static_cast<unsigned long long>(result.frames), Report(result).c_str());
  // Written before the expectations, so that a failed run leaves its replay script behind.
  ReportFailure(result);
  EXPECT_FALSE(result.failure.has_value());
  EXPECT_GE(result.frames, options.frames);
}

}  // namespace
