// The OpenGL ES 2.0 device. Needs a current context on the calling thread
// (the view makes it current before frames and owns its lifetime).
#pragma once

#include <array>
#include <cstddef>
#include <map>

#include "engine/render/render_device.h"

namespace zk::gl {

class GlDevice : public RenderDevice {
 public:
  GlDevice();
  ~GlDevice() override;
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  const char* Name() const override { return "gles2"; }
  int MaxTextureSize() const override { return max_texture_size_; }
  uint32_t CreateTexture(int width, int height, const uint8_t* rgba) override;
  void UpdateTexture(uint32_t texture, int x, int y, int width, int height,
                     const uint8_t* rgba) override;
  void DeleteTexture(uint32_t texture) override;
  uint32_t CreateProgram(const std::string& vertex_source, const std::string& fragment_source,
                         std::string* log) override;
  void DeleteProgram(uint32_t program) override;
  int GetUniformLocation(uint32_t program, const std::string& name) override;
  void UseProgram(uint32_t program) override;
  void UniformFloats(int location, int components, int count, const float* values) override;
  void UniformInt(int location, int value) override;
  void UniformMatrix3(int location, int count, const float* values) override;
  void UniformMatrix4(int location, int count, const float* values) override;
  void SetViewport(int x, int y, int width, int height) override;
  void Clear(Color4F color) override;
  void SetBlend(BlendFunc blend) override;
  void SetScissor(bool enabled, int x, int y, int width, int height) override;
  void DrawQuads(uint32_t texture, const QuadVertex* vertices, size_t quad_count) override;
  void SetQuadVertices(const QuadVertex* vertices, size_t quad_count) override;
  void DrawQuadRange(uint32_t texture, size_t first_quad, size_t quad_count) override;
  void OnContextRecreated() override;
  // Forgets which program, texture, buffers, blend, scissor, viewport and
  // framebuffer are bound, so the next call sets them again. For code that
  // makes GL calls of its own on this context (references in benchmarks).
  void ForgetCachedState();

  // Number of vertex buffer (re)allocations so far: grows only when a
  // frame needs more room than any before it.
  size_t VertexBufferAllocations() const { return vertex_allocations_; }
  uint32_t CreateTarget(int width, int height) override;
  void DeleteTarget(uint32_t target) override;
  void BindTarget(uint32_t target) override;
  uint32_t GetTargetTexture(uint32_t target) const override;
  bool ReadPixels(int x, int y, int width, int height, uint8_t* rgba) override;

 private:
  // Vertex buffers are used in turn, one per upload, so that filling one
  // does not wait for the driver to finish drawing from the previous ones.
  static constexpr size_t kVertexBuffers = 4;
  struct VertexBuffer {
    uint32_t name = 0;
    size_t capacity_quads = 0;
  };

  // Fills the next vertex buffer (grown when `quads` do not fit) and binds it.
  void UploadVertices(const QuadVertex* vertices, size_t quads);
  void EnsureIndices(size_t quads);
  void BindTexture(uint32_t texture);
  void BindArrayBuffer(uint32_t buffer);
  void BindElementBuffer(uint32_t buffer);
  // Points the attributes at `first_vertex` of the bound vertex buffer.
  void PointAttributes(size_t first_vertex);
  void DrawUploaded(uint32_t texture, size_t first_quad, size_t quad_count);

  std::array<VertexBuffer, kVertexBuffers> vertex_buffers_{};
  size_t next_vertex_buffer_ = 0;
  size_t vertex_allocations_ = 0;
  int max_texture_size_ = 0;
  uint32_t index_buffer_ = 0;
  size_t index_capacity_quads_ = 0;
  bool uint_indices_ = false;
  bool extensions_checked_ = false;
  std::map<uint32_t, uint32_t> target_textures_;

  // What is bound now, as far as this device knows; kUnknown (and the
  // flags false) send the next setting to GL whatever it is.
  static constexpr uint32_t kUnknown = 0xffffffffu;
  uint32_t program_ = kUnknown;
  uint32_t texture_ = kUnknown;
  uint32_t array_buffer_ = kUnknown;
  uint32_t element_buffer_ = kUnknown;
  uint32_t framebuffer_ = kUnknown;
  size_t attribute_base_ = 0;
  bool attributes_known_ = false;
  bool blend_known_ = false;
  BlendFunc blend_;
  bool scissor_known_ = false;
  bool scissor_enabled_ = false;
  std::array<int, 4> scissor_{};
  bool viewport_known_ = false;
  std::array<int, 4> viewport_{};
};

}  // namespace zk::gl
