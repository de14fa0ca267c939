/*
 * Tests a parsed particle definition against fixed limits and settles on the first one broken, so
 * a refused definition gives one log line with one reason. The definition itself is not changed.
 */
#include "engine/particles/particle_config_check.h"

#include <cmath>
#include <initializer_list>

#include "engine/core/log.h"

namespace zk {

bool CheckParticleConfig(const formats::ParticleConfig& c, const std::string& name) {
  const char* problem = nullptr;
  bool finite = true;
  // A float field is tested just when it is listed here, so a new one must be added by hand.
  for (float v : {c.duration,
                  c.angle,
                  c.angle_variance,
                  c.life,
                  c.life_variance,
                  c.emission_rate,
                  c.start_size,
                  c.start_size_variance,
                  c.end_size,
                  c.end_size_variance,
                  c.start_spin,
                  c.start_spin_variance,
                  c.end_spin,
                  c.end_spin_variance,
                  c.source_position.x,
                  c.source_position.y,
                  c.source_position_variance.x,
                  c.source_position_variance.y,
                  c.gravity.x,
                  c.gravity.y,
                  c.speed,
                  c.speed_variance,
                  c.radial_accel,
                  c.radial_accel_variance,
                  c.tangential_accel,
                  c.tangential_accel_variance,
                  c.start_radius,
                  c.start_radius_variance,
                  c.end_radius,
                  c.end_radius_variance,
                  c.rotate_per_second,
                  c.rotate_per_second_variance}) {
    finite = finite && std::isfinite(v);
  }
  // This test comes first because comparisons with NaN are false: a NaN emission rate would pass
  // both range tests below.
  if (!finite) {
    problem = "a value is not a finite number";
  } else if (c.max_particles < 0 || c.max_particles > kMaxParticlesPerSystem) {
    // The limits themselves pass: 0 and 20000 particles are accepted, 20001 is refused.
    problem = "maxParticles out of range";
  } else if (c.emission_rate < 0 || c.emission_rate > 1e6f) {
    problem = "emission rate out of range";
  } else if (c.life < 0 || c.life_variance < 0) {
    // A zero life passes; with no variance such particles die in the step that bears them.
    problem = "negative particle life";
  }
  if (problem) {
    LogError("ParticleSystem: \"%s\" refused: %s", name.c_str(), problem);
    return false;
  }
  return true;
}

}  // namespace zk
