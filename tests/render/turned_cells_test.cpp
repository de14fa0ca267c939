// The pieces a turned picture is drawn with: they cover exactly the cells
// that are not clear, and wherever two meet they share the corners along
// that edge (a corner in the middle of another piece's edge would crack or
// double-draw pixels there once turned).
#include "engine/render/turned_cells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/formats/coverage_letters.h"

namespace zk {
namespace {

using formats::CoverageGrid;

using zk::testing::GridOf;

bool IsTriangle(const TexelPiece& p) {
  return p.x[3] == p.x[2] && p.y[3] == p.y[2];
}

// The piece's outline, corner by corner.
std::vector<std::pair<float, float>> Outline(const TexelPiece& p) {
  if (IsTriangle(p)) return {{p.x[0], p.y[0]}, {p.x[1], p.y[1]}, {p.x[2], p.y[2]}};
  return {{p.x[0], p.y[0]}, {p.x[1], p.y[1]}, {p.x[3], p.y[3]}, {p.x[2], p.y[2]}};
}

bool Inside(const TexelPiece& piece, float x, float y) {
  const auto corners = Outline(piece);
  int sign = 0;
  for (size_t i = 0; i < corners.size(); ++i) {
    const auto [ax, ay] = corners[i];
    const auto [bx, by] = corners[(i + 1) % corners.size()];
    const float cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
    const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
    if (s == 0) return false;  // on an edge: test points avoid them
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return true;
}

// Whether (x, y) lies strictly between a and b on the segment.
bool WithinEdge(float x, float y, std::pair<float, float> a, std::pair<float, float> b) {
  const float cross = (b.first - a.first) * (y - a.second) - (b.second - a.second) * (x - a.first);
  if (std::fabs(cross) > 1e-4f) return false;
  const float dot = (x - a.first) * (b.first - a.first) + (y - a.second) * (b.second - a.second);
  const float length =
      (b.first - a.first) * (b.first - a.first) + (b.second - a.second) * (b.second - a.second);
  return dot > 1e-4f && dot < length - 1e-4f;
}

TEST(TurnedCellsTest, PiecesCoverTheCellsThatShowAndMeetCornerToCorner) {
  struct Case {
    const char* name;
    const char* cells;  // cells of 4 pixels
    size_t most_pieces;
  } cases[] = {
      {"a block: one rectangle", "ooo/ooo", 1},
      {"a diamond", "cpc/ppp/opo/cpc", 12},
      {"two legs under a body", "pppp/pppp/pcpc/pcpc", 8},
      {"a ring", "pppp/pccp/pppp", 10},
      {"offset rows", "ppcc/cppc/ccpp", 12},
      {"nothing shows", "cc/cc", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CoverageGrid grid = GridOf(c.cells, 4);
    const auto width = static_cast<float>(grid.columns * 4);
    const auto height = static_cast<float>(grid.rows * 4);
    const std::vector<TexelPiece> pieces = TurnedCellPieces(grid, 0, 0, width, height);
    EXPECT_LE(pieces.size(), c.most_pieces);
    // Every cell that is not clear lies in exactly one piece, no clear one in
    // any: sampled at points off every edge.
    for (int r = 0; r < grid.rows; ++r) {
      for (int col = 0; col < grid.columns; ++col) {
        for (const auto& [dx, dy] :
             {std::pair{1.3f, 1.1f}, std::pair{2.9f, 3.2f}, std::pair{0.7f, 3.6f}}) {
          const float x = static_cast<float>(col * 4) + dx, y = static_cast<float>(r * 4) + dy;
          int holding = 0;
          for (const TexelPiece& p : pieces) holding += Inside(p, x, y) ? 1 : 0;
          const bool shows = grid.At(col, r) != CoverageGrid::kClear;
          EXPECT_EQ(holding, shows ? 1 : 0) << "cell " << col << "," << r;
        }
      }
    }
    // No corner of one piece in the middle of another's edge.
    for (const TexelPiece& p : pieces) {
      for (const auto& [x, y] : Outline(p)) {
        for (const TexelPiece& q : pieces) {
          const auto edge = Outline(q);
          for (size_t i = 0; i < edge.size(); ++i) {
            EXPECT_FALSE(WithinEdge(x, y, edge[i], edge[(i + 1) % edge.size()]))
                << "corner " << x << "," << y;
          }
        }
      }
    }
  }
}

TEST(TurnedCellsTest, AQuadGetsPiecesOnlyWhenLeavingOutItsClearCellsPays) {
  // A quad over the whole 16 x 16 texture, texture coordinates 0..1, placed
  // turned by 30 degrees and scaled 2.
  const float c = 2 * std::cos(0.5236f), s = 2 * std::sin(0.5236f);
  auto at = [&](float u, float v) {
    const float x = u * 16, y = (1 - v) * 16;
    return QuadVertex{x * c - y * s, x * s + y * c, {255, 255, 255, 255}, u, v};
  };
  const Quad quad{{at(0, 1), at(1, 1), at(0, 0), at(1, 0)}};
  const CoverageGrid mostly_clear = GridOf("pccc/cccc/cccc/cccp", 4);
  const std::vector<Quad> cut = TurnedCellQuads(quad, mostly_clear, 16, 16);
  ASSERT_EQ(cut.size(), 2u);
  // Each piece's corners sit where the quad has those texture coordinates.
  for (const Quad& piece : cut) {
    for (const QuadVertex& v : piece.v) {
      const QuadVertex expected = at(v.u, v.v);
      EXPECT_NEAR(v.x, expected.x, 1e-3f);
      EXPECT_NEAR(v.y, expected.y, 1e-3f);
    }
  }
  EXPECT_TRUE(TurnedCellQuads(quad, GridOf("pppp/pppp/pppp/pppc", 4), 16, 16).empty())
      << "a sixteenth left out is not worth the pieces";
  EXPECT_TRUE(TurnedCellQuads(quad, CoverageGrid{}, 16, 16).empty()) << "cells unknown";
  Quad skewed = quad;
  skewed.v[3].x += 3;
  EXPECT_TRUE(TurnedCellQuads(skewed, mostly_clear, 16, 16).empty()) << "not a parallelogram";
}

}  // namespace
}  // namespace zk
