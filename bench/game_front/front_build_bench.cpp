// Building each front screen from an empty texture cache with the generated
// pack on the search paths, beside the time that decoding the same pictures
// takes with nothing else around it. No view is installed, so textures go to
// the null render device and only the CPU work of a build is measured.
//
// Counters: build_ms and decode_ms per build, and their ratio (the aim is a
// build within 1.2 times the decode time).
#include <benchmark/benchmark.h>

#include "Classes/LevelScreen.h"
#include "Classes/LoadingScreen.h"
#include "Classes/MainScreen.h"
#include "Classes/testSplash.h"
#include "bench/support/pack_bench.h"

namespace {

using pack_bench::BuildBesideDecode;

zk::Scene* Splash() {
  return testSplash::createScene();
}
zk::Scene* Title() {
  return MainScreen::createScene();
}
zk::Scene* ModeSelect() {
  return LevelScreen::createScene();
}
zk::Scene* Loading() {
  return LoadingScreen::createScene();
}

BENCHMARK_CAPTURE(BuildBesideDecode, testSplash_NullDevice, &Splash)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BuildBesideDecode, MainScreen_NullDevice, &Title)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BuildBesideDecode, LevelScreen_NullDevice, &ModeSelect)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BuildBesideDecode, LoadingScreen_NullDevice, &Loading)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
