// Building each front screen from an empty texture cache with the generated
// pack on the search paths, beside the time that decoding the same pictures
// takes with nothing else around it. No view is installed, so textures go to
// the null render device and only the CPU work of a build is measured.
//
// Counters: build_ms and decode_ms per build, and their ratio (the aim is a
// build within 1.2 times the decode time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "LevelScreen.h"
#include "LoadingScreen.h"
#include "MainScreen.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/formats/image.h"
#include "engine/platform/file_utils.h"
#include "engine/render/texture_cache.h"
#include "host/api/host_transport.h"
#include "testSplash.h"

namespace {

using Clock = std::chrono::steady_clock;
using SceneBuilder = zk::Scene* (*)();

struct Picture {
  std::string name;
  std::vector<uint8_t> bytes;
};

// Log lines of the setup build, to refuse a pack with missing files.
std::vector<std::string>& SetupErrors() {
  static std::vector<std::string> errors;
  return errors;
}

void UsePack() {
  zk::Director::Reset();
  zk::FileUtils::Get().SetSearchPaths({std::string(ZK_ASSET_DIR) + "/"});
  zk::SetLogSink([](zk::LogLevel level, std::string_view, std::string_view line) {
    if (level == zk::LogLevel::kError) SetupErrors().emplace_back(line);
  });
}

// Frees the built scene and everything it loaded; outside the timed part.
void Clear() {
  zk::Director::Reset();
  zk::ReleasePool::Drain();
  zk::TextureCache::Get().RemoveAllTextures();
  zk::host::HostCallLog::Clear();
}

std::vector<std::string> CachedKeys() {
  return zk::TextureCache::Get().GetCachedKeys();
}

// The pictures a build of the screen loads, read into memory.
std::vector<Picture> PicturesOf(SceneBuilder build) {
  Clear();
  benchmark::DoNotOptimize(build());
  std::vector<Picture> pictures;
  for (const std::string& key : CachedKeys()) {
    if (auto bytes = zk::FileUtils::Get().ReadFile(key)) pictures.push_back({key, *bytes});
  }
  Clear();
  return pictures;
}

void BuildBesideDecode(benchmark::State& state, SceneBuilder build) {
  UsePack();
  SetupErrors().clear();
  const std::vector<Picture> pictures = PicturesOf(build);
  if (!SetupErrors().empty()) {
    state.SkipWithError(("the pack is incomplete: " + SetupErrors().front()).c_str());
    return;
  }
  if (pictures.empty()) {
    state.SkipWithError("the screen loaded no picture");
    return;
  }
  double build_s = 0;
  double decode_s = 0;
  for (auto _ : state) {
    Clear();
    const auto t0 = Clock::now();
    zk::Scene* scene = build();
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(scene);
    for (const Picture& p : pictures) {
      auto image = zk::formats::DecodeImage(p.bytes, p.name);
      benchmark::DoNotOptimize(image);
    }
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
  state.counters["pictures"] = static_cast<double>(pictures.size());
}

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
