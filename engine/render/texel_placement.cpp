#include "engine/render/texel_placement.h"

#include <cmath>

namespace zk {

std::optional<TexelPlacement> TexelPlacement::Of(const Quad& quad, int width, int height) {
  const QuadVertex &v0 = quad.v[0], &v1 = quad.v[1], &v2 = quad.v[2], &v3 = quad.v[3];
  // Corners bottom-left, bottom-right, top-left, top-right: the fourth is
  // where the other three put it, in position and in the texture.
  constexpr float kPositionSlack = 1e-3f, kTextureSlack = 1e-6f;
  if (width <= 0 || height <= 0 || std::fabs(v3.x - (v1.x + v2.x - v0.x)) > kPositionSlack ||
      std::fabs(v3.y - (v1.y + v2.y - v0.y)) > kPositionSlack ||
      std::fabs(v3.u - (v1.u + v2.u - v0.u)) > kTextureSlack ||
      std::fabs(v3.v - (v1.v + v2.v - v0.v)) > kTextureSlack) {
    return std::nullopt;
  }
  TexelPlacement p;
  p.origin_ = v0;
  p.width_ = static_cast<float>(width);
  p.height_ = static_cast<float>(height);
  p.du1_ = (v1.u - v0.u) * p.width_, p.dv1_ = (v1.v - v0.v) * p.height_;
  p.du2_ = (v2.u - v0.u) * p.width_, p.dv2_ = (v2.v - v0.v) * p.height_;
  p.det_ = p.du1_ * p.dv2_ - p.du2_ * p.dv1_;
  if (std::fabs(p.det_) < 1e-6f) return std::nullopt;
  p.dx1_ = v1.x - v0.x, p.dy1_ = v1.y - v0.y;
  p.dx2_ = v2.x - v0.x, p.dy2_ = v2.y - v0.y;
  return p;
}

QuadVertex TexelPlacement::At(float x, float y) const {
  // Texture pixels to the quad's own (s, t) along its edges from the first
  // corner, then to its position.
  const float a = x - origin_.u * width_, b = y - origin_.v * height_;
  const float s = (a * dv2_ - b * du2_) / det_, t = (b * du1_ - a * dv1_) / det_;
  return {origin_.x + s * dx1_ + t * dx2_, origin_.y + s * dy1_ + t * dy2_, origin_.color,
          x / width_, y / height_};
}

}  // namespace zk
