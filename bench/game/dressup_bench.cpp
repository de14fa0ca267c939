// The dress-up screen on the generated pack:
//
// - BuildBesideDecode: building the screen from an empty texture cache, beside
//   reading, decoding and uploading the pictures that build loads one after
//   another on one thread, on the same device (see bench/support/pack_bench.h).
//   Aim: build_per_reference 0.6 at most.
// - SteadyFrame: one frame of the built screen (doll idling and blinking,
//   dress thumbnails shown, background particles running) drawn through the
//   batching renderer. Counters frame_ms beside aim_ms (0.5), and draw_calls
//   beside distinct_textures, the fewest draw calls that frame could take.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DressupView.h"
#include "LookState.h"
#include "bench/support/pack_bench.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/view.h"
#include "engine/formats/image.h"
#include "engine/platform/file_utils.h"
#include "engine/render/batch_renderer.h"
#include "engine/render/null_device.h"
#include "engine/render/render_device.h"
#include "engine/render/texture_cache.h"
#include "host/api/host_transport.h"

namespace {

constexpr zk::Size kWindow{768, 1024};
constexpr float kFrame = 1.0f / 60;
constexpr double kFrameAimMs = 0.5;

using pack_bench::Clear;
using pack_bench::Finish;
using pack_bench::SetupErrors;
using pack_bench::UsePack;

// From the start look, as the mode-select screen leaves it.
zk::Scene* DressupFromStartLook() {
  ResetLook();
  return DressupView::createScene();
}

void BuildBesideDecode(benchmark::State& state) {
  pack_bench::BuildBesideDecode(state, &DressupFromStartLook);
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Remembers the textures of the draw calls while recording.
class TextureRecordingDevice : public zk::NullDevice {
 public:
  void DrawQuads(uint32_t texture, const zk::QuadVertex* vertices, size_t quads) override {
    if (recording) textures.insert(texture);
    NullDevice::DrawQuads(texture, vertices, quads);
  }
  bool recording = false;
  std::set<uint32_t> textures;
};

class BatchingNullView : public zk::View {
 public:
  explicit BatchingNullView(std::shared_ptr<zk::RenderDevice> device)
      : renderer_(std::move(device), kWindow) {}
  zk::Size GetFrameSize() const override { return kWindow; }
  zk::Renderer* GetRenderer() override { return &renderer_; }
  const std::string& GetTitle() const override { return title_; }

 private:
  zk::BatchRenderer renderer_;
  std::string title_ = "bench";
};

void SteadyFrame(benchmark::State& state) {
  UsePack();
  SetupErrors().clear();
  ResetLook();
  auto device = std::make_shared<TextureRecordingDevice>();
  zk::SetCurrentDevice(device);
  zk::Director& director = zk::Director::Get();
  director.SetView(std::make_unique<BatchingNullView>(device));
  zk::Scene* scene = DressupView::createScene();
  if (!scene || !SetupErrors().empty()) {
    state.SkipWithError(SetupErrors().empty() ? "the screen did not build"
                                              : SetupErrors().front().c_str());
    Finish();
    zk::SetCurrentDevice(nullptr);
    return;
  }
  director.RunWithScene(scene);
  // Past the list's 1.5 s scroll and the particles' warm-up.
  for (int i = 0; i < 240; ++i) director.MainLoop(kFrame);

  const double cpu0 = ThreadCpuSeconds();
  for (auto _ : state) director.MainLoop(kFrame);
  const double cpu_s = ThreadCpuSeconds() - cpu0;

  device->textures.clear();
  device->recording = true;
  director.MainLoop(kFrame);
  device->recording = false;
  const zk::Renderer& renderer = director.GetRenderer();
  state.counters["draw_calls"] = renderer.DrawCalls();
  state.counters["distinct_textures"] = static_cast<double>(device->textures.size());
  state.counters["quads"] = renderer.QuadsDrawn();
  state.counters["frame_ms"] = cpu_s / static_cast<double>(state.iterations()) * 1e3;
  state.counters["aim_ms"] = kFrameAimMs;
  Finish();
  zk::SetCurrentDevice(nullptr);
}

BENCHMARK(BuildBesideDecode)
    ->Name("DressupView_Build")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SteadyFrame)
    ->Name("DressupView_Frame_BatchRenderer_NullDevice")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
