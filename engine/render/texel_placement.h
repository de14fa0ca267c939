// Where a quad puts each pixel of its texture: for a parallelogram whose
// texture coordinates are an affine map of its position (a sprite, a
// skeleton attachment, one of their pieces), turned or not.
#pragma once

#include <optional>

#include "engine/core/renderer.h"

namespace zk {

class TexelPlacement {
 public:
  // Of `quad` drawing a texture of width x height pixels; nothing when the
  // quad is no such parallelogram or maps no area of the texture.
  static std::optional<TexelPlacement> Of(const Quad& quad, int width, int height);

  // The corner of the quad's kind at texture pixel (x, y), rows top first:
  // its position, the quad's first colour and the texture coordinates there.
  QuadVertex At(float x, float y) const;

 private:
  TexelPlacement() = default;
  QuadVertex origin_{};
  float width_ = 0, height_ = 0;
  float du1_ = 0, dv1_ = 0, du2_ = 0, dv2_ = 0, det_ = 0;
  float dx1_ = 0, dy1_ = 0, dx2_ = 0, dy2_ = 0;
};

}  // namespace zk
