// A particle system definition in the common particle property-list format.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/formats/image.h"
#include "engine/formats/plist.h"

namespace zk::formats {

struct ParticleConfig {
  enum class Mode { kGravity = 0, kRadius = 1 };
  enum class PositionType { kFree = 0, kRelative = 1, kGrouped = 2 };

  int max_particles = 0;
  float duration = -1;  // -1: endless
  Mode mode = Mode::kGravity;
  PositionType position_type = PositionType::kFree;
  float angle = 0, angle_variance = 0;
  float life = 0, life_variance = 0;
  float emission_rate = 0;  // particles per second (max_particles / life when not given)
  float start_size = 0, start_size_variance = 0;
  float end_size = -1, end_size_variance = 0;  // -1: same as the start size
  float start_spin = 0, start_spin_variance = 0, end_spin = 0, end_spin_variance = 0;
  Color4F start_color, start_color_variance{0, 0, 0, 0};
  Color4F end_color, end_color_variance{0, 0, 0, 0};
  Vec2 source_position, source_position_variance;
  uint32_t blend_src = 0x0302, blend_dst = 0x0303;  // GL enums
  // Gravity mode.
  Vec2 gravity;
  float speed = 0, speed_variance = 0;
  float radial_accel = 0, radial_accel_variance = 0;
  float tangential_accel = 0, tangential_accel_variance = 0;
  bool rotation_is_dir = false;
  // Radius mode.
  float start_radius = 0, start_radius_variance = 0;
  float end_radius = 0, end_radius_variance = 0;
  float rotate_per_second = 0, rotate_per_second_variance = 0;

  std::string texture_file;       // textureFileName, relative to the definition
  std::optional<Image> embedded;  // decoded textureImageData (base64 of gzip/zlib data)
  bool y_coord_flipped = false;
};

// Logs one line naming `name` and returns nothing when required keys are
// missing or of the wrong type, or values are out of any sensible range.
std::optional<ParticleConfig> ParseParticleConfig(const PlistValue& root, const std::string& name);

// Base64 and gzip/zlib helpers (embedded textures).
std::optional<std::vector<uint8_t>> DecodeBase64(const std::string& text);
// `size_hint` (the size the caller expects, when it knows it) sizes the output
// at once, so that the bytes are inflated in place rather than copied as it grows.
// `Bytes` is std::vector<uint8_t> or, for a picture's worth, PageBytes.
template <class Bytes = std::vector<uint8_t>>
std::optional<Bytes> Inflate(std::span<const uint8_t> bytes, size_t max_output,
                             size_t size_hint = 0);
extern template std::optional<std::vector<uint8_t>> Inflate(std::span<const uint8_t>, size_t,
                                                            size_t);
extern template std::optional<PageBytes> Inflate(std::span<const uint8_t>, size_t, size_t);

}  // namespace zk::formats
