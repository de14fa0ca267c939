// What the scene graph needs from a renderer. The core knows no graphics API:
// textures and program states are opaque to it and belong to the backend.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace zk {

class Texture;       // defined by the rendering module
class ProgramState;  // defined by the rendering module

// One vertex of a quad already transformed to window coordinates.
struct QuadVertex {
  float x, y;
  Color4B color;
  float u, v;
};

// Corners in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
  QuadVertex v[4];
};

struct BlendFunc {
  // GL enum values, kept numeric so the core stays free of GL headers.
  uint32_t src = 1;       // GL_ONE
  uint32_t dst = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA
  constexpr bool operator==(const BlendFunc&) const = default;
  static constexpr BlendFunc AlphaPremultiplied() { return {1, 0x0303}; }
  static constexpr BlendFunc AlphaNonPremultiplied() { return {0x0302, 0x0303}; }
  static constexpr BlendFunc Additive() { return {0x0302, 1}; }
};

// Everything a quad is drawn with; consecutive quads with equal materials
// may be batched into one draw call.
struct Material {
  Texture* texture = nullptr;       // nullptr draws the vertex colour only
  ProgramState* program = nullptr;  // nullptr uses the standard program
  BlendFunc blend;
  bool operator==(const Material&) const = default;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void BeginFrame() {}
  virtual void EndFrame() {}
  virtual void AddQuad(const Quad& quad, const Material& material) = 0;
  // Flushes whatever is batched (before a custom draw or a target switch).
  virtual void Flush() {}
  // Restricts drawing to a window-pixel rectangle (origin bottom-left) until
  // the matching PopClip; nested clips intersect. Backends without clipping
  // may ignore it.
  virtual void PushClip(const Rect& /*window_rect*/) {}
  virtual void PopClip() {}
  virtual uint32_t DrawCalls() const { return 0; }
  virtual uint32_t QuadsDrawn() const { return 0; }
};

// Draws nothing; counts what it was given. For logic tests without pixels.
class NullRenderer : public Renderer {
 public:
  void BeginFrame() override { quads_ = 0; }
  void AddQuad(const Quad&, const Material&) override { ++quads_; }
  uint32_t QuadsDrawn() const override { return quads_; }

 private:
  uint32_t quads_ = 0;
};

}  // namespace zk
