// The simulation alone: emission, life, motion, interpolation, determinism.
#include "engine/particles/particle_emitter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zk {
namespace {

using Config = formats::ParticleConfig;

constexpr float kFrame = 1.0f / 60;

// A steady stream of long-lived, motionless particles.
Config SteadyConfig(float rate, int max_particles = 1000) {
  // A life of 100 s outlasts the runs that keep it, so the particle count equals the number of
  // births. The default room for 1000 stays above the largest count expected here, 300.
  Config c;
  c.max_particles = max_particles;
  c.emission_rate = rate;
  c.life = 100;
  c.start_size = 8;
  return c;
}

void RunFor(ParticleEmitter& e, float seconds, Vec2 origin = {}) {
  // Rounds to the nearest whole frame, so 0.25 s is 15 frames. Plain truncation could lose a frame
  // when the float quotient falls just below a whole number.
  int frames = static_cast<int>(std::lround(seconds / kFrame));
  for (int i = 0; i < frames; ++i) e.Update(kFrame, origin);
}

struct RateCase {
  float rate;
  float seconds;
  int expected;
};

class EmissionRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(EmissionRateTest, CountFollowsRateTimesTime) {
  const RateCase& c = GetParam();
  ParticleEmitter e(SteadyConfig(c.rate), 1);
  RunFor(e, c.seconds);
  // The tolerance of one covers births that fall on a frame boundary and fractional totals: 0.5
  // per second over 3 s is 1.5.
  EXPECT_NEAR(static_cast<int>(e.GetParticleCount()), c.expected, 1);
}

INSTANTIATE_TEST_SUITE_P(Rates, EmissionRateTest,
                         ::testing::Values(RateCase{10, 1, 10}, RateCase{30, 0.5f, 15},
                                           RateCase{100, 2, 200}, RateCase{0.5f, 3, 1},
                                           RateCase{240, 0.5f, 120}, RateCase{0, 2, 0}));

TEST(ParticleEmitterTest, NeverExceedsTotalParticles) {
  // 600 per second is 10 births due per frame, so the five places fill in the first frame and the
  // particles share one age.
  Config c = SteadyConfig(600, 5);
  c.life = 0.5f;
  ParticleEmitter e(c, 1);
  RunFor(e, 0.25f);
  EXPECT_EQ(e.GetParticleCount(), 5u);
  RunFor(e, 0.25f);  // all five were born together and die together
  EXPECT_EQ(e.GetParticleCount(), 0u);
  RunFor(e, kFrame);
  EXPECT_EQ(e.GetParticleCount(), 5u);
  // Lowering the limit drops living particles at once, without waiting for an update, and the next
  // six frames of emission must not go past it.
  e.SetTotalParticles(2);
  EXPECT_EQ(e.GetParticleCount(), 2u);
  RunFor(e, 0.1f);
  EXPECT_EQ(e.GetParticleCount(), 2u);
}

TEST(ParticleEmitterTest, AFullSystemSavesUpNoBirths) {
  // One birth is due every 0.1 s and there is one place. If time spent full were saved up, the
  // death would be followed at once by a new birth.
  Config c = SteadyConfig(10, 1);
  c.life = 0.5f;
  ParticleEmitter e(c, 1);
  RunFor(e, 0.1f);  // the first birth
  ASSERT_EQ(e.GetParticleCount(), 1u);
  RunFor(e, 0.5f);  // it dies; the time it was full earned nothing
  EXPECT_EQ(e.GetParticleCount(), 0u);
  // Three frames are half the interval between births, so the place must still be empty. The next
  // six frames bring the wait to 0.15 s and the birth falls within them.
  RunFor(e, 0.05f);
  EXPECT_EQ(e.GetParticleCount(), 0u);
  RunFor(e, 0.1f);
  EXPECT_EQ(e.GetParticleCount(), 1u);
}

TEST(ParticleEmitterTest, ParticlesDieAfterTheirLife) {
  Config c = SteadyConfig(20);
  c.life = 0.5f;
  c.duration = 0.25f;
  ParticleEmitter e(c, 1);
  RunFor(e, 0.25f);
  EXPECT_FALSE(e.IsActive());
  // 20 per second for 0.25 s is about 5 births; at least 4 leaves room for one on the edge of the
  // duration.
  size_t born = e.GetParticleCount();
  EXPECT_GE(born, 4u);
  RunFor(e, 0.2f);  // the oldest is 0.45 s old: all alive
  EXPECT_EQ(e.GetParticleCount(), born);
  RunFor(e, 0.35f);  // the youngest is older than 0.5 s
  EXPECT_EQ(e.GetParticleCount(), 0u);
}

TEST(ParticleEmitterTest, FiniteDurationStopsEmittingEndlessDoesNot) {
  Config finite = SteadyConfig(10);
  finite.duration = 1;
  Config endless = SteadyConfig(10);
  endless.duration = -1;
  ParticleEmitter a(finite, 1), b(endless, 1);
  RunFor(a, 0.9f);
  EXPECT_TRUE(a.IsActive());
  RunFor(a, 0.2f);
  EXPECT_FALSE(a.IsActive());
  // With emission over and a life of 100 s, the count can neither grow nor shrink during the next
  // second.
  size_t stopped_at = a.GetParticleCount();
  RunFor(a, 1);
  EXPECT_EQ(a.GetParticleCount(), stopped_at);

  RunFor(b, 30);
  EXPECT_TRUE(b.IsActive());
  EXPECT_NEAR(static_cast<int>(b.GetParticleCount()), 300, 1);
}

TEST(ParticleEmitterTest, ResetKillsAllAndStartsAgain) {
  Config c = SteadyConfig(10);
  c.duration = 0.5f;
  ParticleEmitter e(c, 1);
  // Running past the 0.5 s duration leaves an inactive emitter with living particles, so Reset has
  // both to clear them and to start the duration again.
  RunFor(e, 1);
  ASSERT_FALSE(e.IsActive());
  ASSERT_GT(e.GetParticleCount(), 0u);
  e.Reset();
  EXPECT_TRUE(e.IsActive());
  EXPECT_EQ(e.GetParticleCount(), 0u);
  RunFor(e, 0.3f);
  EXPECT_NEAR(static_cast<int>(e.GetParticleCount()), 3, 1);
}

TEST(ParticleEmitterTest, GravityAcceleratesFromTheStartVelocity) {
  // The huge rate with room for one gives a particle in the first frame and no other while it
  // lives, so index 0 is the same particle throughout.
  Config c = SteadyConfig(1e5f, 1);
  c.speed = 60;
  c.angle = 0;  // to the right
  c.gravity = {0, -100};
  ParticleEmitter e(c, 1);
  RunFor(e, 1);
  ASSERT_EQ(e.GetParticleCount(), 1u);
  const Particle& p = e.GetParticles()[0];
  EXPECT_NEAR(p.dir.x, 60, 1e-3);
  EXPECT_NEAR(p.dir.y, -100, 1e-2);
  EXPECT_NEAR(p.pos.x, 60, 1e-2);
  // The exact value is -50. With 60 steps, moving after the velocity change gives about -50.83 and
  // moving before it about -49.17; the tolerance admits either.
  EXPECT_NEAR(p.pos.y, -50, 1.5);  // 1/2 g t^2, stepped per frame
}

TEST(ParticleEmitterTest, RadiusModeOrbitsAtConstantRadius) {
  Config c = SteadyConfig(1e5f, 1);
  c.mode = Config::Mode::kRadius;
  c.start_radius = 50;
  c.end_radius = 50;
  c.rotate_per_second = 90;
  ParticleEmitter e(c, 1);
  float expected_angle = 0;
  for (int quarter = 0; quarter < 4; ++quarter) {
    RunFor(e, 0.25f);
    // 90 degrees per second for 0.25 s is 22.5 degrees, so the four rounds end at 90 degrees, near
    // (0, -50). The coordinates are checked as well as the length, since a particle standing still
    // would also keep its radius.
    expected_angle += DegToRad(22.5f);
    ASSERT_EQ(e.GetParticleCount(), 1u);
    const Particle& p = e.GetParticles()[0];
    EXPECT_NEAR(p.pos.Length(), 50, 1e-3);
    EXPECT_NEAR(p.pos.x, -std::cos(expected_angle) * 50, 0.05);
    EXPECT_NEAR(p.pos.y, -std::sin(expected_angle) * 50, 0.05);
  }
}

TEST(ParticleEmitterTest, RadiusShrinksTowardsTheEndRadius) {
  Config c = SteadyConfig(1e5f, 1);
  c.mode = Config::Mode::kRadius;
  c.life = 2;
  c.start_radius = 100;
  c.end_radius = 0;
  ParticleEmitter e(c, 1);
  RunFor(e, 1);
  // Half of the 2 s life has passed, so the radius is halfway from 100 to 0.
  EXPECT_NEAR(e.GetParticles()[0].radius, 50, 0.1);
}

TEST(ParticleEmitterTest, SizeAndColourMoveFromStartToEndOverLife) {
  Config c = SteadyConfig(1e5f, 1);
  c.life = 1;
  c.start_size = 10;
  c.end_size = 30;
  c.start_color = {1, 0, 0, 1};
  c.end_color = {0, 0, 1, 0};
  c.start_spin = 0;
  c.end_spin = 180;
  ParticleEmitter e(c, 1);
  // Half the life of 1 s: size 10 + (30 - 10) * 0.5 = 20, rotation 90, and the colour channels
  // that change meet at 0.5.
  RunFor(e, 0.5f);
  const Particle& p = e.GetParticles()[0];
  EXPECT_NEAR(p.size, 20, 0.01);
  EXPECT_NEAR(p.color.r, 0.5, 0.01);
  EXPECT_NEAR(p.color.b, 0.5, 0.01);
  EXPECT_NEAR(p.color.a, 0.5, 0.01);
  EXPECT_NEAR(p.rotation, 90, 0.1);
}

TEST(ParticleEmitterTest, EndSizeMinusOneKeepsTheStartSize) {
  Config c = SteadyConfig(1e5f, 1);
  c.start_size = 12;
  c.start_size_variance = 4;
  c.end_size = -1;
  ParticleEmitter e(c, 3);
  RunFor(e, 0.1f);
  // The variance can move the birth size away from 12, so the later size is compared with the one
  // seen here. Taken as a real end size, -1 would shrink it by about 0.13 in the next second.
  float born = e.GetParticles()[0].size;
  RunFor(e, 1);
  EXPECT_FLOAT_EQ(e.GetParticles()[0].size, born);
}

TEST(ParticleEmitterTest, ParticlesAreBornAtTheGivenOriginWithinThePositionSpread) {
  Config c = SteadyConfig(100);
  c.source_position_variance = {10, 5};
  ParticleEmitter e(c, 7);
  RunFor(e, 0.5f, {300, 200});
  ASSERT_GT(e.GetParticleCount(), 10u);
  for (const Particle& p : e.GetParticles()) {
    // The origin is kept apart from pos, which is an offset from it: pos stays within 10 and 5
    // although the origin is (300, 200).
    EXPECT_EQ(p.origin, Vec2(300, 200));
    EXPECT_LE(std::abs(p.pos.x), 10.0f);
    EXPECT_LE(std::abs(p.pos.y), 5.0f);
  }
}

// Every property with a spread, so any random draw shows.
Config VariedConfig() {
  Config c = SteadyConfig(50);
  c.life = 2;
  c.life_variance = 1;
  c.speed = 100;
  c.speed_variance = 50;
  c.angle_variance = 180;
  c.start_size_variance = 5;
  c.start_color_variance = {0.5f, 0.5f, 0.5f, 0.5f};
  c.source_position_variance = {20, 20};
  return c;
}

TEST(ParticleEmitterTest, SameSeedReplaysExactlyOtherSeedDiffers) {
  ParticleEmitter a(VariedConfig(), 42), b(VariedConfig(), 42), other(VariedConfig(), 43);
  RunFor(a, 1);
  RunFor(b, 1);
  RunFor(other, 1);
  ASSERT_EQ(a.GetParticleCount(), b.GetParticleCount());
  ASSERT_GT(a.GetParticleCount(), 0u);
  bool any_difference = false;
  for (size_t i = 0; i < a.GetParticleCount(); ++i) {
    const Particle& pa = a.GetParticles()[i];
    const Particle& pb = b.GetParticles()[i];
    // Exact equality, not nearness: the same seed, config and frame steps must repeat the same
    // draws and the same arithmetic.
    EXPECT_EQ(pa.pos, pb.pos);
    EXPECT_EQ(pa.size, pb.size);
    EXPECT_EQ(pa.color, pb.color);
    EXPECT_EQ(pa.time_to_live, pb.time_to_live);
    // The other seed also varies the lives, so its count may be smaller; the index is checked
    // before its particle is read.
    if (i < other.GetParticleCount() && !(other.GetParticles()[i].pos == pa.pos)) {
      any_difference = true;
    }
  }
  EXPECT_TRUE(any_difference);

  // Seeding and then resetting puts both emitters at the same draw with no living particles, so
  // index 0 is a birth of the new run.
  a.Seed(42);
  a.Reset();
  b.Seed(42);
  b.Reset();
  RunFor(a, 0.5f);
  RunFor(b, 0.5f);
  EXPECT_EQ(a.GetParticles()[0].pos, b.GetParticles()[0].pos);
}

}  // namespace
}  // namespace zk
