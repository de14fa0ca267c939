/*
 * Paints a few faint pixels on a clear picture and checks the smallest rectangle that holds them,
 * then the same rectangle grown by one pixel a side and clipped to the picture.
 */
#include "engine/formats/visible_bounds.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zk::formats {
namespace {

// A 7 x 5 picture, clear but for the listed pixels (alpha 1: faint still counts).
Image WithPixels(const std::vector<std::pair<int, int>>& shown) {
  Image image;
  image.width = 7;
  image.height = 5;
  image.rgba.assign(size_t{7} * 5 * 4, 0);
  // Rows are 7 pixels of 4 bytes, alpha last: pixel (3, 2) sets byte (2 * 7 + 3) * 4 + 3 = 71.
  for (auto [x, y] : shown) image.rgba[(static_cast<size_t>(y) * 7 + x) * 4 + 3] = 1;
  return image;
}

TEST(VisibleBoundsTest, HoldsEveryPixelThatIsNotClear) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> shown;
    PixelRect bounds, with_margin;
  } cases[] = {
      {"all clear", {}, {}, {}},
      {"one pixel inside", {{3, 2}}, {3, 2, 1, 1}, {2, 1, 3, 3}},
      {"opposite corners", {{0, 0}, {6, 4}}, {0, 0, 7, 5}, {0, 0, 7, 5}},
      {"a column and a row apart", {{1, 3}, {5, 1}}, {1, 1, 5, 3}, {0, 0, 7, 5}},
      {"against the right edge", {{6, 2}, {4, 3}}, {4, 2, 3, 2}, {3, 1, 4, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Image image = WithPixels(c.shown);
    const PixelRect bounds = FindVisibleBounds(image);
    EXPECT_EQ(bounds, c.bounds);
    EXPECT_EQ(WithFilterMargin(bounds, image.width, image.height), c.with_margin);
  }
}

}  // namespace
}  // namespace zk::formats
