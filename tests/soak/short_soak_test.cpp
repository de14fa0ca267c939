// Three minutes of random play at 60 frames per second on the generated pack.
#include "tests/soak/soak_fixture.h"

namespace {

class ShortSoakTest : public soak::SoakTest {};

TEST_F(ShortSoakTest, ThreeMinutesOfRandomPlayKeepEveryInvariant) {
  soak::Monkey::Options options;
  options.seed = soak::EnvNumber("ZK_SOAK_SEED", 20240611);
  options.frames = uint64_t{3} * 60 * 60;
  StartGame(options.seed);
  const soak::MonkeyResult result = Play(options);
  std::printf("seed %llu, %zu steps, %llu frames\n%s",
              static_cast<unsigned long long>(options.seed), result.steps.size(),
              static_cast<unsigned long long>(result.frames), Report(result).c_str());
  ReportFailure(result);
  EXPECT_FALSE(result.failure.has_value());
  EXPECT_GE(result.frames, options.frames);
  // The run went past the front screens' first change.
  EXPECT_GE(result.coverage.steps_per_screen.size(), 3u);
}

}  // namespace
