/*
 * Finds the smallest rectangle around the pixels of an RGBA picture whose alpha is not zero, and
 * can widen it by one pixel. Clear rows are cut from the top and bottom first, then the columns
 * are searched in the rows left over.
 */
#include "engine/formats/visible_bounds.h"

#include <algorithm>

namespace zk::formats {
namespace {

bool RowHasAlpha(const uint8_t* row, int from, int to) {
  for (int x = from; x < to; ++x) {
    if (row[x * 4 + 3] != 0) return true;
  }
  return false;
}

}  // namespace

PixelRect FindVisibleBounds(const uint8_t* rgba, int width, int height) {
  if (!rgba || width <= 0 || height <= 0) return {};
  const size_t stride = static_cast<size_t>(width) * 4;
  auto row = [&](int y) { return rgba + stride * static_cast<size_t>(y); };
  int top = 0;
  while (top < height && !RowHasAlpha(row(top), 0, width)) ++top;
  if (top == height) return {};
  // Row top holds a visible pixel, so this scan stops there at the latest and the column search is
  // sure to set left and right.
  int bottom = height - 1;
  while (bottom > top && !RowHasAlpha(row(bottom), 0, width)) --bottom;
  // Columns: each row only needs looking at outside the span found so far.
  int left = width, right = -1;
  for (int y = top; y <= bottom; ++y) {
    const uint8_t* r = row(y);
    for (int x = 0; x < left; ++x) {
      if (r[x * 4 + 3] != 0) {
        left = x;
        break;
      }
    }
    for (int x = width - 1; x > right; --x) {
      if (r[x * 4 + 3] != 0) {
        right = x;
        break;
      }
    }
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

// Example: width 10 and bounds with x 0, width 4 give x0 0 and x1 5, so the side at the border
// does not grow. Empty bounds stay empty.
PixelRect WithFilterMargin(const PixelRect& bounds, int width, int height) {
  if (bounds.Empty()) return bounds;
  const int x0 = std::max(0, bounds.x - 1), y0 = std::max(0, bounds.y - 1);
  const int x1 = std::min(width, bounds.x + bounds.width + 1);
  const int y1 = std::min(height, bounds.y + bounds.height + 1);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace zk::formats
