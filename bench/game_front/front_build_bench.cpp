// Building each front screen from an empty texture cache with the generated
// pack on the search paths, beside reading, decoding and uploading the same
// pictures one after another on one thread, on the same device (see
// bench/support/pack_bench.h). The aim: build_per_reference 1.0 at most.
#include <benchmark/benchmark.h>

#include "LevelScreen.h"
#include "LoadingScreen.h"
#include "MainScreen.h"
#include "bench/support/pack_bench.h"
#include "testSplash.h"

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

BENCHMARK_CAPTURE(BuildBesideDecode, testSplash_Build, &Splash)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BuildBesideDecode, MainScreen_Build, &Title)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BuildBesideDecode, LevelScreen_Build, &ModeSelect)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BuildBesideDecode, LoadingScreen_Build, &Loading)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
