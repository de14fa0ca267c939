/*
 * Builds a ParticleConfig from a parsed property list, or logs one line and returns nothing. The
 * values are read through one Reader that keeps the first error, so the long run of reads needs no
 * check after each key. Rules on the values are tested once the reads they depend on have
 * succeeded. An embedded picture is unpacked and decoded last, when the rest of the definition has
 * been accepted.
 */
#include "engine/formats/particle_config.h"

#include <cmath>

#include "engine/formats/format_log.h"

namespace zk::formats {
namespace {

constexpr int kMaxParticles = 100000;
// Any coordinate, speed or angle beyond this is a damaged file, not a design.
constexpr double kMaxMagnitude = 1e7;
// Embedded textures are small; a larger inflated size is refused.
constexpr size_t kMaxEmbeddedBytes = 16u << 20;

bool IsBlendFactor(double v) {
  // GL_ZERO, GL_ONE, GL_SRC_COLOR..GL_SRC_ALPHA_SATURATE, the constant-colour factors.
  return v == 0 || v == 1 || (v >= 0x0300 && v <= 0x0308) || (v >= 0x8001 && v <= 0x8004);
}

// Reads typed values from the root dictionary with a sticky error. Once error_ is set, later reads
// leave their targets alone and the first reason is the one that gets logged. It holds a reference
// to the root, which must outlive it.
class Reader {
 public:
  Reader(const PlistValue& root) : root_(root) {}

  const std::string& error() const { return error_; }

  // Optional number: keeps `*out` when absent, fails on a wrong type or value.
  void Number(const char* key, float* out) {
    if (auto v = Raw(key, false)) *out = static_cast<float>(*v);
  }
  // Returns 0 on failure, which looks like a real value, so check error() before relying on the
  // result.
  double Required(const char* key) { return Raw(key, true).value_or(0); }
  // Tests only that the key is present. It neither checks the type nor looks at the error state.
  bool Has(const char* key) const { return root_.Find(key) != nullptr; }

  void Bool(const char* key, bool* out) {
    const PlistValue* v = root_.Find(key);
    if (v == nullptr || !error_.empty()) return;
    if (auto b = v->AsBool()) {
      *out = *b;
    } else {
      error_ = std::string("non-boolean ") + key;
    }
  }

  void String(const char* key, std::string* out) {
    const PlistValue* v = root_.Find(key);
    if (v == nullptr || !error_.empty()) return;
    if (v->IsString()) {
      *out = *v->AsString();
    } else {
      error_ = std::string("non-string ") + key;
    }
  }

  // Reads four separate keys, so "startColor" covers startColorRed, startColorGreen,
  // startColorBlue and startColorAlpha. A channel that is absent keeps its default.
  void Color(const char* prefix, Color4F* out) {
    const std::string p = prefix;
    Number((p + "Red").c_str(), &out->r);
    Number((p + "Green").c_str(), &out->g);
    Number((p + "Blue").c_str(), &out->b);
    Number((p + "Alpha").c_str(), &out->a);
  }

  void Fail(std::string reason) {
    if (error_.empty()) error_ = std::move(reason);
  }

 private:
  // The shared path for numbers. An empty result means either that an optional key is absent, with
  // no error set, or that reading has failed.
  std::optional<double> Raw(const char* key, bool required) {
    if (!error_.empty()) return std::nullopt;
    const PlistValue* v = root_.Find(key);
    if (v == nullptr) {
      if (required) error_ = std::string("missing ") + key;
      return std::nullopt;
    }
    auto n = v->AsNumber();
    if (!n) {
      error_ = std::string("non-numeric ") + key;
      return std::nullopt;
    }
    // The finite test is needed as well as the range test, because a NaN compares false with any
    // bound and would slip through the second half.
    if (!std::isfinite(*n) || std::fabs(*n) > kMaxMagnitude) {
      error_ = std::string("out-of-range ") + key;
      return std::nullopt;
    }
    return n;
  }

  const PlistValue& root_;
  std::string error_;
};

// Undoes the two layers in order, base64 first and then gzip or zlib. Failure in either, or more
// than 16 MiB of output, gives an empty result.
std::optional<std::vector<uint8_t>> EmbeddedImageBytes(const std::string& base64) {
  auto packed = DecodeBase64(base64);
  if (!packed) return std::nullopt;
  return Inflate(*packed, kMaxEmbeddedBytes);
}

}  // namespace

std::optional<ParticleConfig> ParseParticleConfig(const PlistValue& root, const std::string& name) {
  if (!root.IsDict()) {
    detail::LogRejected("Bad particle file", name, "root is not a dictionary");
    return std::nullopt;
  }
  Reader r(root);
  ParticleConfig c;
  const double max_particles = r.Required("maxParticles");
  const double life = r.Required("particleLifespan");
  const double emitter = r.Required("emitterType");
  if (r.error().empty()) {
    if (max_particles < 0 || max_particles > kMaxParticles ||
        max_particles != std::floor(max_particles)) {
      r.Fail("maxParticles must be a whole number 0.." + std::to_string(kMaxParticles));
    } else if (life < 0) {
      r.Fail("negative particleLifespan");
    } else if (emitter != 0 && emitter != 1) {
      r.Fail("emitterType must be 0 or 1");
    }
  }
  // These conversions also run after an error. The values stay within the reader's magnitude bound
  // or are 0, so the integer cast cannot overflow, and the result is discarded further down.
  c.max_particles = static_cast<int>(max_particles);
  c.life = static_cast<float>(life);
  c.mode = emitter == 1 ? ParticleConfig::Mode::kRadius : ParticleConfig::Mode::kGravity;

  r.Number("duration", &c.duration);
  r.Number("angle", &c.angle);
  r.Number("angleVariance", &c.angle_variance);
  r.Number("particleLifespanVariance", &c.life_variance);
  r.Number("startParticleSize", &c.start_size);
  r.Number("startParticleSizeVariance", &c.start_size_variance);
  r.Number("finishParticleSize", &c.end_size);
  r.Number("finishParticleSizeVariance", &c.end_size_variance);
  r.Number("rotationStart", &c.start_spin);
  r.Number("rotationStartVariance", &c.start_spin_variance);
  r.Number("rotationEnd", &c.end_spin);
  r.Number("rotationEndVariance", &c.end_spin_variance);
  r.Color("startColor", &c.start_color);
  r.Color("startColorVariance", &c.start_color_variance);
  r.Color("finishColor", &c.end_color);
  r.Color("finishColorVariance", &c.end_color_variance);
  r.Number("sourcePositionx", &c.source_position.x);
  r.Number("sourcePositiony", &c.source_position.y);
  r.Number("sourcePositionVariancex", &c.source_position_variance.x);
  r.Number("sourcePositionVariancey", &c.source_position_variance.y);
  r.Number("gravityx", &c.gravity.x);
  r.Number("gravityy", &c.gravity.y);
  r.Number("speed", &c.speed);
  r.Number("speedVariance", &c.speed_variance);
  r.Number("radialAcceleration", &c.radial_accel);
  r.Number("radialAccelVariance", &c.radial_accel_variance);
  r.Number("tangentialAcceleration", &c.tangential_accel);
  r.Number("tangentialAccelVariance", &c.tangential_accel_variance);
  r.Bool("rotationIsDir", &c.rotation_is_dir);
  r.Number("maxRadius", &c.start_radius);
  r.Number("maxRadiusVariance", &c.start_radius_variance);
  r.Number("minRadius", &c.end_radius);
  r.Number("minRadiusVariance", &c.end_radius_variance);
  r.Number("rotatePerSecond", &c.rotate_per_second);
  r.Number("rotatePerSecondVariance", &c.rotate_per_second_variance);
  r.Bool("yCoordFlipped", &c.y_coord_flipped);
  r.String("textureFileName", &c.texture_file);

  // Number writes floats, so the blend factors pass through float copies that start from the
  // defaults; an absent key therefore keeps its default. Values up to 0x8004 are exact in a float.
  float blend_src = static_cast<float>(c.blend_src), blend_dst = static_cast<float>(c.blend_dst);
  r.Number("blendFuncSource", &blend_src);
  r.Number("blendFuncDestination", &blend_dst);
  float position_type = 0;
  r.Number("positionType", &position_type);
  // An explicit rate wins. Otherwise the rate is the one that keeps the system full: 500 particles
  // living 2 seconds give 250 per second.
  if (r.Has("emissionRate")) {
    r.Number("emissionRate", &c.emission_rate);
  } else if (life > 0) {
    c.emission_rate = static_cast<float>(max_particles / life);
  } else {
    // A lifespan that could not be read is also 0 and lands here, but Fail keeps the earlier
    // reason, so the log still names the real cause.
    r.Fail("particleLifespan 0 without an emissionRate");
  }

  if (r.error().empty()) {
    if (!IsBlendFactor(blend_src) || !IsBlendFactor(blend_dst)) {
      r.Fail("unknown blend factor");
    } else if (position_type != 0 && position_type != 1 && position_type != 2) {
      r.Fail("positionType must be 0, 1 or 2");
    } else if (c.duration < 0 && c.duration != -1) {
      r.Fail("duration must be -1 or positive");
    } else if (c.emission_rate < 0 || c.life_variance < 0) {
      r.Fail("negative emissionRate or particleLifespanVariance");
    }
  }
  c.blend_src = static_cast<uint32_t>(blend_src);
  c.blend_dst = static_cast<uint32_t>(blend_dst);
  c.position_type = static_cast<ParticleConfig::PositionType>(static_cast<int>(position_type));

  std::string embedded;
  r.String("textureImageData", &embedded);
  // The single exit for errors gathered by the reader. It must stay after the last read, or a
  // failure in that read would go unnoticed.
  if (!r.error().empty()) {
    detail::LogRejected("Bad particle file", name, r.error());
    return std::nullopt;
  }
  // Without embedded data the definition is still accepted, with `embedded` unset and texture_file
  // as read.
  if (!embedded.empty()) {
    auto bytes = EmbeddedImageBytes(embedded);
    if (!bytes) {
      detail::LogRejected("Bad particle file", name, "textureImageData is not base64 gzip/zlib");
      return std::nullopt;
    }
    c.embedded = DecodeImage(*bytes, name);  // logs its own line on failure
    // A picture that cannot be decoded refuses the whole definition, even when a texture file is
    // named as well.
    if (!c.embedded) return std::nullopt;
  }
  return c;
}

}  // namespace zk::formats
