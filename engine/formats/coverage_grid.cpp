#include "engine/formats/coverage_grid.h"

#include <algorithm>

namespace zk::formats {

bool CoverageGrid::IsAllOpaque() const {
  return Known() && std::all_of(cells.begin(), cells.end(), [](uint8_t c) { return c == kOpaque; });
}

PixelRect CoverageGrid::LargestOpaqueWithin(const PixelRect& rect) const {
  if (!Known() || rect.Empty()) return {};
  const int c0 = std::max(0, rect.x / cell), r0 = std::max(0, rect.y / cell);
  const int c1 = std::min(columns - 1, (rect.x + rect.width - 1) / cell);
  const int r1 = std::min(rows - 1, (rect.y + rect.height - 1) / cell);
  if (c0 > c1 || r0 > r1) return {};
  // Row by row, how many opaque cells stand above each column (that row
  // included), and the widest stretch under each such height: the largest
  // rectangle under a histogram, with a stack of rising heights.
  const int span = c1 - c0 + 1;
  // Kept between calls: a frame asks this of many quads.
  thread_local std::vector<int> height, stack;
  height.assign(static_cast<size_t>(span), 0);
  stack.reserve(static_cast<size_t>(span) + 1);
  int best = 0, best_c0 = 0, best_c1 = -1, best_r0 = 0, best_r1 = -1;
  for (int r = r0; r <= r1; ++r) {
    for (int i = 0; i < span; ++i) {
      height[static_cast<size_t>(i)] =
          At(c0 + i, r) == kOpaque ? height[static_cast<size_t>(i)] + 1 : 0;
    }
    stack.clear();
    for (int i = 0; i <= span; ++i) {
      const int h = i < span ? height[static_cast<size_t>(i)] : 0;
      while (!stack.empty() && height[static_cast<size_t>(stack.back())] >= h) {
        const int top = height[static_cast<size_t>(stack.back())];
        stack.pop_back();
        const int left = stack.empty() ? 0 : stack.back() + 1;
        const int area = top * (i - left);
        if (area > best) {
          best = area;
          best_c0 = c0 + left, best_c1 = c0 + i - 1;
          best_r0 = r - top + 1, best_r1 = r;
        }
      }
      stack.push_back(i);
    }
  }
  if (best == 0) return {};
  const int x0 = std::max(rect.x, best_c0 * cell), y0 = std::max(rect.y, best_r0 * cell);
  const int x1 = std::min(rect.x + rect.width, (best_c1 + 1) * cell);
  const int y1 = std::min(rect.y + rect.height, (best_r1 + 1) * cell);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

bool CoverageGrid::AllCellsAre(const PixelRect& rect, Cell cell_kind) const {
  if (!Known() || rect.Empty()) return false;
  const int c0 = std::max(0, rect.x / cell), r0 = std::max(0, rect.y / cell);
  const int c1 = std::min(columns - 1, (rect.x + rect.width - 1) / cell);
  const int r1 = std::min(rows - 1, (rect.y + rect.height - 1) / cell);
  if (c0 > c1 || r0 > r1) return false;
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      if (At(c, r) != cell_kind) return false;
    }
  }
  return true;
}

CoverageGrid MeasureCoverage(const uint8_t* rgba, int width, int height, int cell) {
  CoverageGrid grid;
  if (!rgba || width <= 0 || height <= 0 || cell <= 0) return grid;
  grid.cell = cell;
  grid.columns = (width + cell - 1) / cell;
  grid.rows = (height + cell - 1) / cell;
  const size_t count = static_cast<size_t>(grid.columns) * grid.rows;
  // Per cell: some pixel not clear, every pixel opaque (over the cell and
  // its ring, clamped to the picture as the texture's edge clamping is).
  std::vector<uint8_t> any(count, 0), all(count, 1);
  std::vector<uint8_t> row_any(grid.columns), row_all(grid.columns);
  const size_t stride = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rgba + stride * static_cast<size_t>(y);
    for (int c = 0; c < grid.columns; ++c) {
      const int x0 = std::max(0, c * cell - 1), x1 = std::min(width, (c + 1) * cell + 1);
      unsigned or_alpha = 0, and_alpha = 255;
      for (int x = x0; x < x1; ++x) {
        const unsigned a = row[x * 4 + 3];
        or_alpha |= a;
        and_alpha &= a;
      }
      row_any[c] = or_alpha != 0;
      row_all[c] = and_alpha == 255;
    }
    // The row belongs to its own cell row and is the ring of the cell rows
    // just above and below when it lies at their edge.
    const int r_lo = y == 0 ? 0 : (y - 1) / cell, r_hi = std::min(grid.rows - 1, (y + 1) / cell);
    for (int r = r_lo; r <= r_hi; ++r) {
      uint8_t* cell_any = &any[static_cast<size_t>(r) * grid.columns];
      uint8_t* cell_all = &all[static_cast<size_t>(r) * grid.columns];
      for (int c = 0; c < grid.columns; ++c) {
        cell_any[c] |= row_any[c];
        cell_all[c] &= row_all[c];
      }
    }
  }
  grid.cells.resize(count);
  for (size_t i = 0; i < count; ++i) {
    grid.cells[i] =
        all[i] ? CoverageGrid::kOpaque : (any[i] ? CoverageGrid::kPartial : CoverageGrid::kClear);
  }
  return grid;
}

}  // namespace zk::formats
