/*
 * Simulates particles in a flat array. Update first turns elapsed time into births through Emit,
 * then ages the whole array, moving survivors with Step and dropping the dead. Emit draws a
 * particle's start values and rates of change from the config and one random source, so a seed
 * replays only with the same settings and the same sequence of calls. Step reads the mode and
 * gravity from the current config, so changing those also affects living particles.
 */
#include "engine/particles/particle_emitter.h"

#include <algorithm>
#include <cmath>

namespace zk {
namespace {

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

// Uniform in [-1, 1): the spread of a property around its mean.
float Spread(Pcg32& random) {
  // The top 24 bits fit a float exactly: 0 gives -1, 8388608 gives 0, and 16777215 stays just
  // below 1.
  return static_cast<float>(random.Next() >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

Color4F Vary(Color4F mean, Color4F spread, Pcg32& random) {
  // Draw order is fixed (r, g, b, a) so a seed replays exactly.
  float r = Clamp01(mean.r + spread.r * Spread(random));
  float g = Clamp01(mean.g + spread.g * Spread(random));
  float b = Clamp01(mean.b + spread.b * Spread(random));
  float a = Clamp01(mean.a + spread.a * Spread(random));
  return {r, g, b, a};
}

}  // namespace

ParticleEmitter::ParticleEmitter(const Config& config, uint64_t seed)
    : config_(config),
      random_(seed, Pcg32::kDefaultStream),
      total_(std::max(0, config.max_particles)) {
  particles_.reserve(static_cast<size_t>(total_));
}

void ParticleEmitter::Reset() {
  particles_.clear();
  emit_credit_ = 0;
  elapsed_ = 0;
  active_ = true;
}

void ParticleEmitter::Stop() {
  active_ = false;
  emit_credit_ = 0;
}

void ParticleEmitter::SetTotalParticles(int total) {
  total_ = std::max(0, total);
  if (particles_.size() > static_cast<size_t>(total_)) particles_.resize(total_);
}

void ParticleEmitter::Update(float dt, Vec2 origin) {
  // A negative step would give particles life back and take births away from the credit.
  if (dt < 0) dt = 0;
  if (active_) {
    if (config_.emission_rate > 0 && particles_.size() < static_cast<size_t>(total_)) {
      // The fraction carries over: rate 10 with dt 0.25 adds 2.5, so two particles are born and
      // 0.5 waits for the next step.
      emit_credit_ += static_cast<double>(dt) * config_.emission_rate;
      while (emit_credit_ >= 1.0 && particles_.size() < static_cast<size_t>(total_)) {
        Emit(origin);
        emit_credit_ -= 1.0;
      }
    }
    // A full system does not save up births for when particles die.
    if (particles_.size() >= static_cast<size_t>(total_)) emit_credit_ = 0;
    elapsed_ += dt;
    // Tested after the births, so a duration of 0 still emits during the first step. A negative
    // duration sets no end.
    if (config_.duration >= 0 && elapsed_ >= config_.duration) Stop();
  }

  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.time_to_live -= dt;
    if (p.time_to_live > 0) {
      Step(p, dt);
      ++i;
    } else {
      // Order of particles carries no meaning: fill the hole from the back.
      p = particles_.back();
      // The index stays put after a removal, because the particle moved in from the back has not
      // been aged yet.
      particles_.pop_back();
    }
  }
}

// Each call to Spread advances the random source, so adding, removing or moving one changes the
// values drawn after it for a given seed.
void ParticleEmitter::Emit(Vec2 origin) {
  const Config& c = config_;
  Pcg32& r = random_;
  Particle p;
  p.time_to_live = std::max(0.0f, c.life + c.life_variance * Spread(r));
  p.origin = origin;
  p.pos = {c.source_position_variance.x * Spread(r), c.source_position_variance.y * Spread(r)};

  Color4F start = Vary(c.start_color, c.start_color_variance, r);
  Color4F end = Vary(c.end_color, c.end_color_variance, r);
  float start_size = std::max(0.0f, c.start_size + c.start_size_variance * Spread(r));
  // A negative end size means no change, and no random number is drawn for it.
  float end_size =
      c.end_size < 0 ? start_size : std::max(0.0f, c.end_size + c.end_size_variance * Spread(r));
  float start_spin = c.start_spin + c.start_spin_variance * Spread(r);
  float end_spin = c.end_spin + c.end_spin_variance * Spread(r);

  // A particle that dies at once needs no rates of change.
  float inv_life = p.time_to_live > 0 ? 1.0f / p.time_to_live : 0.0f;
  p.color = start;
  // Rates are per second: alpha going from 1 to 0 over 2 seconds gives -0.5.
  p.delta_color = {(end.r - start.r) * inv_life, (end.g - start.g) * inv_life,
                   (end.b - start.b) * inv_life, (end.a - start.a) * inv_life};
  p.size = start_size;
  p.delta_size = (end_size - start_size) * inv_life;
  p.rotation = start_spin;
  p.delta_rotation = (end_spin - start_spin) * inv_life;

  float angle = DegToRad(c.angle + c.angle_variance * Spread(r));
  if (c.mode == Config::Mode::kGravity) {
    float speed = c.speed + c.speed_variance * Spread(r);
    p.dir = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.radial_accel = c.radial_accel + c.radial_accel_variance * Spread(r);
    p.tangential_accel = c.tangential_accel + c.tangential_accel_variance * Spread(r);
    // Replaces the start spin. The minus turns the counter-clockwise angle into clockwise degrees,
    // so a dir of (0, 1) gives -90.
    if (c.rotation_is_dir) p.rotation = -std::atan2(p.dir.y, p.dir.x) * 180.0f / kPi;
  } else {
    float start_radius = c.start_radius + c.start_radius_variance * Spread(r);
    float end_radius =
        c.end_radius < 0 ? start_radius : c.end_radius + c.end_radius_variance * Spread(r);
    p.radius = start_radius;
    p.delta_radius = (end_radius - start_radius) * inv_life;
    p.angle = angle;
    p.radians_per_second = DegToRad(c.rotate_per_second + c.rotate_per_second_variance * Spread(r));
    // Radius mode replaces the position drawn from the source variance above. The minus signs put
    // angle 0 on the negative x side of the emitter.
    p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
  }
  particles_.push_back(p);
}

void ParticleEmitter::Step(Particle& p, float dt) const {
  if (config_.mode == Config::Mode::kGravity) {
    Vec2 radial;
    float len = p.pos.Length();
    // Skips the division at the exact centre, where no outward direction exists.
    if (len > 0) radial = p.pos * (1.0f / len);
    Vec2 tangential{-radial.y * p.tangential_accel, radial.x * p.tangential_accel};
    Vec2 accel = radial * p.radial_accel + tangential + config_.gravity;
    // The new velocity is already used for this step's move, so swapping these two lines would
    // change the paths.
    p.dir += accel * dt;
    p.pos += p.dir * dt;
  } else {
    p.angle += p.radians_per_second * dt;
    p.radius += p.delta_radius * dt;
    p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
  }
  p.color.r = Clamp01(p.color.r + p.delta_color.r * dt);
  p.color.g = Clamp01(p.color.g + p.delta_color.g * dt);
  p.color.b = Clamp01(p.color.b + p.delta_color.b * dt);
  p.color.a = Clamp01(p.color.a + p.delta_color.a * dt);
  p.size = std::max(0.0f, p.size + p.delta_size * dt);
  p.rotation += p.delta_rotation * dt;
}

}  // namespace zk
