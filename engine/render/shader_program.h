// A linked vertex + fragment program (GLSL ES 1.00) and its uniforms.
//
// Every program is linked with the attributes a_position, a_texCoord and
// a_color. The standard vertex shader applies only the projection u_MVPMatrix
// (vertices arrive already in window pixels) and passes v_texCoord and
// v_fragmentColor on. The standard sampler uniform is "u_texture" (unit 0):
// custom fragment shaders sample the sprite's texture through it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace zk {

class RenderDevice;

inline constexpr const char* kUniformMvpMatrix = "u_MVPMatrix";
inline constexpr const char* kUniformTexture = "u_texture";

// The standard "position, texture coordinate, colour" shader sources.
const std::string& StandardVertexShader();
const std::string& StandardFragmentShader();

enum class UniformType { kFloat, kVec2, kVec3, kVec4, kInt, kMat3, kMat4 };

struct Uniform {
  std::string name;
  int location = -1;  // -1: not active in the program (uploads do nothing)
  // What was last uploaded: a program keeps its uniforms, so an equal value
  // is not sent again.
  mutable std::vector<float> uploaded;
};

class ShaderProgram : public Ref {
 public:
  // Compiles and links on the current device; nullptr with the driver's log
  // (and `label`) in one log line on failure.
  static ShaderProgram* Create(const std::string& vertex_source, const std::string& fragment_source,
                               const std::string& label = "");

  // The uniform by name; created on first request (location -1 if inactive).
  Uniform* GetUniform(const std::string& name);

  // Uploads to the program in use. While a capture is active the values are
  // recorded instead (tools read what a callback would upload).
  void SetUniformFloats(const Uniform* uniform, int components, const float* values);
  void SetUniformInt(const Uniform* uniform, int value);
  // glUniformMatrix3fv(location, 1, GL_FALSE, values).
  void SetUniformMatrix3(const Uniform* uniform, const float values[9]);
  void SetUniformMatrix4(const Uniform* uniform, const float values[16]);

  void Use();
  uint32_t GetHandle() const { return handle_; }
  RenderDevice* GetDevice() const { return device_.get(); }
  const std::string& GetLabel() const { return label_; }

  // Whether the fragment shader writes the picture's own alpha (times the
  // vertex alpha at most), so an opaque picture at full opacity comes out
  // opaque. The renderer then lets such a sprite covering the whole target
  // hide what was drawn before it. The standard program does.
  void SetKeepsAlpha(bool keeps) { keeps_alpha_ = keeps; }
  bool KeepsAlpha() const { return keeps_alpha_; }

  // Records uploads into *out (nullptr ends the capture).
  void SetCapture(std::vector<float>* out) { capture_ = out; }

  // Compiles the kept sources again after the context was recreated: the
  // handle and the uniform locations change, the object and its Uniform
  // records (which program states' callbacks receive) stay.
  bool Restore();
  // Every live program of `device`, restored; the count that failed.
  static size_t RestoreAll(const RenderDevice* device);

 public:
  ShaderProgram() = default;
  ~ShaderProgram() override;

 private:
  // Records `values` as the uniform's and says whether they differ from the
  // last upload (an inactive uniform never needs one).
  static bool Changed(const Uniform* uniform, const float* values, size_t count);
  bool Init(const std::string& vertex_source, const std::string& fragment_source,
            const std::string& label);

  std::shared_ptr<RenderDevice> device_;
  uint32_t handle_ = 0;
  std::string label_;
  std::string vertex_source_;
  std::string fragment_source_;
  std::vector<std::unique_ptr<Uniform>> uniforms_;
  std::vector<float>* capture_ = nullptr;
  bool keeps_alpha_ = false;
};

}  // namespace zk
