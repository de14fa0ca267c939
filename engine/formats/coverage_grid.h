// Which parts of a picture are clear, opaque or neither, in square cells,
// measured once when the picture becomes a texture. Sprites leave wholly
// clear cells out of their quads, and the renderer skips what an opaque part
// drawn later hides. Linear filtering reads up to one pixel beyond the point
// it samples, so each cell's verdict holds for its pixels and the one-pixel
// ring around them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/formats/pixel_rect.h"

namespace zk::formats {

// Side of a cell in pixels: small enough to follow a face's outline, large
// enough that a picture stays a few dozen quads.
inline constexpr int kCoverageCell = 16;

struct CoverageGrid {
  enum Cell : uint8_t { kClear = 0, kPartial = 1, kOpaque = 2 };

  int cell = 0;  // 0: nothing known, every cell counts as partial
  int columns = 0;
  int rows = 0;
  std::vector<uint8_t> cells;  // row-major, top row first

  bool Known() const { return cell > 0; }
  Cell At(int column, int row) const {
    return static_cast<Cell>(cells[static_cast<size_t>(row) * columns + column]);
  }
  // Whether every pixel a linear filter may read while sampling inside
  // `rect` (texture pixels, origin top-left) is opaque, or clear.
  bool IsOpaqueWithin(const PixelRect& rect) const { return AllCellsAre(rect, kOpaque); }
  bool IsClearWithin(const PixelRect& rect) const { return AllCellsAre(rect, kClear); }
  // Every cell opaque: so is every pixel.
  bool IsAllOpaque() const;
  // The largest rectangle of opaque cells among those `rect` touches, cut to
  // `rect`: a linear filter sampling inside it reads only opaque pixels.
  // Empty when no cell there is opaque.
  PixelRect LargestOpaqueWithin(const PixelRect& rect) const;

 private:
  bool AllCellsAre(const PixelRect& rect, Cell cell_kind) const;
};

// The grid of `rgba` (width * height pixels, top row first; only alpha is
// read); an unknown grid for no pixels.
CoverageGrid MeasureCoverage(const uint8_t* rgba, int width, int height, int cell = kCoverageCell);

}  // namespace zk::formats
