// Coverage grids written as letters, one per cell, rows top first and
// separated by '/': c clear, p partly clear, o opaque.
#pragma once

#include <string>

#include "engine/formats/coverage_grid.h"

namespace zk::testing {

inline formats::CoverageGrid GridOf(const std::string& letters, int cell) {
  using formats::CoverageGrid;
  CoverageGrid grid;
  grid.cell = cell;
  grid.rows = 1;
  for (const char ch : letters) {
    if (ch == '/') {
      ++grid.rows;
      continue;
    }
    grid.cells.push_back(ch == 'o'   ? CoverageGrid::kOpaque
                         : ch == 'p' ? CoverageGrid::kPartial
                                     : CoverageGrid::kClear);
  }
  grid.columns = static_cast<int>(grid.cells.size()) / grid.rows;
  return grid;
}

}  // namespace zk::testing
