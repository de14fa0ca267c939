// The make-up activity on the generated pack, with no view (textures go to
// the null render device, so only CPU work is measured).
//
// Build: the whole scene from an empty texture and sprite-frame cache,
// including unsealing and inflating the four sheets; beside it, in the same
// iteration, unsealing (OpenSheetContainer) and decoding (DecodePvr,
// DecodeImage) the same files alone. Counters build_ms, decode_ms and their
// ratio (aim: within 1.2).
//
// Frame: one steady-state frame (actions, updates, drawing into a batching
// renderer on the null device) of the make-up scene, and as the reference
// the same frame of the mode-select screen. Counters frame_us, draw_calls, quads.
#include <benchmark/benchmark.h>

#include "bench/support/pack_bench.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Classes/LevelScreen.h"
#include "Classes/MakeUpView.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/formats/image.h"
#include "engine/formats/sheet_container.h"
#include "engine/platform/file_utils.h"
#include "engine/render/batch_renderer.h"
#include "engine/render/null_device.h"
#include "engine/render/render_device.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "host/api/host_transport.h"
#include "zk/build_settings.h"

namespace {

using Clock = std::chrono::steady_clock;

struct File {
  std::string name;
  std::vector<uint8_t> bytes;
  bool sheet;
};

using pack_bench::Clear;
using pack_bench::UsePack;
std::vector<std::string>& Errors() {
  return pack_bench::SetupErrors();
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Every texture file one build loads, read into memory.
std::vector<File> FilesOfOneBuild() {
  Clear();
  benchmark::DoNotOptimize(MakeUpView::createScene());
  std::vector<File> files;
  for (const std::string& key : zk::TextureCache::Get().GetCachedKeys()) {
    if (auto bytes = zk::FileUtils::Get().ReadFile(key)) {
      files.push_back({key, *bytes, EndsWith(key, ".pvr.ccz")});
    }
  }
  Clear();
  return files;
}

void DecodeAlone(const std::vector<File>& files, const zk::formats::SheetKey& key) {
  for (const File& f : files) {
    if (f.sheet) {
      auto pvr = zk::formats::OpenSheetContainer(f.bytes, key, f.name);
      if (pvr) benchmark::DoNotOptimize(zk::formats::DecodePvr(*pvr, f.name));
    } else {
      benchmark::DoNotOptimize(zk::formats::DecodeImage(f.bytes, f.name));
    }
  }
}

void BM_MakeUpBuildBesideDecode(benchmark::State& state) {
  UsePack();
  Errors().clear();
  const std::vector<File> files = FilesOfOneBuild();
  size_t sheets = 0;
  for (const File& f : files) sheets += f.sheet ? 1 : 0;
  if (!Errors().empty()) {
    state.SkipWithError(("the pack is incomplete: " + Errors().front()).c_str());
    return;
  }
  if (sheets != 4) {
    state.SkipWithError("the build did not load the four sheets");
    return;
  }
  const zk::formats::SheetKey key = {
      zk::build_settings::kSheetKey[0], zk::build_settings::kSheetKey[1],
      zk::build_settings::kSheetKey[2], zk::build_settings::kSheetKey[3]};
  double build_s = 0, decode_s = 0;
  for (auto _ : state) {
    Clear();
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(MakeUpView::createScene());
    const auto t1 = Clock::now();
    DecodeAlone(files, key);
    const auto t2 = Clock::now();
    const double built = std::chrono::duration<double>(t1 - t0).count();
    build_s += built;
    decode_s += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(built);
  }
  Clear();
  zk::SetLogSink(nullptr);
  const double n = static_cast<double>(state.iterations());
  state.counters["build_ms"] = build_s / n * 1e3;
  state.counters["decode_ms"] = decode_s / n * 1e3;
  state.counters["build_per_decode"] = decode_s > 0 ? build_s / decode_s : 0;
  state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_MakeUpBuildBesideDecode)->UseManualTime()->Unit(benchmark::kMillisecond);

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

zk::Scene* MakeUp() {
  return MakeUpView::createScene();
}
zk::Scene* ModeSelect() {
  return LevelScreen::createScene();
}

BENCHMARK_CAPTURE(SteadyFrame, MakeUpView, &MakeUp)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SteadyFrame, LevelScreen_reference, &ModeSelect)->Unit(benchmark::kMicrosecond);

}  // namespace
