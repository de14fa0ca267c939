// What the renderer, textures and programs need from a graphics device. The
// GLES2 device implements it over a live context; the null device keeps
// sizes and counts and draws nothing, so logic runs with no GL at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/renderer.h"

namespace zk {

// Fixed attribute slots every program is linked with.
inline constexpr uint32_t kAttribPosition = 0;
inline constexpr uint32_t kAttribTexCoord = 1;
inline constexpr uint32_t kAttribColor = 2;

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  virtual const char* Name() const = 0;
  // The largest texture side the device takes; 0 when it has no such limit
  // (no GL). Picture decoding refuses larger pictures from their headers.
  virtual int MaxTextureSize() const { return 0; }

  // --- textures: RGBA 8888, top row first; handle 0 means failure.
  virtual uint32_t CreateTexture(int width, int height, const uint8_t* rgba) = 0;
  virtual void UpdateTexture(uint32_t texture, int x, int y, int width, int height,
                             const uint8_t* rgba) = 0;
  virtual void DeleteTexture(uint32_t texture) = 0;

  // --- programs: 0 on failure with the driver's log in *log.
  virtual uint32_t CreateProgram(const std::string& vertex_source,
                                 const std::string& fragment_source, std::string* log) = 0;
  virtual void DeleteProgram(uint32_t program) = 0;
  // -1 when the program has no such active uniform.
  virtual int GetUniformLocation(uint32_t program, const std::string& name) = 0;
  virtual void UseProgram(uint32_t program) = 0;
  // `components` is 1..4 (float..vec4); count is the array length.
  virtual void UniformFloats(int location, int components, int count, const float* values) = 0;
  virtual void UniformInt(int location, int value) = 0;
  // Column-major as GL reads it; uploaded with transpose false.
  virtual void UniformMatrix3(int location, int count, const float* values) = 0;
  virtual void UniformMatrix4(int location, int count, const float* values) = 0;

  // --- drawing
  virtual void SetViewport(int x, int y, int width, int height) = 0;
  virtual void Clear(Color4F color) = 0;
  virtual void SetBlend(BlendFunc blend) = 0;
  // Restricts drawing to a rectangle of the bound framebuffer (pixels,
  // origin bottom-left); disabled draws everywhere.
  virtual void SetScissor(bool /*enabled*/, int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
  // Draws `quad_count` quads (4 vertices each, core corner order) with the
  // program in use and `texture` bound to unit 0.
  virtual void DrawQuads(uint32_t texture, const QuadVertex* vertices, size_t quad_count) = 0;
  // The vertices of the draws that follow, given once (one upload for many
  // draws); DrawQuadRange then draws `quad_count` of those quads from
  // `first_quad`. The pointer must stay valid until the last such draw.
  virtual void SetQuadVertices(const QuadVertex* vertices, size_t quad_count) {
    staged_vertices_ = vertices;
    staged_quads_ = quad_count;
  }
  virtual void DrawQuadRange(uint32_t texture, size_t first_quad, size_t quad_count) {
    if (first_quad + quad_count > staged_quads_) return;
    DrawQuads(texture, staged_vertices_ + first_quad * 4, quad_count);
  }

  // --- off-screen targets: a framebuffer with its own colour texture.
  virtual uint32_t CreateTarget(int width, int height) = 0;
  virtual void DeleteTarget(uint32_t target) = 0;
  // 0 binds the surface's own framebuffer.
  virtual void BindTarget(uint32_t target) = 0;
  virtual uint32_t GetTargetTexture(uint32_t target) const = 0;

  // Pixels of the bound framebuffer, RGBA, bottom row first (as GL reads).
  virtual bool ReadPixels(int x, int y, int width, int height, uint8_t* rgba) = 0;

  // The context this device draws with was lost and a new one is current on
  // the calling thread: forget every handle and cached state of the old one
  // (they name nothing now). The owners of textures, programs and targets
  // then make theirs again.
  virtual void OnContextRecreated() {}

  // Set by the owning view when its context goes away; later deletes are
  // ignored so that textures outliving the view free nothing twice.
  void MarkContextLost() { context_lost_ = true; }
  bool IsContextLost() const { return context_lost_; }

  // Counters for tests and dumps.
  size_t LiveTextures() const { return live_textures_; }
  size_t LivePrograms() const { return live_programs_; }

 protected:
  bool context_lost_ = false;
  size_t live_textures_ = 0;
  size_t live_programs_ = 0;

 private:
  const QuadVertex* staged_vertices_ = nullptr;
  size_t staged_quads_ = 0;
};

// The device textures and programs are created on: the one of the view that
// is current, or a process-wide null device when no view installed one.
std::shared_ptr<RenderDevice> GetCurrentDevice();
void SetCurrentDevice(std::shared_ptr<RenderDevice> device);

}  // namespace zk
