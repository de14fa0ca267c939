// The demo's own pieces: the hue rotation matrix and the command line.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "tools/engine_demo/demo_options.h"
#include "tools/engine_demo/hue_rotation.h"

namespace zk::demo {
namespace {

// Reads the nine floats column by column: out[r] takes m[r], m[3 + r] and m[6 + r]. The layout
// matters to the cases below, as a transposed matrix would turn red at 120 degrees into blue
// instead of green.
std::array<float, 3> Apply(const std::array<float, 9>& m, std::array<float, 3> v) {
  std::array<float, 3> out{};
  for (int r = 0; r < 3; ++r) out[r] = m[r] * v[0] + m[3 + r] * v[1] + m[6 + r] * v[2];
  return out;
}

TEST(HueRotationMatrix, TurnsPrimariesAndKeepsGrey) {
  const struct {
    float degrees;
    std::array<float, 3> in, out;
  } cases[] = {
      {0, {1, 0, 0}, {1, 0, 0}},    {120, {1, 0, 0}, {0, 1, 0}},
      {240, {1, 0, 0}, {0, 0, 1}},  {120, {0, 0, 1}, {1, 0, 0}},
      {360, {0, 1, 0}, {0, 1, 0}},  {37, {.4f, .4f, .4f}, {.4f, .4f, .4f}},
      {-120, {0, 1, 0}, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    const std::array<float, 3> got = Apply(HueRotationMatrix(c.degrees), c.in);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.out[i], 1e-5f) << i;
  }
}

// Takes the dot product of each pair of columns: 1 for a column with itself, 0 for two different
// ones. Such a matrix keeps lengths and angles, which the few colours above cannot show for 73
// degrees.
TEST(HueRotationMatrix, IsARotation) {
  const std::array<float, 9> m = HueRotationMatrix(73);
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 3; ++b) {
      float dot = 0;
      for (int k = 0; k < 3; ++k) dot += m[a * 3 + k] * m[b * 3 + k];
      EXPECT_NEAR(dot, a == b ? 1.0f : 0.0f, 1e-5f) << a << "," << b;
    }
  }
}

// Puts a program name in front, where argv[0] stands, so the cases list only the options. args is
// a copy, so the insertion leaves the caller's list as it was.
std::optional<DemoOptions> Parse(std::vector<const char*> args, std::string* error) {
  args.insert(args.begin(), "zk_engine_demo");
  return ParseDemoOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(DemoOptions, ReadsEveryOption) {
  std::string error;
  const auto options = Parse({"--headless", "--frames", "30", "--screenshot", "out.png"}, &error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->headless);
  EXPECT_EQ(options->frames, 30);
  EXPECT_EQ(options->screenshot, "out.png");
  // With no options only the program name is passed, and parsing must still succeed.
  const auto defaults = Parse({}, &error);
  ASSERT_TRUE(defaults);
  EXPECT_FALSE(defaults->headless);
  EXPECT_FALSE(defaults->frames);
  EXPECT_TRUE(defaults->screenshot.empty());
}

// The message must contain the offending text: the option itself when it is unknown or lacks its
// value, otherwise the bad value. "12x" would slip through a parser that stops at the first
// character that is no digit.
TEST(DemoOptions, RefusesBadInputNamingIt) {
  const struct {
    std::vector<const char*> args;
    const char* named;
  } cases[] = {
      {{"--frames"}, "--frames"},   {{"--frames", "ten"}, "ten"},       {{"--frames", "-1"}, "-1"},
      {{"--frames", "12x"}, "12x"}, {{"--screenshot"}, "--screenshot"}, {{"--window"}, "--window"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    // Fresh for each case, so an earlier message cannot satisfy the search.
    std::string error;
    EXPECT_FALSE(Parse(c.args, &error));
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace zk::demo
