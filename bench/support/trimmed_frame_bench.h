// A screen's steady frame on the GLES2 device of a headless EGL view (Mesa's
// llvmpipe here), wall time with glFinish, drawing only the visible part of
// each picture beside drawing every picture whole (the full quads of the
// build before trimming: clear margins, and sheet frames at their untrimmed
// size). The two alternate in every iteration, on the same scene in the
// same state. Counters: trimmed_ms, whole_ms, trimmed_per_whole (aim 0.7 at
// most), quads.
#pragma once

#include <benchmark/benchmark.h>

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

inline void TrimmedBesideWholeQuads(benchmark::State& state, pack_bench::SceneBuilder build) {
  using Clock = std::chrono::steady_clock;
  pack_bench::UsePack();
  pack_bench::SetupErrors().clear();
  std::string error;
  std::unique_ptr<zk::EglView> owned = zk::EglView::Create({768, 1024}, "bench", {}, &error);
  if (!owned) {
    pack_bench::Finish();
    return state.SkipWithError(("EGL: " + error).c_str());
  }
  zk::EglView* view = owned.get();
  zk::Director& director = zk::Director::Get();
  director.SetView(std::move(owned));
  zk::Scene* scene = build();
  if (!scene || !pack_bench::SetupErrors().empty()) {
    pack_bench::Finish();
    return state.SkipWithError("the screen did not build");
  }
  director.RunWithScene(scene);
  // Past the start-up animations (list scroll, button growth, particles).
  for (int i = 0; i < 240; ++i) director.MainLoop(1.0f / 60);
  zk::BatchRenderer& renderer = view->GetBatchRenderer();
  auto frame_ms = [&](bool visible_part_only) {
    zk::Sprite::SetDrawVisiblePartOnly(visible_part_only);
    const Clock::time_point start = Clock::now();
    renderer.BeginFrame();
    scene->Visit(renderer, zk::Affine::Identity(), false);
    renderer.EndFrame();
    glFinish();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  double trimmed_ms = 0, whole_ms = 0;
  bool whole_first = false;
  for (auto _ : state) {
    // Turned every iteration so that neither always runs on warm caches.
    double trimmed = 0;
    if (whole_first) whole_ms += frame_ms(false);
    trimmed = frame_ms(true);
    if (!whole_first) whole_ms += frame_ms(false);
    whole_first = !whole_first;
    trimmed_ms += trimmed;
    state.SetIterationTime(trimmed / 1000);
  }
  zk::Sprite::SetDrawVisiblePartOnly(true);
  const double n = static_cast<double>(state.iterations());
  state.counters["trimmed_ms"] = trimmed_ms / n;
  state.counters["whole_ms"] = whole_ms / n;
  state.counters["trimmed_per_whole"] = trimmed_ms / whole_ms;
  state.counters["quads"] = renderer.QuadsDrawn();
  state.SetLabel("gles2");
  pack_bench::Finish();
}

}  // namespace trimmed_frame_bench
