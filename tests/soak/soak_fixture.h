// The game on the generated pack, started the way the runner starts it with
// --seed, and one monkey run with its report.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Classes/HostNatives.h"
#include "engine/platform/random.h"
#include "tests/game_e2e/pack_fixture.h"
#include "tests/soak/soak_monkey.h"

namespace soak {

inline uint64_t EnvNumber(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text, &end, 10);
  return *end ? fallback : v;
}

class SoakTest : public game_e2e::PackTest {
 protected:
  // Seeded platform random source, launch, the host's unpack report, then the
  // replay script's opening lines: the title screen and one frame.
  void StartGame(uint64_t seed) {
    zk::SetRandomSeed(seed);
    Launch();
    ASSERT_TRUE(driver_.StepUntil([this] { return !host_.CallsOf("unzipResources").empty(); }, 5));
    HostNatives::UnzipFinished(true);
    std::string error;
    ASSERT_TRUE(PlayScript(driver_, ReplayScript({}, seed), &error)) << error;
  }
  // Everything back to process start, for a second run in one test.
  void Restart() {
    TearDown();
    SetUp();
  }
  MonkeyResult Play(Monkey::Options options) {
    Monkey monkey(driver_, std::move(options));
    return monkey.Run();
  }
  std::string Report(const MonkeyResult& result) const {
    return CoverageReport(result.coverage, AudioCalls(), host_.Methods());
  }
  // On a failure: the description on stdout and the script beside the build.
  static void ReportFailure(const MonkeyResult& result) {
    if (!result.failure) return;
    const std::string file = "soak_failure_seed_" + std::to_string(result.failure->seed) + ".zks";
    std::ofstream(file) << result.failure->script;
    std::printf("%s(script also written to %s)\n", result.failure->Describe().c_str(),
                file.c_str());
  }
};

}  // namespace soak
