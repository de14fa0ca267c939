// The make-up activity on the generated pack.
//
// Build: the whole scene from an empty texture and sprite-frame cache,
// including unsealing and inflating the four sheets, beside reading,
// unsealing (OpenSheetContainer), decoding (DecodePvr, DecodeImage) and
// uploading the same files one after another on one thread, on the same
// device (see bench/support/pack_bench.h). Aim: build_per_reference 0.6 at most.
//
// Frame: one steady-state frame (actions, updates, drawing into a batching
// renderer on the null device) of the make-up scene, and as the reference
// the same frame of the mode-select screen. Counters frame_us, draw_calls, quads.
#include <benchmark/benchmark.h>

#include "bench/support/pack_bench.h"
#include "bench/support/smoke_run.h"
#if ZK_BENCH_GL
#include "bench/support/trimmed_frame_bench.h"
#endif

#include <memory>
#include <string>

#include "Classes/LevelScreen.h"
#include "Classes/MakeUpView.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/formats/sheet_container.h"
#include "engine/render/batch_renderer.h"
#include "engine/render/null_device.h"
#include "engine/render/render_device.h"
#include "zk/build_settings.h"

namespace {

using pack_bench::Clear;
using pack_bench::UsePack;

zk::Scene* MakeUp() {
  return MakeUpView::createScene();
}
zk::Scene* ModeSelect() {
  return LevelScreen::createScene();
}

void BM_MakeUpBuildBesideDecode(benchmark::State& state) {
  const zk::formats::SheetKey key = {
      zk::build_settings::kSheetKey[0], zk::build_settings::kSheetKey[1],
      zk::build_settings::kSheetKey[2], zk::build_settings::kSheetKey[3]};
  pack_bench::BuildBesideDecode(state, &MakeUp, &key);
}
BENCHMARK(BM_MakeUpBuildBesideDecode)
    ->Name("MakeUpView_Build")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void SteadyFrame(benchmark::State& state, zk::Scene* (*build)()) {
  UsePack();
  Clear();
  // Textures and programs are made on the current device; the batching
  // renderer must draw on that same device to count its draw calls.
  auto device = std::make_shared<zk::NullDevice>();
  zk::SetCurrentDevice(device);
  zk::Scene* scene = build();
  if (!scene) {
    state.SkipWithError("the scene could not be built");
    return;
  }
  zk::Director& director = zk::Director::Get();
  director.RunWithScene(scene);
  zk::BatchRenderer renderer(device, director.GetWinSize());
  // Past the start-up animations (list scroll, button growth).
  for (int i = 0; i < 120; ++i) director.MainLoop(1.0f / 60);
  uint32_t draws = 0, quads = 0;
  for (auto _ : state) {
    director.MainLoop(1.0f / 60);
    renderer.BeginFrame();
    director.DrawScene(renderer);
    renderer.EndFrame();
    draws = renderer.DrawCalls();
    quads = renderer.QuadsDrawn();
  }
  state.counters["draw_calls"] = draws;
  state.counters["quads"] = quads;
  Clear();
  zk::SetCurrentDevice(nullptr);
  zk::SetLogSink(nullptr);
}

BENCHMARK_CAPTURE(SteadyFrame, MakeUpView, &MakeUp)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SteadyFrame, LevelScreen_reference, &ModeSelect)->Unit(benchmark::kMicrosecond);

#if ZK_BENCH_GL
// Drawing only the visible part of each picture beside drawing them whole
// (bench/support/trimmed_frame_bench.h).
void MakeUpTrimmedBesideWholeQuads(benchmark::State& state) {
  trimmed_frame_bench::TrimmedBesideWholeQuads(state, &MakeUp);
}
BENCHMARK(MakeUpTrimmedBesideWholeQuads)
    ->Name("MakeUpView_Frame_Gles2_TrimmedBesideWholeQuads")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(zk::bench::MinTime(1))
    ->Repetitions(zk::bench::Times(5));
#endif

}  // namespace
