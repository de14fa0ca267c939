// A screen's steady frame on the GLES2 device of a headless EGL view (Mesa's
// llvmpipe here), wall time with glFinish, drawing only the visible parts
// beside drawing every picture whole (the full quads of the build before
// trimming: clear margins, sheet frames at their untrimmed size, nothing cut
// under covers), with the two steps between: one rectangle per picture
// (trimmed, nothing cut), and the pictures in cells without cutting covers.
// The four take turns in every iteration, on the same scene in the same
// state, each starting the round in turn. Counters: trimmed_ms (all of it,
// the default), whole_ms, trimmed_per_whole (aim 0.7 at most), rect_ms and
// cells_ms (the steps, with their per-whole ratios), the draw calls and
// quads of the default and of whole quads.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>

#include "bench/support/pack_bench.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/batch_renderer.h"
#include "engine/render/sprite.h"
#include "engine/view/egl/egl_view.h"

namespace trimmed_frame_bench {

// What a frame draws: whole quads, then each saving added to the one before.
struct Drawing {
  bool visible_part, cells, cull;
};
inline constexpr std::array<Drawing, 4> kDrawings = {
    {{false, false, false}, {true, false, false}, {true, true, false}, {true, true, true}}};
enum : size_t { kWhole, kRect, kCells, kAll };

// A screen running on a headless GLES2 view of the 768 x 1024 layout, past its
// start-up animations (list scroll, button growth, particles): the view and
// the scene, or a null view with the benchmark skipped and why.
struct SteadyScreen {
  zk::EglView* view = nullptr;
  zk::Scene* scene = nullptr;
};
inline SteadyScreen StartSteadyScreen(benchmark::State& state, pack_bench::SceneBuilder build) {
  pack_bench::UsePack();
  pack_bench::SetupErrors().clear();
  std::string error;
  std::unique_ptr<zk::EglView> owned = zk::EglView::Create({768, 1024}, "bench", {}, &error);
  if (!owned) {
    pack_bench::Finish();
    state.SkipWithError(("EGL: " + error).c_str());
    return {};
  }
  zk::EglView* view = owned.get();
  zk::Director& director = zk::Director::Get();
  director.SetView(std::move(owned));
  zk::Scene* scene = build();
  if (!scene || !pack_bench::SetupErrors().empty()) {
    pack_bench::Finish();
    state.SkipWithError("the screen did not build");
    return {};
  }
  director.RunWithScene(scene);
  for (int i = 0; i < 240; ++i) director.MainLoop(1.0f / 60);
  return {view, scene};
}

inline void TrimmedBesideWholeQuads(benchmark::State& state, pack_bench::SceneBuilder build) {
  using Clock = std::chrono::steady_clock;
  const SteadyScreen screen = StartSteadyScreen(state, build);
  if (!screen.view) return;
  zk::EglView* view = screen.view;
  zk::Scene* scene = screen.scene;
  zk::BatchRenderer& renderer = view->GetBatchRenderer();
  std::array<uint32_t, kDrawings.size()> calls{}, quads{};
  auto frame_ms = [&](size_t which) {
    const Drawing& d = kDrawings[which];
    zk::Sprite::SetDrawVisiblePartOnly(d.visible_part);
    zk::Sprite::SetSplitIntoCells(d.cells);
    renderer.SetCullCovered(d.cull);
    const Clock::time_point start = Clock::now();
    renderer.BeginFrame();
    scene->Visit(renderer, zk::Affine::Identity(), false);
    renderer.EndFrame();
    glFinish();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    calls[which] = renderer.DrawCalls();
    quads[which] = renderer.QuadsDrawn();
    return ms;
  };
  std::array<double, kDrawings.size()> total_ms{};
  size_t first = 0;
  for (auto _ : state) {
    // Each drawing leads in turn so that none always runs on warm caches.
    double all = 0;
    for (size_t k = 0; k < kDrawings.size(); ++k) {
      const size_t which = (first + k) % kDrawings.size();
      const double ms = frame_ms(which);
      total_ms[which] += ms;
      if (which == kAll) all = ms;
    }
    first = (first + 1) % kDrawings.size();
    state.SetIterationTime(all / 1000);
  }
  zk::Sprite::SetDrawVisiblePartOnly(true);
  zk::Sprite::SetSplitIntoCells(true);
  renderer.SetCullCovered(true);
  const double n = static_cast<double>(state.iterations());
  state.counters["trimmed_ms"] = total_ms[kAll] / n;
  state.counters["whole_ms"] = total_ms[kWhole] / n;
  state.counters["trimmed_per_whole"] = total_ms[kAll] / total_ms[kWhole];
  state.counters["rect_ms"] = total_ms[kRect] / n;
  state.counters["rect_per_whole"] = total_ms[kRect] / total_ms[kWhole];
  state.counters["cells_ms"] = total_ms[kCells] / n;
  state.counters["cells_per_whole"] = total_ms[kCells] / total_ms[kWhole];
  state.counters["calls"] = calls[kAll];
  state.counters["whole_calls"] = calls[kWhole];
  state.counters["quads"] = quads[kAll];
  state.counters["whole_quads"] = quads[kWhole];
  state.SetLabel("gles2");
  pack_bench::Finish();
}

}  // namespace trimmed_frame_bench
