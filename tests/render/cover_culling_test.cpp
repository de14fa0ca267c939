// What of a quad still shows under opaque quads drawn after it: the pieces
// around each cover carry the texture coordinates the whole quad has there,
// quads the cutting cannot follow go only when a cover holds all of them,
// and covers drawn before a quad hide nothing of it.
#include "engine/render/cover_culling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace zk {
namespace {

// x0..x1, y0..y1 with texture coordinates u = x / 100, v = 1 - y / 100 (a
// flipped quad, x0 > x1, keeps that mapping).
Quad Box(float x0, float y0, float x1, float y1, Color4B color = {255, 255, 255, 255}) {
  Quad q{};
  const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
  for (int i = 0; i < 4; ++i) q.v[i] = {xs[i], ys[i], color, xs[i] / 100, 1 - ys[i] / 100};
  return q;
}

Quad Turned(const Quad& quad, float degrees, float cx, float cy) {
  Quad q = quad;
  const float r = degrees * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
  for (QuadVertex& v : q.v) {
    const float x = v.x - cx, y = v.y - cy;
    v.x = cx + x * c - y * s;
    v.y = cy + x * s + y * c;
  }
  return q;
}

bool SameQuad(const Quad& a, const Quad& b) {
  for (int i = 0; i < 4; ++i) {
    const QuadVertex &p = a.v[i], &q = b.v[i];
    if (p.x != q.x || p.y != q.y || p.u != q.u || p.v != q.v || !(p.color == q.color)) return false;
  }
  return true;
}

float Area(const Quad& q) {
  return std::fabs((q.v[1].x - q.v[0].x) * (q.v[2].y - q.v[0].y));
}

TEST(CoverCullingTest, WhatShowsOfAQuadUnderALaterCover) {
  struct Case {
    const char* name;
    Quad quad;
    WindowBox cover;
    size_t pieces;
    float area;  // of the pieces together
    bool dropped;
    bool whole;  // kept as it is
  } cases[] = {
      {"cover over its right half", Box(0, 0, 10, 10), {5, -5, 15, 15}, 1, 50, false, false},
      {"cover inside it: four pieces around", Box(0, 0, 10, 10), {2, 3, 6, 8}, 4, 80, false, false},
      {"cover over a corner", Box(0, 0, 10, 10), {6, 6, 20, 20}, 2, 84, false, false},
      {"flipped, cover over its left part",
       Box(10, 0, 0, 10),
       {-1, -1, 4, 11},
       1,
       60,
       false,
       false},
      {"cover beside it, edges touching", Box(0, 0, 10, 10), {10, 0, 20, 10}, 1, 100, false, true},
      {"held whole", Box(0, 0, 10, 10), {0, 0, 10, 10}, 0, 0, true, false},
      {"turned, strictly inside",
       Turned(Box(4, 4, 6, 6), 30, 5, 5),
       {0, 0, 10, 10},
       0,
       0,
       true,
       false},
      {"turned, a corner past the cover",
       Turned(Box(0, 0, 10, 10), 30, 5, 5),
       {0, 0, 10, 10},
       1,
       0,
       false,
       true},
      {"two colours, partly covered",
       [] {
         Quad q = Box(0, 0, 10, 10);
         q.v[3].color = {0, 0, 0, 255};
         return q;
       }(),
       {5, -5, 15, 15},
       1,
       100,
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Quad> quads = {c.quad, Box(-50, -50, -40, -40)};
    const std::vector<std::optional<WindowBox>> covers = {std::nullopt, c.cover};
    std::vector<ShownPart> shown;
    EXPECT_EQ(CullCovered(quads, covers, &shown), c.dropped ? 1u : 0u);
    ASSERT_EQ(shown.size(), c.pieces + 1);
    EXPECT_EQ(shown.back().source, 1u) << "the cover itself, last as drawn";
    if (c.whole) {
      EXPECT_TRUE(SameQuad(shown[0].quad, c.quad));
      continue;
    }
    float area = 0;
    for (size_t i = 0; i < c.pieces; ++i) {
      const Quad& piece = shown[i].quad;
      EXPECT_EQ(shown[i].source, 0u);
      area += Area(piece);
      // Same orientation as the quad, and its texture mapping at each corner.
      EXPECT_EQ(piece.v[0].x < piece.v[1].x, c.quad.v[0].x < c.quad.v[1].x);
      for (const QuadVertex& v : piece.v) {
        EXPECT_NEAR(v.u, v.x / 100, 1e-6);
        EXPECT_NEAR(v.v, 1 - v.y / 100, 1e-6);
        EXPECT_FALSE(v.x > c.cover.x0 && v.x < c.cover.x1 && v.y > c.cover.y0 && v.y < c.cover.y1)
            << "a corner inside the cover";
      }
    }
    EXPECT_FLOAT_EQ(area, c.area);
  }
}

TEST(CoverCullingTest, ACoverHidesOnlyWhatCameBeforeIt) {
  const std::vector<Quad> quads = {Box(0, 0, 10, 10), Box(0, 0, 10, 10), Box(2, 2, 4, 4)};
  const std::vector<std::optional<WindowBox>> covers = {std::nullopt, WindowBox{0, 0, 10, 10},
                                                        std::nullopt};
  std::vector<ShownPart> shown;
  EXPECT_EQ(CullCovered(quads, covers, &shown), 1u);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].source, 1u);
  EXPECT_EQ(shown[1].source, 2u);
  // Untouched quads are passed on exactly as given.
  EXPECT_TRUE(SameQuad(shown[1].quad, quads[2]));
}

}  // namespace
}  // namespace zk
