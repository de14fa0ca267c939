// The OpenGL ES 2.0 device. Needs a current context on the calling thread
// (the view makes it current before frames and owns its lifetime).
#pragma once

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
  uint32_t CreateTarget(int width, int height) override;
  void DeleteTarget(uint32_t target) override;
  void BindTarget(uint32_t target) override;
  uint32_t GetTargetTexture(uint32_t target) const override;
  bool ReadPixels(int x, int y, int width, int height, uint8_t* rgba) override;
  void OnContextRecreated() override;

 private:
  void EnsureBuffers();

  int max_texture_size_ = 0;
  uint32_t vertex_buffer_ = 0;
  uint32_t index_buffer_ = 0;
  std::map<uint32_t, uint32_t> target_textures_;
  bool blend_known_ = false;
  BlendFunc blend_;
};

}  // namespace zk::gl
