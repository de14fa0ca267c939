/*
 * Checks how MeasureCoverage sorts the cells of an RGBA picture into clear, partly clear and
 * opaque, and how a CoverageGrid answers questions about rectangles. Two tests build small
 * pictures from alpha values, measure them and compare the result as letters. The last one skips
 * measuring and turns letters straight into a grid.
 */
#include "engine/formats/coverage_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/formats/coverage_letters.h"

namespace zk::formats {
namespace {

struct Pixel {
  int x, y;
  uint8_t alpha;
};

// width x height, every pixel at `alpha` but the listed ones.
std::vector<uint8_t> Picture(int width, int height, uint8_t alpha, const std::vector<Pixel>& set) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = alpha;
  // Four bytes a pixel, alpha last: (5, 1) in a picture 12 wide is byte (12 + 5) * 4 + 3 = 71. The
  // colour bytes stay zero.
  for (const Pixel& p : set) rgba[(static_cast<size_t>(p.y) * width + p.x) * 4 + 3] = p.alpha;
  return rgba;
}

// One letter per cell, rows top first: c clear, p partly clear, o opaque.
std::string Letters(const CoverageGrid& grid) {
  std::string out;
  for (int r = 0; r < grid.rows; ++r) {
    if (r > 0) out += '/';
    // Indexing the string relies on clear, partial and opaque having the values 0, 1 and 2.
    for (int c = 0; c < grid.columns; ++c) out += "cpo"[grid.At(c, r)];
  }
  return out;
}

// A cell is judged by its own pixels and those one step outside it. Column 1 starts at x = 4, so a
// see-through pixel at (4, 1) also marks column 0, while one at (5, 1) does not.
TEST(CoverageGridTest, EachCellCountsItsPixelsAndTheRingAFilterReads) {
  // 12 x 8 in cells of 4: three columns, two rows.
  struct Case {
    const char* name;
    uint8_t alpha;
    std::vector<Pixel> set;
    const char* cells;
  } cases[] = {
      {"all clear", 0, {}, "ccc/ccc"},
      {"all opaque", 255, {}, "ooo/ooo"},
      {"a translucent pixel inside a cell", 255, {{5, 1, 254}}, "opo/ooo"},
      {"at a cell's left edge: the ring of its left neighbour", 255, {{4, 1, 254}}, "ppo/ooo"},
      {"at a corner of four cells", 255, {{3, 4, 0}}, "ppo/ppo"},
      {"a faint pixel in the bottom-right cell's corner", 0, {{8, 7, 1}}, "ccc/cpp"},
      {"a faint pixel against the picture's edge", 0, {{11, 0, 1}}, "ccp/ccc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> rgba = Picture(12, 8, c.alpha, c.set);
    const CoverageGrid grid = MeasureCoverage(rgba.data(), 12, 8, 4);
    EXPECT_EQ(Letters(grid), c.cells);
    EXPECT_EQ(grid.IsAllOpaque(), std::string(c.cells) == "ooo/ooo");
  }
}

TEST(CoverageGridTest, RectanglesAskEveryCellTheyTouch) {
  // 10 x 6 in cells of 4: the last column and row are narrower.
  const std::vector<uint8_t> rgba = Picture(10, 6, 255, {{1, 1, 0}});
  const CoverageGrid grid = MeasureCoverage(rgba.data(), 10, 6, 4);
  ASSERT_EQ(Letters(grid), "poo/ooo");
  EXPECT_TRUE(grid.IsOpaqueWithin({4, 0, 6, 6}));
  EXPECT_TRUE(grid.IsOpaqueWithin({0, 4, 10, 2}));
  EXPECT_TRUE(grid.IsOpaqueWithin({8, 4, 2, 2}));
  // Pixels 3 and 4 are themselves opaque; the answer is still no, because it is given per cell and
  // the first cell has a hole at (1, 1).
  EXPECT_FALSE(grid.IsOpaqueWithin({3, 0, 2, 2})) << "touches the first column";
  EXPECT_FALSE(grid.IsOpaqueWithin({4, 0, 0, 6})) << "empty";
  EXPECT_FALSE(grid.IsClearWithin({0, 0, 2, 2}));
  EXPECT_FALSE(CoverageGrid{}.IsOpaqueWithin({0, 0, 1, 1})) << "unknown";
  EXPECT_FALSE(MeasureCoverage(nullptr, 10, 6).Known());
}

using zk::testing::GridOf;

TEST(CoverageGridTest, TheLargestOpaqueRectangleAmongTheCellsARectangleTouches) {
  struct Case {
    const char* name;
    const char* cells;  // cells of 4 pixels
    PixelRect within;
    PixelRect largest;
  } cases[] = {
      {"all opaque: the rectangle itself", "ooo/ooo", {1, 1, 10, 6}, {1, 1, 10, 6}},
      {"none opaque", "ppp/pcp", {0, 0, 12, 8}, {}},
      {"a cross: its wider bar", "pop/ooo/pop", {0, 0, 12, 12}, {0, 4, 12, 4}},
      {"a tall block beats a long row", "oop/oop/ooo", {0, 0, 12, 12}, {0, 0, 8, 12}},
      {"a hole in the middle", "ooo/opo/ooo", {0, 0, 12, 12}, {0, 0, 12, 4}},
      {"only the touched cells count", "ooo/ppo/ooo", {0, 0, 7, 12}, {0, 0, 7, 4}},
      {"an L: its longer arm", "oppp/oppp/oooo", {0, 0, 16, 12}, {0, 8, 16, 4}},
      {"empty rectangle", "ooo", {4, 0, 0, 4}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CoverageGrid grid = GridOf(c.cells, 4);
    // The answer is a block of opaque cells cut to the asked rectangle: two columns of three cells
    // give 8x12 = 96 pixels against 48 for the bottom row. On equal areas the table expects the
    // wide shape, as in the cross, where both bars cover 48.
    const PixelRect got = grid.LargestOpaqueWithin(c.within);
    EXPECT_EQ(got, c.largest) << got.x << "," << got.y << " " << got.width << "x" << got.height;
    if (!got.Empty()) {
      // An empty rectangle counts as not opaque, so it is left out here.
      EXPECT_TRUE(grid.IsOpaqueWithin(got));
    }
  }
  EXPECT_TRUE(CoverageGrid{}.LargestOpaqueWithin({0, 0, 4, 4}).Empty()) << "unknown";
}

}  // namespace
}  // namespace zk::formats
