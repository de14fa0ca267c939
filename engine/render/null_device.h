// A device that draws nothing: handles and counts only, reads back
// transparent black. Logic tests and device-less runs use it.
#pragma once

#include <map>

#include "engine/render/render_device.h"

namespace zk {

// State-setting calls have empty bodies, so callers can run their whole frame code without a
// graphics context. What stays observable is the handles, the uniform locations and the number of
// draws.
class NullDevice : public RenderDevice {
 public:
  const char* Name() const override { return "null"; }
  uint32_t CreateTexture(int width, int height, const uint8_t* rgba) override;
  void UpdateTexture(uint32_t, int, int, int, int, const uint8_t*) override {}
  void DeleteTexture(uint32_t texture) override;
  uint32_t CreateProgram(const std::string& vertex_source, const std::string& fragment_source,
                         std::string* log) override;
  void DeleteProgram(uint32_t program) override;
  int GetUniformLocation(uint32_t program, const std::string& name) override;
  void UseProgram(uint32_t) override {}
  void UniformFloats(int, int, int, const float*) override {}
  void UniformInt(int, int) override {}
  void UniformMatrix3(int, int, const float*) override {}
  void UniformMatrix4(int, int, const float*) override {}
  void SetViewport(int, int, int, int) override {}
  void Clear(Color4F) override {}
  void SetBlend(BlendFunc) override {}
  // Counts calls, not quads: one call with fifty quads adds one, and so does a call with none.
  void DrawQuads(uint32_t, const QuadVertex*, size_t) override { ++draws_; }
  uint32_t CreateTarget(int width, int height) override;
  void DeleteTarget(uint32_t target) override;
  void BindTarget(uint32_t) override {}
  uint32_t GetTargetTexture(uint32_t target) const override;
  bool ReadPixels(int x, int y, int width, int height, uint8_t* rgba) override;

  size_t DrawCount() const { return draws_; }

 private:
  // The next handle for a texture, program or target. It starts at 1 because 0 is what a failed
  // creation returns.
  uint32_t next_ = 1;
  size_t draws_ = 0;
  // Target handle to the handle of the texture it owns.
  std::map<uint32_t, uint32_t> target_textures_;
  // Locations by name for each program, filled as names are asked for and dropped with the
  // program.
  std::map<uint32_t, std::map<std::string, int>> uniforms_;
};

}  // namespace zk
