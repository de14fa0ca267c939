// The particle simulation on the CPU: emission at the configured rate while
// active, then per-particle motion (gravity or radius mode), size, spin and
// colour over each particle's life. Knows nothing of nodes or drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/formats/particle_config.h"
#include "engine/platform/random.h"

namespace zk {

struct Particle {
  Vec2 pos;     // offset from the emitter, in the emitter's units
  Vec2 origin;  // the emitter's origin at birth, in the space the caller chose
  Color4F color, delta_color;
  float size = 0, delta_size = 0;
  float rotation = 0, delta_rotation = 0;  // degrees, clockwise
  float time_to_live = 0;
  // Gravity mode.
  Vec2 dir;
  float radial_accel = 0, tangential_accel = 0;
  // Radius mode (radians).
  float angle = 0, radians_per_second = 0, radius = 0, delta_radius = 0;
};

class ParticleEmitter {
 public:
  using Config = formats::ParticleConfig;

  ParticleEmitter(const Config& config, uint64_t seed);

  // One step of dt seconds: new particles are born at `origin`, then every
  // particle (new ones included) ages and moves by dt.
  void Update(float dt, Vec2 origin);

  // Kills every particle and starts emitting again from time 0.
  void Reset();
  // Stops emitting; living particles run out their lives.
  void Stop();
  bool IsActive() const { return active_; }
  float GetElapsed() const { return elapsed_; }

  const std::vector<Particle>& GetParticles() const { return particles_; }
  size_t GetParticleCount() const { return particles_.size(); }
  // At most this many particles live at once; shrinking kills the newest.
  void SetTotalParticles(int total);
  int GetTotalParticles() const { return total_; }

  // Settings may be changed at any time; they apply to particles born later.
  Config& GetConfig() { return config_; }
  const Config& GetConfig() const { return config_; }

  void Seed(uint64_t seed) { random_.Seed(seed, Pcg32::kDefaultStream); }

 private:
  void Emit(Vec2 origin);
  void Step(Particle& p, float dt) const;

  Config config_;
  Pcg32 random_;
  std::vector<Particle> particles_;
  int total_ = 0;
  double emit_credit_ = 0;  // particles owed by the emission rate
  float elapsed_ = 0;
  bool active_ = true;
};

}  // namespace zk
