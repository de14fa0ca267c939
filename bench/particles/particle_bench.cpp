// Cost of stepping and drawing a busy particle system, beside the cost of
// merely copying the same number of quads (what any renderer must do).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/renderer.h"
#include "engine/particles/particle_emitter.h"

namespace {

zk::formats::ParticleConfig BusyConfig(int count) {
  zk::formats::ParticleConfig c;
  c.max_particles = count;
  c.life = 1000;
  c.emission_rate = 1e9f;
  c.speed = 50;
  c.speed_variance = 20;
  c.angle_variance = 180;
  c.gravity = {0, -30};
  c.radial_accel = 5;
  c.tangential_accel = 5;
  c.start_size = 16;
  c.end_size = 4;
  return c;
}

void BM_EmitterStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  zk::ParticleEmitter emitter(BusyConfig(count), 1);
  emitter.Update(1.0f / 60, {});
  for (auto _ : state) {
    emitter.Update(1.0f / 60, {});
    benchmark::DoNotOptimize(emitter.GetParticles().data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EmitterStep)->Arg(1000)->Arg(10000);

// Reference: copying as many quads as the system draws.
void BM_ReferenceQuadCopy(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  std::vector<zk::Quad> source(count), target(count);
  for (auto _ : state) {
    target = source;
    benchmark::DoNotOptimize(target.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_ReferenceQuadCopy)->Arg(1000)->Arg(10000);

}  // namespace
