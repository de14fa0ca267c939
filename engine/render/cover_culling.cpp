#include "engine/render/cover_culling.h"

#include <algorithm>
#include <cmath>

#include "engine/render/program_state.h"
#include "engine/render/shader_program.h"
#include "engine/render/texel_placement.h"
#include "engine/render/texture.h"

namespace zk {
namespace {

// The most covers one flush remembers and the most pieces one quad is cut
// into: beyond them a quad is drawn with more of it than needed, never less.
constexpr size_t kMaxCovers = 64;
constexpr size_t kMaxPieces = 96;

// Corners bottom-left, bottom-right, top-left, top-right: unturned and
// unskewed means two horizontal and two vertical edges (a flip is fine).
bool Unturned(const Quad& q) {
  const QuadVertex* v = q.v;
  return v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[2].x && v[1].x == v[3].x;
}

WindowBox BoundsOf(const Quad& q) {
  WindowBox b{q.v[0].x, q.v[0].y, q.v[0].x, q.v[0].y};
  for (const QuadVertex& v : q.v) {
    b.x0 = std::min(b.x0, v.x), b.y0 = std::min(b.y0, v.y);
    b.x1 = std::max(b.x1, v.x), b.y1 = std::max(b.y1, v.y);
  }
  return b;
}

bool Overlap(const WindowBox& a, const WindowBox& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool Holds(const WindowBox& outer, const WindowBox& inner) {
  return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 &&
         outer.y1 >= inner.y1;
}

bool HoldsStrictly(const WindowBox& outer, const WindowBox& inner) {
  return outer.x0 < inner.x0 && outer.y0 < inner.y0 && outer.x1 > inner.x1 && outer.y1 > inner.y1;
}

// An unturned quad of one colour whose texture coordinates are an affine map
// of its position can be cut anywhere: each piece samples what the whole
// quad sampled at the same pixels.
bool CanBeCut(const Quad& q) {
  const QuadVertex* v = q.v;
  if (!Unturned(q) || v[0].x == v[1].x || v[0].y == v[2].y) return false;
  for (int i = 1; i < 4; ++i) {
    if (!(v[i].color == v[0].color)) return false;
  }
  constexpr float kSlack = 1e-6f;
  return std::fabs(v[3].u - (v[1].u + v[2].u - v[0].u)) < kSlack &&
         std::fabs(v[3].v - (v[1].v + v[2].v - v[0].v)) < kSlack;
}

// The part of `q` inside `box` (which lies within it), corners in the same
// order and orientation, texture coordinates where the whole quad has them.
Quad Piece(const Quad& q, const WindowBox& box) {
  const QuadVertex* v = q.v;
  const float left = v[0].x <= v[1].x ? box.x0 : box.x1;
  const float right = v[0].x <= v[1].x ? box.x1 : box.x0;
  const float bottom = v[0].y <= v[2].y ? box.y0 : box.y1;
  const float top = v[0].y <= v[2].y ? box.y1 : box.y0;
  const float xs[4] = {left, right, left, right}, ys[4] = {bottom, bottom, top, top};
  const float dx = v[1].x - v[0].x, dy = v[2].y - v[0].y;
  Quad out = q;
  for (int i = 0; i < 4; ++i) {
    const float s = (xs[i] - v[0].x) / dx, t = (ys[i] - v[0].y) / dy;
    out.v[i].x = xs[i];
    out.v[i].y = ys[i];
    out.v[i].u = v[0].u + s * (v[1].u - v[0].u) + t * (v[2].u - v[0].u);
    out.v[i].v = v[0].v + s * (v[1].v - v[0].v) + t * (v[2].v - v[0].v);
  }
  return out;
}

// `box` less `cover` (which overlaps it): up to four rectangles, the bands
// below and above the cover and the pieces left and right of it.
void Subtract(const WindowBox& box, const WindowBox& cover, std::vector<WindowBox>* out) {
  const float y0 = std::max(box.y0, cover.y0), y1 = std::min(box.y1, cover.y1);
  if (cover.y0 > box.y0) out->push_back({box.x0, box.y0, box.x1, cover.y0});
  if (cover.y1 < box.y1) out->push_back({box.x0, cover.y1, box.x1, box.y1});
  if (cover.x0 > box.x0) out->push_back({box.x0, y0, cover.x0, y1});
  if (cover.x1 < box.x1) out->push_back({cover.x1, y0, box.x1, y1});
}

struct Cover {
  WindowBox box;
  float area;
};

// The largest upright box centred in the parallelogram with corners q0, q1
// (along one edge) and q2 (along the other). Half its sides (hx, hy) must
// keep each corner inside: in the parallelogram's own coordinates
// |m00| hx + |m01| hy <= 1 and |m10| hx + |m11| hy <= 1; the largest hx * hy
// lies where one bound alone is best or where both meet.
std::optional<WindowBox> UprightBoxInside(Vec2 q0, Vec2 q1, Vec2 q2) {
  const float e1x = (q1.x - q0.x) / 2, e1y = (q1.y - q0.y) / 2;
  const float e2x = (q2.x - q0.x) / 2, e2y = (q2.y - q0.y) / 2;
  const float det = e1x * e2y - e2x * e1y;
  if (std::fabs(det) < 1e-9f) return std::nullopt;
  const float a1 = std::fabs(e2y / det), b1 = std::fabs(e2x / det);
  const float a2 = std::fabs(e1y / det), b2 = std::fabs(e1x / det);
  auto fits = [&](float hx, float hy) {
    constexpr float kSlack = 1 + 1e-5f;
    return hx > 0 && hy > 0 && a1 * hx + b1 * hy <= kSlack && a2 * hx + b2 * hy <= kSlack;
  };
  float best_x = 0, best_y = 0;
  auto consider = [&](float hx, float hy) {
    if (fits(hx, hy) && hx * hy > best_x * best_y) best_x = hx, best_y = hy;
  };
  if (a1 > 0 && b1 > 0) consider(1 / (2 * a1), 1 / (2 * b1));
  if (a2 > 0 && b2 > 0) consider(1 / (2 * a2), 1 / (2 * b2));
  const float cross = a1 * b2 - a2 * b1;
  if (std::fabs(cross) > 1e-12f) consider((b2 - b1) / cross, (a1 - a2) / cross);
  if (best_x <= 0) return std::nullopt;
  const float cx = (q1.x + q2.x) / 2, cy = (q1.y + q2.y) / 2;
  return WindowBox{cx - best_x, cy - best_y, cx + best_x, cy + best_y};
}

}  // namespace

WindowBox ScissorBox(const Rect& clip) {
  return {std::floor(clip.MinX()), std::floor(clip.MinY()), std::ceil(clip.MaxX()),
          std::ceil(clip.MaxY())};
}

std::optional<WindowBox> HeldCover(std::optional<WindowBox> cover, const WindowBox* scissor) {
  if (cover && scissor) {
    cover = WindowBox{std::max(cover->x0, scissor->x0), std::max(cover->y0, scissor->y0),
                      std::min(cover->x1, scissor->x1), std::min(cover->y1, scissor->y1)};
  }
  if (!cover || cover->x1 <= cover->x0 || cover->y1 <= cover->y0 ||
      (cover->x1 - cover->x0) * (cover->y1 - cover->y0) < kMinCoverPixels) {
    return std::nullopt;
  }
  return cover;
}

std::optional<WindowBox> OpaqueCover(const Quad& quad, const Material& material,
                                     const RenderDevice* device, float min_pixels) {
  constexpr uint32_t kSrcAlpha = 0x0302, kOneMinusSrcAlpha = 0x0303, kOne = 1, kZero = 0;
  const Texture* texture = material.texture;
  if (!texture || (device && texture->GetDevice() != device)) return std::nullopt;
  const formats::CoverageGrid& coverage = texture->GetCoverage();
  if (!coverage.Known()) return std::nullopt;
  ShaderProgram* program = material.program ? material.program->GetProgram() : nullptr;
  if (material.program && (!program || !program->KeepsAlpha())) return std::nullopt;
  const BlendFunc blend = material.blend;
  if (blend.src != kOne && blend.src != kSrcAlpha) return std::nullopt;
  if (blend.dst != kOneMinusSrcAlpha && blend.dst != kZero) return std::nullopt;
  for (const QuadVertex& v : quad.v) {
    if (v.color.a != 255) return std::nullopt;
  }
  const WindowBox bounds = BoundsOf(quad);
  if ((bounds.x1 - bounds.x0) * (bounds.y1 - bounds.y0) < min_pixels) return std::nullopt;
  // Every pixel inside samples within the corners' texture coordinates.
  float u0 = quad.v[0].u, u1 = u0, t0 = quad.v[0].v, t1 = t0;
  for (const QuadVertex& v : quad.v) {
    u0 = std::min(u0, v.u), u1 = std::max(u1, v.u);
    t0 = std::min(t0, v.v), t1 = std::max(t1, v.v);
  }
  const float w = static_cast<float>(texture->GetPixelsWide());
  const float h = static_cast<float>(texture->GetPixelsHigh());
  // A sample at p reads the pixels from floor(p - 0.5) on, so a corner that
  // rounding put a little below a pixel edge still reads only within the
  // ring the coverage cells include.
  constexpr float kRounding = 0.25f;
  const int x0 = static_cast<int>(std::floor(std::clamp(u0 * w + kRounding, 0.0f, w)));
  const int y0 = static_cast<int>(std::floor(std::clamp(t0 * h + kRounding, 0.0f, h)));
  const int x1 =
      std::max(x0 + 1, static_cast<int>(std::ceil(std::clamp(u1 * w - kRounding, 0.0f, w))));
  const int y1 =
      std::max(y0 + 1, static_cast<int>(std::ceil(std::clamp(t1 * h - kRounding, 0.0f, h))));
  const formats::PixelRect sampled{x0, y0, x1 - x0, y1 - y0};
  const bool unturned = Unturned(quad);
  const Texture::OpaquePart part = texture->OpaquePartOf(sampled);
  if (part.all && unturned) return bounds;
  // Else the part of the picture that is opaque, where the quad puts it on
  // the window, and the largest upright box inside that.
  const formats::PixelRect opaque = part.largest;
  if (opaque.Empty()) return std::nullopt;
  // That needs a parallelogram whose texture coordinates are an affine map
  // of its position.
  const std::optional<TexelPlacement> placement =
      TexelPlacement::Of(quad, texture->GetPixelsWide(), texture->GetPixelsHigh());
  if (!placement) return std::nullopt;
  // Within what the quad samples: the pixels were rounded outwards.
  const float ox0 = std::max(static_cast<float>(opaque.x), u0 * w);
  const float oy0 = std::max(static_cast<float>(opaque.y), t0 * h);
  const float ox1 = std::min(static_cast<float>(opaque.x + opaque.width), u1 * w);
  const float oy1 = std::min(static_cast<float>(opaque.y + opaque.height), t1 * h);
  if (ox1 <= ox0 || oy1 <= oy0) return std::nullopt;
  auto window_at = [&](float x, float y) {
    const QuadVertex v = placement->At(x, y);
    return Vec2{v.x, v.y};
  };
  const Vec2 q0 = window_at(ox0, oy0), q1 = window_at(ox1, oy0), q2 = window_at(ox0, oy1);
  std::optional<WindowBox> box = UprightBoxInside(q0, q1, q2);
  if (!box) return std::nullopt;
  // Off slanted edges by more than the rasteriser's rounding of them.
  const float margin = unturned ? 0.0f : 0.5f;
  box = WindowBox{std::max(box->x0 + margin, bounds.x0), std::max(box->y0 + margin, bounds.y0),
                  std::min(box->x1 - margin, bounds.x1), std::min(box->y1 - margin, bounds.y1)};
  if (box->x1 <= box->x0 || box->y1 <= box->y0) return std::nullopt;
  if ((box->x1 - box->x0) * (box->y1 - box->y0) < min_pixels) return std::nullopt;
  return box;
}

size_t CullCovered(std::span<const Quad> quads, std::span<const std::optional<WindowBox>> covers,
                   std::vector<ShownPart>* shown) {
  const size_t first_shown = shown->size();
  size_t dropped = 0;
  std::vector<Cover> later;  // the covers of the quads after the current one, largest first
  WindowBox reach{};         // around all of them
  std::vector<WindowBox> pieces, next;
  for (size_t i = quads.size(); i-- > 0;) {
    const Quad& quad = quads[i];
    const auto source = static_cast<uint32_t>(i);
    const WindowBox bounds = BoundsOf(quad);
    bool touched = false;
    if (!later.empty() && Overlap(reach, bounds)) {
      for (const Cover& c : later) {
        if (Overlap(c.box, bounds)) {
          touched = true;
          break;
        }
      }
    }
    if (!touched) {
      shown->push_back({quad, source});
    } else if (CanBeCut(quad)) {
      pieces.assign(1, bounds);
      for (const Cover& c : later) {
        next.clear();
        for (const WindowBox& p : pieces) {
          if (Overlap(c.box, p)) {
            Subtract(p, c.box, &next);
          } else {
            next.push_back(p);
          }
        }
        if (next.size() > kMaxPieces) continue;  // this cover is left out for this quad
        pieces.swap(next);
        if (pieces.empty()) break;
      }
      if (pieces.empty()) ++dropped;
      if (pieces.size() == 1 && pieces[0] == bounds) {
        shown->push_back({quad, source});
      } else {
        for (const WindowBox& p : pieces) shown->push_back({Piece(quad, p), source});
      }
    } else {
      // Turned, shaded or skewed: all or nothing. A turned quad's slanted
      // edges do not meet the cover's, so it must lie strictly inside.
      const bool unturned = Unturned(quad);
      bool hidden = false;
      for (const Cover& c : later) {
        if (unturned ? Holds(c.box, bounds) : HoldsStrictly(c.box, bounds)) {
          hidden = true;
          break;
        }
      }
      if (hidden) {
        ++dropped;
      } else {
        shown->push_back({quad, source});
      }
    }
    if (covers[i]) {
      // The largest covers are kept: they hide the most.
      const WindowBox& b = *covers[i];
      const Cover cover{b, (b.x1 - b.x0) * (b.y1 - b.y0)};
      if (later.size() == kMaxCovers && later.back().area < cover.area) later.pop_back();
      if (later.size() < kMaxCovers) {
        later.insert(
            std::upper_bound(later.begin(), later.end(), cover,
                             [](const Cover& x, const Cover& y) { return x.area > y.area; }),
            cover);
        reach = later.size() == 1 ? b
                                  : WindowBox{std::min(reach.x0, b.x0), std::min(reach.y0, b.y0),
                                              std::max(reach.x1, b.x1), std::max(reach.y1, b.y1)};
      }
    }
  }
  std::reverse(shown->begin() + static_cast<ptrdiff_t>(first_shown), shown->end());
  return dropped;
}

}  // namespace zk
