// Shared ground of the game benchmarks on the generated pack (ZK_ASSET_DIR):
// the pack on the search paths, a clean slate between builds, and "build
// beside decode": a screen's build from an empty texture cache timed beside
// decoding the pictures that build loads with formats::DecodeImage alone.
// No view is installed, so textures go to the null render device and only
// the CPU work is measured.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/formats/image.h"
#include "engine/platform/file_utils.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "host/api/host_transport.h"

namespace pack_bench {

using Clock = std::chrono::steady_clock;
using SceneBuilder = zk::Scene* (*)();

struct Picture {
  std::string name;
  std::vector<uint8_t> bytes;
};

// Error lines logged while the pack is in use: a pack with missing files is refused.
inline std::vector<std::string>& SetupErrors() {
  static std::vector<std::string> errors;
  return errors;
}

inline void UsePack() {
  zk::Director::Reset();
  zk::FileUtils::Get().SetSearchPaths({std::string(ZK_ASSET_DIR) + "/"});
  zk::SetLogSink([](zk::LogLevel level, std::string_view, std::string_view line) {
    if (level == zk::LogLevel::kError) SetupErrors().emplace_back(line);
  });
}

// Frees the built scene and everything it loaded; outside the timed part.
inline void Clear() {
  zk::Director::Reset();
  zk::ReleasePool::Drain();
  zk::SpriteFrameCache::Get().RemoveSpriteFrames();
  zk::TextureCache::Get().RemoveAllTextures();
  zk::host::HostCallLog::Clear();
}

inline void Finish() {
  Clear();
  zk::SetLogSink(nullptr);
}

// The pictures one build loads, read into memory.
inline std::vector<Picture> PicturesOf(SceneBuilder build) {
  Clear();
  benchmark::DoNotOptimize(build());
  std::vector<Picture> pictures;
  for (const std::string& key : zk::TextureCache::Get().GetCachedKeys()) {
    if (auto bytes = zk::FileUtils::Get().ReadFile(key)) pictures.push_back({key, *bytes});
  }
  Clear();
  return pictures;
}

// Counters build_ms, decode_ms, build_per_decode (the aim: 1.2 at most) and pictures.
inline void BuildBesideDecode(benchmark::State& state, SceneBuilder build) {
  UsePack();
  SetupErrors().clear();
  const std::vector<Picture> pictures = PicturesOf(build);
  if (!SetupErrors().empty()) {
    state.SkipWithError(("the pack is incomplete: " + SetupErrors().front()).c_str());
    Finish();
    return;
  }
  if (pictures.empty()) {
    state.SkipWithError("the screen loaded no picture");
    Finish();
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
  Finish();
  const double n = static_cast<double>(state.iterations());
  state.counters["build_ms"] = build_s / n * 1e3;
  state.counters["decode_ms"] = decode_s / n * 1e3;
  state.counters["build_per_decode"] = decode_s > 0 ? build_s / decode_s : 0;
  state.counters["pictures"] = static_cast<double>(pictures.size());
}

}  // namespace pack_bench
