// Particle definitions in the common property-list format, drawing two small
// generated pictures: a four-point sparkle and a soft glow.
#include <string>

#include "Classes/AssetCatalogue.h"
#include "engine/formats/plist.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/generators.h"

namespace assetgen {
namespace {

using zk::formats::PlistDict;
using zk::formats::PlistValue;

// One row of kEffects, filled by position, so the field order here must match each row below.
// Definition turns a row into the property list stored under `file`.
struct Effect {
  const char* file;
  const char* texture;
  // Also sets the emission rate: Definition divides it by `life`, which therefore must not be
  // zero.
  int max_particles;
  double duration;  // -1 endless
  // Each _var is a spread to both sides of its base value: angle 90 with variance 180 covers the
  // full circle, while 90 with 30 gives 60 to 120 degrees.
  double life, life_var, angle, angle_var, speed, speed_var, gravity_y;
  double size, size_var, end_size;
  // Half extents of the spawn area around the emitter: 380 and 500 scatter particles over 760 by
  // 1000.
  double pos_var_x, pos_var_y;
  Rgb start, end;
  bool additive;
};

// Ambient effects loop; the others are short bursts that end by themselves.
constexpr Effect kEffects[] = {
    {catalogue::kParticleBackgroundSparkle,
     catalogue::kParticleTexture,
     40,
     -1,
     3.0,
     1.0,
     90,
     30,
     12,
     6,
     0,
     18,
     8,
     4,
     380,
     500,
     {1.0, 0.95, 0.7},
     {1.0, 0.7, 0.9},
     true},
    {catalogue::kParticleBackground,
     catalogue::kParticleSoftTexture,
     24,
     -1,
     5.0,
     1.5,
     90,
     20,
     18,
     8,
     4,
     36,
     14,
     20,
     400,
     40,
     {1.0, 0.8, 0.95},
     {0.8, 0.85, 1.0},
     true},
    {catalogue::kParticleModeSelect,
     catalogue::kParticleTexture,
     30,
     -1,
     1.6,
     0.4,
     90,
     180,
     40,
     15,
     0,
     22,
     8,
     6,
     90,
     60,
     {1.0, 0.95, 0.6},
     {1.0, 0.6, 0.85},
     true},
    {catalogue::kParticleButtonChosen,
     catalogue::kParticleTexture,
     60,
     0.3,
     0.8,
     0.3,
     90,
     180,
     160,
     50,
     0,
     26,
     10,
     4,
     10,
     10,
     {1.0, 1.0, 0.7},
     {1.0, 0.5, 0.8},
     true},
    {catalogue::kParticleSparkle,
     catalogue::kParticleTexture,
     50,
     0.4,
     0.9,
     0.3,
     90,
     180,
     90,
     30,
     -40,
     24,
     10,
     4,
     20,
     20,
     {1.0, 0.95, 0.6},
     {1.0, 0.6, 0.9},
     true},
    {catalogue::kParticleSparkleDress,
     catalogue::kParticleTexture,
     90,
     0.5,
     1.1,
     0.3,
     90,
     180,
     120,
     40,
     -40,
     28,
     12,
     4,
     70,
     140,
     {1.0, 0.9, 1.0},
     {0.9, 0.6, 1.0},
     true},
    {catalogue::kParticleSparkleBackground,
     catalogue::kParticleSoftTexture,
     80,
     0.5,
     1.2,
     0.4,
     90,
     180,
     200,
     60,
     0,
     40,
     16,
     8,
     200,
     200,
     {1.0, 1.0, 0.85},
     {0.7, 0.8, 1.0},
     true},
    {catalogue::kParticleTrail,
     catalogue::kParticleTexture,
     40,
     -1,
     0.5,
     0.15,
     270,
     40,
     30,
     10,
     0,
     22,
     8,
     2,
     6,
     6,
     {1.0, 0.95, 0.7},
     {1.0, 0.5, 0.85},
     true},
};

// The parameter type decides what Storage is built from: Num(0) still passes a double, so whole
// numbers among the real-valued keys don't turn into integers.
PlistValue Num(double v) {
  return PlistValue(PlistValue::Storage(v));
}
PlistValue Int(int64_t v) {
  return PlistValue(PlistValue::Storage(v));
}
PlistValue Str(const std::string& s) {
  return PlistValue(PlistValue::Storage(s));
}

// Keys that take no field of the row are the same for all effects; a value that should differ
// between them needs a new field in Effect and in each row.
std::string Definition(const Effect& e) {
  PlistDict d;
  d["maxParticles"] = Int(e.max_particles);
  d["duration"] = Num(e.duration);
  d["emitterType"] = Int(0);
  d["positionType"] = Int(0);
  // At this rate a running emitter levels off near max_particles: 40 over a life of 3.0 is about
  // 13.3 a second. A short burst stays below the limit: 60 / 0.8 is 75 a second, but 0.3 seconds
  // of it yields only about 22. Since `life` is a double, the division keeps its fraction.
  d["emissionRate"] = Num(e.max_particles / e.life);
  d["particleLifespan"] = Num(e.life);
  d["particleLifespanVariance"] = Num(e.life_var);
  d["angle"] = Num(e.angle);
  d["angleVariance"] = Num(e.angle_var);
  d["speed"] = Num(e.speed);
  d["speedVariance"] = Num(e.speed_var);
  d["gravityx"] = Num(0);
  d["gravityy"] = Num(e.gravity_y);
  d["radialAcceleration"] = Num(0);
  d["radialAccelVariance"] = Num(0);
  d["tangentialAcceleration"] = Num(0);
  d["tangentialAccelVariance"] = Num(0);
  d["startParticleSize"] = Num(e.size);
  d["startParticleSizeVariance"] = Num(e.size_var);
  d["finishParticleSize"] = Num(e.end_size);
  d["finishParticleSizeVariance"] = Num(0);
  d["rotationStart"] = Num(0);
  // Particles start at any rotation, 0 plus or minus 180, and end between 0 and 180, so each turns
  // by its own amount.
  d["rotationStartVariance"] = Num(180);
  d["rotationEnd"] = Num(90);
  d["rotationEndVariance"] = Num(90);
  d["sourcePositionx"] = Num(0);
  d["sourcePositiony"] = Num(0);
  d["sourcePositionVariancex"] = Num(e.pos_var_x);
  d["sourcePositionVariancey"] = Num(e.pos_var_y);
  // Writes the four channel keys that share a prefix, such as startColorRed. It holds `d` by
  // reference, so it must not be called once `d` has been moved from.
  const auto colour = [&](const char* prefix, Rgb c, double alpha) {
    d[std::string(prefix) + "Red"] = Num(c.r);
    d[std::string(prefix) + "Green"] = Num(c.g);
    d[std::string(prefix) + "Blue"] = Num(c.b);
    d[std::string(prefix) + "Alpha"] = Num(alpha);
  };
  colour("startColor", e.start, 1.0);
  colour("startColorVariance", {0.1, 0.1, 0.1}, 0.1);
  // Alpha runs from about 1 at birth to exactly 0 at the end, with no variance there, so particles
  // fade out instead of vanishing abruptly.
  colour("finishColor", e.end, 0.0);
  colour("finishColorVariance", {0, 0, 0}, 0);
  d["blendFuncSource"] = Int(e.additive ? 770 : 1);  // GL_SRC_ALPHA or GL_ONE
  // GL_ONE adds the particle's light to what is behind it; 771 is GL_ONE_MINUS_SRC_ALPHA, which
  // with a GL_ONE source blends premultiplied colour over the background.
  d["blendFuncDestination"] = Int(e.additive ? 1 : 771);
  d["textureFileName"] = Str(e.texture);
  return zk::formats::WritePlist(PlistValue(PlistValue::Storage(std::move(d))));
}

}  // namespace

// Only queues the work. The lambda captures nothing and reads the constant table, so it can run at
// any later time.
void AddParticleTasks(std::vector<Task>& tasks) {
  tasks.push_back({"particles", [](AssetStore& store) {
                     for (const Effect& e : kEffects) store.AddText(e.file, Definition(e));
                     Canvas sparkle(32, 32);
                     // The glow goes down first so that the star is painted over it. Both pictures
                     // are white, which leaves the tint to each effect's start and end colours.
                     SoftGlow(sparkle.cr(), 16, 16, 10, kWhite, 0.6);
                     Sparkle(sparkle.cr(), 16, 16, 15, kWhite);
                     store.AddPicture(catalogue::kParticleTexture, sparkle.ToImage());
                     Canvas glow(32, 32);
                     SoftGlow(glow.cr(), 16, 16, 15, kWhite, 1.0);
                     // Stored under the same constant that the rows use as their texture, so the
                     // name in each definition matches a picture made here.
                     store.AddPicture(catalogue::kParticleSoftTexture, glow.ToImage());
                   }});
}

}  // namespace assetgen
