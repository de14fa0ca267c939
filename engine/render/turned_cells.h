// The cells of a picture that are not clear, as pieces a turned quad can be
// drawn with. Turned on screen, two pieces meeting along an edge only share
// its pixels exactly when they share its end points: a piece corner in the
// middle of another's edge (a T-junction) lands a rounding off that edge
// after the turn, and pixels along it are then drawn twice or not at all. So
// the pieces here are bands of cells whose edges along a neighbouring band
// carry every corner of that band too, cut into triangles between them.
#pragma once

#include <vector>

#include "engine/core/renderer.h"
#include "engine/formats/coverage_grid.h"

namespace zk {

// A piece in texture pixels (rows top first): a rectangle by its corners
// bottom-left, bottom-right, top-left, top-right (bottom: the larger row), or
// a triangle with its last corner given twice.
struct TexelPiece {
  float x[4];
  float y[4];
};

// Pieces covering every cell of `grid` that is not clear within the texture
// pixels x0..x1, y0..y1, no two overlapping, meeting only corner to corner.
std::vector<TexelPiece> TurnedCellPieces(const formats::CoverageGrid& grid, float x0, float y0,
                                         float x1, float y1);

// `quad` (one picture, texture coordinates an affine map of its corners)
// as the pieces of its texture's cells that are not clear, each corner placed
// where the quad has its texture coordinates. Empty when the texture's cells
// are not known, the quad is no such parallelogram, or leaving out the clear
// cells would save less than a sixth of it: then the quad is drawn whole.
std::vector<Quad> TurnedCellQuads(const Quad& quad, const formats::CoverageGrid& grid,
                                  int texture_width, int texture_height);

}  // namespace zk
