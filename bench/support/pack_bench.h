// Shared ground of the game benchmarks on the generated pack (ZK_ASSET_DIR):
// the pack on the search paths, a clean slate between builds, and "build
// beside decode": a screen's build from an empty texture cache timed beside
// the strongest plain way to get the same textures, reading each of its files
// from disk, decoding it (unsealing a sheet first) and uploading it, one after
// another on one thread, on the same device.
//
// The device is a headless GLES2 view (Mesa's llvmpipe here) when EGL starts,
// so both figures pay the same GL upload; otherwise the null device, and the
// label says which. Each iteration times the build with its prefetch, the
// reference, and the build with the prefetch switched off (what a build cost
// before), in an order that turns every iteration so that none of them always
// runs on warm caches. Counters: build_ms, reference_ms, build_per_reference,
// serial_build_ms, pictures.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/formats/image.h"
#include "engine/formats/sheet_container.h"
#include "engine/platform/file_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "host/api/host_transport.h"
#if ZK_BENCH_GL
#include <GLES2/gl2.h>

#include "engine/platform/egl/egl_view.h"
#endif

namespace pack_bench {

using Clock = std::chrono::steady_clock;
using SceneBuilder = zk::Scene* (*)();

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

// The headless GL view the builds upload to, made once for the process and
// kept out of the director (which a reset would free it with).
class GlDevice {
 public:
  static GlDevice& Get() {
    static GlDevice device;
    return device;
  }
  // Makes the view's device the current one; false (null device) without EGL.
  bool Use() {
#if ZK_BENCH_GL
    if (view_) {
      view_->MakeCurrent();
      return true;
    }
#endif
    return false;
  }
  // Waits until the device has done everything asked of it.
  void Finish() {
#if ZK_BENCH_GL
    if (view_) glFinish();
#endif
  }
  const std::string& Name() const {
    return name_;
  }

 private:
  GlDevice() {
#if ZK_BENCH_GL
    std::string error;
    view_ = zk::EglView::Create({768, 1024}, "bench", {}, &error);
    if (view_) {
      name_ = "GLES2 device: " + view_->GetDriverDescription();
      return;
    }
    name_ = "null device (EGL: " + error + ")";
#else
    name_ = "null device (built without EGL)";
#endif
  }
#if ZK_BENCH_GL
  std::unique_ptr<zk::EglView> view_;
#endif
  std::string name_;
};

struct File {
  std::string path;  // full path, as the cache keys it
  bool sheet;        // a sealed ".pvr.ccz" sheet
};

// The files one build loads (with no prefetch, so nothing but what it takes).
inline std::vector<File> FilesOf(SceneBuilder build) {
  Clear();
  zk::TextureCache& cache = zk::TextureCache::Get();
  cache.SetPrefetchEnabled(false);
  benchmark::DoNotOptimize(build());
  cache.SetPrefetchEnabled(true);
  std::vector<File> files;
  for (const std::string& key : cache.GetCachedKeys()) {
    const bool sheet = key.size() > 8 && key.compare(key.size() - 8, 8, ".pvr.ccz") == 0;
    files.push_back({key, sheet});
  }
  Clear();
  return files;
}

// The reference: every file read, decoded and uploaded in turn on this thread.
inline void ReadDecodeUpload(const std::vector<File>& files, const zk::formats::SheetKey* key,
                             std::vector<zk::RefPtr<zk::Texture>>& out) {
  for (const File& f : files) {
    std::optional<std::vector<uint8_t>> bytes = zk::FileUtils::Get().ReadFile(f.path);
    if (!bytes) continue;
    std::optional<zk::formats::Image> image;
    if (!f.sheet) {
      image = zk::formats::DecodeImage(*bytes, f.path);
    } else if (key) {
      if (auto pvr = zk::formats::OpenSheetContainer(*bytes, *key, f.path)) {
        image = zk::formats::DecodePvr(*pvr, f.path);
      }
    }
    if (image) out.emplace_back(zk::Texture::CreateWithImage(std::move(*image)));
  }
}

inline double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// See the top of the file. `sheet_key` opens the sealed sheets of the reference.
inline void BuildBesideDecode(benchmark::State& state, SceneBuilder build,
                              const zk::formats::SheetKey* sheet_key = nullptr) {
  UsePack();
  SetupErrors().clear();
  GlDevice& device = GlDevice::Get();
  const bool gl = device.Use();
  const std::vector<File> files = FilesOf(build);
  if (!SetupErrors().empty()) {
    state.SkipWithError(("the pack is incomplete: " + SetupErrors().front()).c_str());
    Finish();
    return;
  }
  if (files.empty()) {
    state.SkipWithError("the screen loaded no picture");
    Finish();
    return;
  }
  zk::TextureCache& cache = zk::TextureCache::Get();
  auto timed_build = [&](bool prefetch) {
    Clear();
    cache.SetPrefetchEnabled(prefetch);
    const auto t0 = Clock::now();
    zk::Scene* scene = build();
    device.Finish();
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(scene);
    cache.SetPrefetchEnabled(true);
    return Seconds(t0, t1);
  };
  auto timed_reference = [&] {
    Clear();
    std::vector<zk::RefPtr<zk::Texture>> textures;
    textures.reserve(files.size());
    const auto t0 = Clock::now();
    ReadDecodeUpload(files, sheet_key, textures);
    device.Finish();
    const auto t1 = Clock::now();
    return Seconds(t0, t1);
  };
  double build_s = 0, reference_s = 0, serial_s = 0;
  int turn = 0;
  for (auto _ : state) {
    double built = 0;
    switch (turn++ % 3) {
      case 0:
        built = timed_build(true);
        reference_s += timed_reference();
        serial_s += timed_build(false);
        break;
      case 1:
        reference_s += timed_reference();
        serial_s += timed_build(false);
        built = timed_build(true);
        break;
      default:
        serial_s += timed_build(false);
        built = timed_build(true);
        reference_s += timed_reference();
        break;
    }
    build_s += built;
    state.SetIterationTime(built);
  }
  Finish();
  const double n = static_cast<double>(state.iterations());
  state.counters["build_ms"] = build_s / n * 1e3;
  state.counters["reference_ms"] = reference_s / n * 1e3;
  state.counters["build_per_reference"] = reference_s > 0 ? build_s / reference_s : 0;
  state.counters["serial_build_ms"] = serial_s / n * 1e3;
  state.counters["pictures"] = static_cast<double>(files.size());
  state.SetLabel(device.Name());
  if (!gl) zk::SetCurrentDevice(nullptr);
}

}  // namespace pack_bench
