/*
 * Feeds hand-built property lists to ParseParticleConfig and checks the resulting config, or a
 * refusal that logs one line naming the file. GravityFile supplies a valid dictionary, from which
 * the bad-value table derives its inputs by changing or erasing a single key. Embedded textures
 * are made by chaining EncodePng, Deflate and Base64, the reverse of the order in which the parser
 * has to undo them. Inflate and DecodeBase64 are also tested directly, where their bounds and
 * truncation rules can be pinned down.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/formats/particle_config.h"
#include "tests/formats/log_capture.h"
#include "tests/formats/plist_values.h"

namespace zk::formats {
namespace {

using testing::LogCapture;
using Bytes = std::vector<uint8_t>;

using testing::V;
// Converts the literal to double before it reaches the variant, so Real(90) stores a real while
// V(int64_t{90}) stores an integer.
PlistValue Real(double d) {
  return V(d);
}

// A complete gravity-mode definition with numbers stored as real, integer and string.
PlistDict GravityFile() {
  // This dictionary must stay valid as a whole: each bad case changes one key of it, and a second
  // fault here would let those cases pass for the wrong reason. It leaves out emissionRate and
  // some colour channels so that the derived and default values can be checked too.
  PlistDict d;
  d["maxParticles"] = V(int64_t{150});
  d["duration"] = Real(-1);
  d["emitterType"] = Real(0);
  d["angle"] = Real(90);
  d["angleVariance"] = V(std::string("10"));
  d["particleLifespan"] = Real(1.5);
  d["particleLifespanVariance"] = Real(0.25);
  d["startParticleSize"] = Real(32);
  d["startParticleSizeVariance"] = Real(4);
  d["finishParticleSize"] = Real(-1);
  d["rotationStart"] = Real(15);
  d["rotationEndVariance"] = Real(30);
  d["startColorRed"] = Real(1);
  d["startColorGreen"] = Real(0.5);
  d["startColorBlue"] = Real(0.25);
  d["startColorAlpha"] = Real(0.75);
  d["startColorVarianceBlue"] = Real(0.1);
  // Green and blue of the finish colour are left out; the full-file test expects both to come back
  // as 1.
  d["finishColorRed"] = Real(0);
  d["finishColorAlpha"] = Real(0);
  d["sourcePositionx"] = Real(160);
  d["sourcePositiony"] = V(int64_t{240});
  d["sourcePositionVariancex"] = Real(20);
  d["blendFuncSource"] = V(int64_t{770});
  d["blendFuncDestination"] = V(int64_t{1});
  d["gravityx"] = Real(0);
  d["gravityy"] = Real(-300);
  d["speed"] = Real(120);
  d["speedVariance"] = Real(12);
  d["radialAcceleration"] = Real(-5);
  d["tangentialAccelVariance"] = Real(3);
  d["rotationIsDir"] = V(true);
  d["positionType"] = V(int64_t{1});
  d["textureFileName"] = V(std::string("sparkle.png"));
  // An integer 1 has to read as true here, while rotationIsDir above stores a real boolean, so
  // both spellings of a flag are covered.
  d["yCoordFlipped"] = V(int64_t{1});
  return d;
}

// Covers the mapping from file keys to config fields in gravity mode. The three storage kinds must
// give plain numbers: the string "10" reads as 10, the integer 240 as the y of the source
// position, and the real 0 as the gravity emitter type.
TEST(ParticleConfigTest, ReadsAFullGravityFile) {
  LogCapture log;
  auto c = ParseParticleConfig(V(GravityFile()), "bg_sparkle.plist");
  ASSERT_TRUE(c.has_value());
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(c->max_particles, 150);
  EXPECT_EQ(c->duration, -1);
  EXPECT_EQ(c->mode, ParticleConfig::Mode::kGravity);
  EXPECT_EQ(c->angle_variance, 10) << "numbers stored as strings count";
  EXPECT_FLOAT_EQ(c->life, 1.5f);
  // 150 particles over a lifespan of 1.5 give 100 per second.
  EXPECT_FLOAT_EQ(c->emission_rate, 100) << "maxParticles / particleLifespan when not given";
  EXPECT_EQ(c->end_size, -1);
  EXPECT_EQ(c->start_spin, 15);
  EXPECT_EQ(c->end_spin_variance, 30);
  EXPECT_EQ(c->start_color, (Color4F{1, 0.5f, 0.25f, 0.75f}));
  EXPECT_EQ(c->start_color_variance, (Color4F{0, 0, 0.1f, 0}));
  EXPECT_EQ(c->end_color, (Color4F{0, 1, 1, 0})) << "absent channels keep their defaults";
  EXPECT_EQ(c->source_position, Vec2(160, 240));
  EXPECT_EQ(c->source_position_variance, Vec2(20, 0));
  EXPECT_EQ(c->blend_src, 770u);
  EXPECT_EQ(c->blend_dst, 1u);
  EXPECT_EQ(c->gravity, Vec2(0, -300));
  EXPECT_EQ(c->speed, 120);
  EXPECT_EQ(c->speed_variance, 12);
  EXPECT_EQ(c->radial_accel, -5);
  EXPECT_EQ(c->tangential_accel_variance, 3);
  EXPECT_TRUE(c->rotation_is_dir);
  EXPECT_EQ(c->position_type, ParticleConfig::PositionType::kRelative);
  EXPECT_EQ(c->texture_file, "sparkle.png");
  EXPECT_TRUE(c->y_coord_flipped);
  EXPECT_FALSE(c->embedded.has_value());
}

// Giving emissionRate must override the derived rate: 40 particles over a lifespan of 2 would give
// 20, but the file says 7.5. Keys the file omits fall back to defaults, which the last two checks
// read.
TEST(ParticleConfigTest, ReadsARadiusFileWithExplicitRate) {
  PlistDict d;
  d["maxParticles"] = V(std::string("40"));
  d["particleLifespan"] = Real(2);
  d["emitterType"] = V(int64_t{1});
  d["emissionRate"] = Real(7.5);
  d["maxRadius"] = Real(100);
  d["maxRadiusVariance"] = Real(5);
  d["minRadius"] = Real(10);
  d["minRadiusVariance"] = Real(1);
  d["rotatePerSecond"] = Real(-45);
  d["rotatePerSecondVariance"] = Real(9);
  auto c = ParseParticleConfig(V(d), "bg.plist");
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->mode, ParticleConfig::Mode::kRadius);
  EXPECT_EQ(c->max_particles, 40);
  EXPECT_EQ(c->emission_rate, 7.5f);
  // maxRadius is where a particle starts and minRadius where it ends, so swapping the two reverses
  // the motion.
  EXPECT_EQ(c->start_radius, 100);
  EXPECT_EQ(c->start_radius_variance, 5);
  EXPECT_EQ(c->end_radius, 10);
  EXPECT_EQ(c->end_radius_variance, 1);
  EXPECT_EQ(c->rotate_per_second, -45);
  EXPECT_EQ(c->rotate_per_second_variance, 9);
  EXPECT_EQ(c->duration, -1);
  // 0x0302 is 770, the value GravityFile writes explicitly; here it comes from the default.
  EXPECT_EQ(c->blend_src, 0x0302u);
}

// Packs three input bytes into the low 24 bits of n and emits four 6-bit digits, with '=' for
// digits that have no input byte behind them. For "hello", the group "hel" gives "aGVs" and the
// remaining "lo" gives "bG8=". Empty input gives an empty string.
std::string Base64(const Bytes& data) {
  constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < data.size(); i += 3) {
    uint32_t n = uint32_t{data[i]} << 16;
    if (i + 1 < data.size()) n |= uint32_t{data[i + 1]} << 8;
    if (i + 2 < data.size()) n |= data[i + 2];
    // No mask is needed for the top digit, since n holds at most 24 bits and the shift leaves six.
    out += kAlphabet[n >> 18];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < data.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += i + 2 < data.size() ? kAlphabet[n & 63] : '=';
    // i is 45 at the sixteenth group, so a line ends after 48 input bytes or 64 characters. The
    // decoder therefore has to skip line breaks.
    if (i % 48 == 45) out += '\n';  // wrapped lines, as particle editors write them
  }
  return out;
}

// zlib framing (window bits 15) or gzip framing (15 + 16).
Bytes Deflate(const Bytes& in, int window_bits) {
  z_stream s{};
  deflateInit2(&s, 9, Z_DEFLATED, window_bits, 8, Z_DEFAULT_STRATEGY);
  // The buffer must hold the whole result, because deflate is called once with Z_FINISH and there
  // is no loop to supply more room.
  Bytes out(deflateBound(&s, static_cast<uLong>(in.size())) + 32);
  s.next_in = const_cast<Bytef*>(in.data());
  s.avail_in = static_cast<uInt>(in.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

// The pixels have varying red and alpha values below 255, so a lost or altered channel shows up in
// the comparison. PNG is lossless, which lets the decoded bytes be compared for equality. The same
// parser call has to recognise both framings without being told which one it gets.
TEST(ParticleConfigTest, DecodesEmbeddedTexturesInGzipAndZlib) {
  Image dot{3, 2, {}};
  for (int i = 0; i < 6; ++i)
    dot.rgba.insert(dot.rgba.end(), {uint8_t(i * 40), 9, 99, uint8_t(255 - i)});
  for (int window_bits : {15, 15 + 16}) {
    PlistDict d = GravityFile();
    d["textureImageData"] = V(Base64(Deflate(EncodePng(dot), window_bits)));
    auto c = ParseParticleConfig(V(d), "embedded.plist");
    ASSERT_TRUE(c.has_value()) << window_bits;
    ASSERT_TRUE(c->embedded.has_value());
    EXPECT_EQ(c->embedded->rgba, dot.rgba);
  }
}

// The bound is inclusive: 10000 bytes fit a bound of 10000 and fail at 9999. Failure is an empty
// optional, not a shortened result.
TEST(ParticleConfigTest, InflateRespectsItsBound) {
  const Bytes big(10000, 'x');
  const Bytes packed = Deflate(big, 15);
  EXPECT_EQ(Inflate(packed, big.size()), big);
  EXPECT_FALSE(Inflate(packed, big.size() - 1).has_value());
  // A zlib stream ends in a 4-byte checksum, so dropping 5 bytes also cuts into the compressed
  // data.
  EXPECT_FALSE(Inflate(std::span(packed).first(packed.size() - 5), big.size()).has_value());
  // A size hint short of, at or past the result changes nothing but the copying.
  Bytes varied(100000);
  // Mixing in i >> 7 changes the sequence every 128 bytes, which makes the data less repetitive
  // than the single repeated letter above.
  for (size_t i = 0; i < varied.size(); ++i) varied[i] = static_cast<uint8_t>((i * 131) ^ (i >> 7));
  const Bytes varied_packed = Deflate(varied, 15);
  for (size_t hint : {size_t{1}, size_t{4096}, varied.size(), varied.size() * 3}) {
    EXPECT_EQ(Inflate(varied_packed, varied.size(), hint), varied) << hint;
    EXPECT_FALSE(Inflate(varied_packed, varied.size() - 1, hint).has_value()) << hint;
    EXPECT_FALSE(
        Inflate(std::span(varied_packed).first(varied_packed.size() / 2), varied.size(), hint)
            .has_value())
        << hint;
  }
  // An empty result within a bound of 0 is a success and differs from a failure.
  EXPECT_EQ(Inflate(Deflate({}, 15), 0), Bytes{});
  EXPECT_EQ(DecodeBase64("aGVs\nbG8="), (Bytes{'h', 'e', 'l', 'l', 'o'}));
  // Text after the padding is refused, and so is a lone digit, whose 6 bits cannot make a byte.
  EXPECT_FALSE(DecodeBase64("aGVsbG8=x").has_value());
  EXPECT_FALSE(DecodeBase64("a").has_value());
}

struct BadParticleCase {
  const char* name;
  const char* key;
  PlistValue value;  // monostate: remove the key
};

// The leading :: is needed because plain testing resolves to zk::formats::testing inside this
// namespace.
class BadParticleTest : public ::testing::TestWithParam<BadParticleCase> {};

TEST_P(BadParticleTest, LogsOneLineAndReturnsNothing) {
  PlistDict d = GravityFile();
  // A default-constructed value holds monostate, so {} in the table means a missing key; other
  // values replace the entry or add a new one.
  if (std::holds_alternative<std::monostate>(GetParam().value.Get())) {
    d.erase(GetParam().key);
  } else {
    d[GetParam().key] = GetParam().value;
  }
  LogCapture log;
  EXPECT_FALSE(ParseParticleConfig(V(d), "fx/broken_particle.plist").has_value());
  EXPECT_TRUE(log.OneLineNaming("fx/broken_particle.plist"))
      << (log.lines().empty() ? "no line" : log.lines()[0]);
}

// The three texture cases each fail one stage later: "!!!" is not base64, the next decodes to
// "hello" but is not compressed, and the last inflates to 64 bytes that are no image. A zero
// lifespan fails because the rate would be 150 / 0. Names become part of the test names, so they
// must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadParticleTest,
    ::testing::Values(
        BadParticleCase{"no_max_particles", "maxParticles", {}},
        BadParticleCase{"no_lifespan", "particleLifespan", {}},
        BadParticleCase{"no_emitter_type", "emitterType", {}},
        BadParticleCase{"negative_count", "maxParticles", V(int64_t{-1})},
        BadParticleCase{"absurd_count", "maxParticles", V(int64_t{100001})},
        BadParticleCase{"fractional_count", "maxParticles", Real(10.5)},
        BadParticleCase{"count_as_word", "maxParticles", V(std::string("many"))},
        BadParticleCase{"emitter_type_2", "emitterType", Real(2)},
        BadParticleCase{"angle_is_array", "angle", V(PlistArray{})},
        BadParticleCase{"speed_huge", "speed", Real(1e30)},
        BadParticleCase{"negative_lifespan", "particleLifespan", Real(-1)},
        BadParticleCase{"zero_lifespan_without_rate", "particleLifespan", Real(0)},
        BadParticleCase{"bad_blend", "blendFuncSource", V(int64_t{12345})},
        BadParticleCase{"bad_position_type", "positionType", V(int64_t{3})},
        BadParticleCase{"texture_name_is_number", "textureFileName", V(int64_t{4})},
        BadParticleCase{"flipped_is_word", "yCoordFlipped", V(std::string("sideways"))},
        BadParticleCase{"texture_not_base64", "textureImageData", V(std::string("!!!"))},
        BadParticleCase{"texture_not_compressed", "textureImageData", V(std::string("aGVsbG8="))},
        BadParticleCase{"texture_not_an_image", "textureImageData",
                        V(Base64(Deflate(Bytes(64, 7), 15)))}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The table can only alter keys of a dictionary, so a root of the wrong type needs its own test.
TEST(BadParticleTest, RootMustBeADictionary) {
  LogCapture log;
  EXPECT_FALSE(ParseParticleConfig(V(PlistArray{}), "array.plist").has_value());
  EXPECT_TRUE(log.OneLineNaming("array.plist"));
}

}  // namespace
}  // namespace zk::formats
