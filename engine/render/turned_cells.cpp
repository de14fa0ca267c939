/*
 * Cuts a quad down to the parts of its texture that are not clear. TurnedCellQuads turns the
 * quad's texture coordinates into a rectangle of texels, has TurnedCellPieces cover the cells
 * there, and places each piece's corners back on the quad. The covering is built in two passes:
 * grid rows become runs and equal neighbouring rows merge into slabs, then each run is cut against
 * the slabs above and below, which must be complete by then.
 */
#include "engine/render/turned_cells.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/texel_placement.h"

namespace zk {
namespace {

// A stretch of cells that are not clear, in texture pixels.
struct Run {
  float x0, x1;
};

// Rows of cells with the same runs, merged: no corner lies between them.
struct Slab {
  float y0, y1;
  std::vector<Run> runs;
};

// Exact float comparison works because equal ends come from the same cell multiples and the same
// clamping.
bool SameRuns(const std::vector<Run>& a, const std::vector<Run>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const Run& p, const Run& q) { return p.x0 == q.x0 && p.x1 == q.x1; });
}

// The corners along `run`'s edge where it meets `other`: its own ends and
// every end of the other slab's runs inside it.
std::vector<float> EdgeCorners(const Run& run, const Slab* other) {
  // The ends of `other` are taken strictly inside the run, since its own ends are already listed.
  // A run 0..48 beside one of 16..32 gives 0, 16, 32, 48.
  std::vector<float> xs{run.x0, run.x1};
  if (other) {
    for (const Run& o : other->runs) {
      for (const float x : {o.x0, o.x1}) {
        if (x > run.x0 && x < run.x1) xs.push_back(x);
      }
    }
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  return xs;
}

TexelPiece Triangle(float ax, float ay, float bx, float by, float cx, float cy) {
  return {{ax, bx, cx, cx}, {ay, by, cy, cy}};
}

}  // namespace

std::vector<TexelPiece> TurnedCellPieces(const formats::CoverageGrid& grid, float x0, float y0,
                                         float x1, float y1) {
  std::vector<TexelPiece> pieces;
  if (!grid.Known() || x1 <= x0 || y1 <= y0) return pieces;
  const int cell = grid.cell;
  const int c0 = std::max(0, static_cast<int>(x0) / cell);
  // When x1 falls on a cell border this takes in one column too many: with cells of 16 and x1 = 32
  // it gives column 2, which starts at 32. Clamping to x1 leaves that column no width, and the row
  // loop drops the matching extra row the same way.
  const int c1 = std::min(grid.columns - 1, static_cast<int>(std::ceil(x1)) / cell);
  const int r0 = std::max(0, static_cast<int>(y0) / cell);
  const int r1 = std::min(grid.rows - 1, static_cast<int>(std::ceil(y1)) / cell);
  std::vector<Slab> slabs;
  std::vector<Run> runs;
  for (int r = r0; r <= r1; ++r) {
    const float b0 = std::max(y0, static_cast<float>(r * cell));
    const float b1 = std::min(y1, static_cast<float>((r + 1) * cell));
    if (b1 <= b0) continue;
    runs.clear();
    for (int c = c0; c <= c1;) {
      if (grid.At(c, r) == formats::CoverageGrid::kClear) {
        ++c;
        continue;
      }
      // Partial and opaque cells count alike; only a clear cell ends a run.
      int end = c + 1;
      while (end <= c1 && grid.At(end, r) != formats::CoverageGrid::kClear) ++end;
      const float a0 = std::max(x0, static_cast<float>(c * cell));
      const float a1 = std::min(x1, static_cast<float>(end * cell));
      if (a1 > a0) runs.push_back({a0, a1});
      c = end;
    }
    // Rows 0..16 and 16..32 with the same runs become one slab 0..32, which saves pieces and
    // corners.
    if (!slabs.empty() && slabs.back().y1 == b0 && SameRuns(slabs.back().runs, runs)) {
      slabs.back().y1 = b1;
    } else {
      // A row that is clear throughout is stored too, with no runs, so the slabs on either side of
      // it are not taken for neighbours.
      slabs.push_back({b0, b1, runs});
    }
  }
  for (size_t s = 0; s < slabs.size(); ++s) {
    const Slab& slab = slabs[s];
    const Slab* above = s > 0 && slabs[s - 1].y1 == slab.y0 ? &slabs[s - 1] : nullptr;
    const Slab* below =
        s + 1 < slabs.size() && slabs[s + 1].y0 == slab.y1 ? &slabs[s + 1] : nullptr;
    for (const Run& run : slab.runs) {
      const std::vector<float> top = EdgeCorners(run, above);
      const std::vector<float> bottom = EdgeCorners(run, below);
      // Neither neighbour adds a corner, so a plain rectangle will do. The larger row comes first,
      // as TexelPiece orders its corners.
      if (top.size() == 2 && bottom.size() == 2) {
        pieces.push_back({{run.x0, run.x1, run.x0, run.x1}, {slab.y1, slab.y1, slab.y0, slab.y0}});
        continue;
      }
      // Zip the two edges together, always stepping along the one whose next
      // corner comes first.
      size_t i = 0, j = 0;
      // Each step makes one triangle, from a stretch of one edge to the current corner of the
      // other. With top corners 0, 16, 48 and bottom corners 0, 48 the top steps twice and the
      // bottom once: three triangles that fill the run exactly.
      while (i + 1 < top.size() || j + 1 < bottom.size()) {
        // The size tests come first so that no corner past the end of a finished edge is read.
        if (i + 1 < top.size() && (j + 1 == bottom.size() || top[i + 1] <= bottom[j + 1])) {
          pieces.push_back(Triangle(top[i], slab.y0, top[i + 1], slab.y0, bottom[j], slab.y1));
          ++i;
        } else {
          pieces.push_back(Triangle(bottom[j], slab.y1, bottom[j + 1], slab.y1, top[i], slab.y0));
          ++j;
        }
      }
    }
  }
  return pieces;
}

std::vector<Quad> TurnedCellQuads(const Quad& quad, const formats::CoverageGrid& grid,
                                  int texture_width, int texture_height) {
  std::vector<Quad> out;
  if (!grid.Known()) return out;
  const std::optional<TexelPlacement> placement =
      TexelPlacement::Of(quad, texture_width, texture_height);
  if (!placement) return out;
  const auto w = static_cast<float>(texture_width), h = static_cast<float>(texture_height);
  const QuadVertex &v0 = quad.v[0], &v1 = quad.v[1], &v2 = quad.v[2], &v3 = quad.v[3];
  // Minimum and maximum over all four corners, so a mirrored or turned picture still gives a
  // rectangle with x0 <= x1.
  const float x0 = std::min({v0.u, v1.u, v2.u, v3.u}) * w;
  const float x1 = std::max({v0.u, v1.u, v2.u, v3.u}) * w;
  const float y0 = std::min({v0.v, v1.v, v2.v, v3.v}) * h;
  const float y1 = std::max({v0.v, v1.v, v2.v, v3.v}) * h;
  const std::vector<TexelPiece> pieces = TurnedCellPieces(grid, x0, y0, x1, y1);
  float kept = 0;
  for (const TexelPiece& p : pieces) {
    // The parallelogram on the first three corners: a rectangle's area,
    // twice a triangle's.
    const float twice =
        std::fabs((p.x[1] - p.x[0]) * (p.y[2] - p.y[0]) - (p.x[2] - p.x[0]) * (p.y[1] - p.y[0]));
    // The repeated last corner marks a triangle. One with legs of 16 has a product of 256 and
    // counts 128, while a 16 by 16 rectangle counts the full 256.
    kept += p.x[3] == p.x[2] && p.y[3] == p.y[2] ? twice / 2 : twice;
  }
  constexpr float kWorthCutting = 5.0f / 6;
  // For a 96 by 96 rectangle, 9216 texels, the pieces are used only if they cover no more than
  // about 7680. Having no pieces at all, as when every cell is clear, gives an empty result too.
  if (pieces.empty() || kept > kWorthCutting * (x1 - x0) * (y1 - y0)) return out;
  out.reserve(pieces.size());
  for (const TexelPiece& p : pieces) {
    Quad q;
    // Corner order carries over, so a triangle becomes a quad whose last two vertices coincide.
    for (int i = 0; i < 4; ++i) q.v[i] = placement->At(p.x[i], p.y[i]);
    out.push_back(q);
  }
  return out;
}

}  // namespace zk
