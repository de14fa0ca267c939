/*
 * Compiles programs on the current device and uploads their uniforms, skipping values that have
 * not changed. GetUniform hands out a lasting record per name, and each setter passes through the
 * same steps: a null record is ignored, an active capture takes the values, and otherwise Changed
 * decides whether the device is called. The sources are kept so that RestoreAll can rebuild the
 * programs of a device after its context was lost, with the same objects and records.
 */
#include "engine/render/shader_program.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/live_set.h"
#include "engine/render/render_device.h"

namespace zk {
namespace {
// Every compiled program, for compiling them again after a lost context.
LiveSet<ShaderProgram>& Live() {
  static auto* live = new LiveSet<ShaderProgram>();  // never destroyed
  return *live;
}
}  // namespace

const std::string& StandardVertexShader() {
  static const std::string source = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_fragmentColor = a_color;
  v_texCoord = a_texCoord;
}
)";
  return source;
}

const std::string& StandardFragmentShader() {
  // GLES fragment shaders have no default float precision, so one is declared; desktop compilers
  // skip the line.
  static const std::string source = R"(#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";
  return source;
}

ShaderProgram* ShaderProgram::Create(const std::string& vertex_source,
                                     const std::string& fragment_source, const std::string& label) {
  return CreateWith<ShaderProgram>(
      [&](ShaderProgram* p) { return p->Init(vertex_source, fragment_source, label); });
}

bool ShaderProgram::Init(const std::string& vertex_source, const std::string& fragment_source,
                         const std::string& label) {
  device_ = GetCurrentDevice();
  label_ = label;
  std::string log;
  handle_ = device_->CreateProgram(vertex_source, fragment_source, &log);
  if (handle_ == 0) {
    LogError("ShaderProgram %s: %s", label.empty() ? "(unnamed)" : label.c_str(), log.c_str());
    return false;
  }
  // Kept for Restore. Only a program that compiled joins the live set, so a failed one is not
  // tried again.
  vertex_source_ = vertex_source;
  fragment_source_ = fragment_source;
  Live().Add(this);
  return true;
}

ShaderProgram::~ShaderProgram() {
  Live().Remove(this);
  if (handle_ != 0 && device_) device_->DeleteProgram(handle_);
}

bool ShaderProgram::Restore() {
  if (!device_) return false;
  std::string log;
  // The old handle is not deleted, as it went with the lost context.
  handle_ = device_->CreateProgram(vertex_source_, fragment_source_, &log);
  for (auto& uniform : uniforms_) {
    // On failure every location becomes -1, which makes Changed turn down later uploads.
    uniform->location = handle_ == 0 ? -1 : device_->GetUniformLocation(handle_, uniform->name);
    // A new program starts with its uniforms at zero: everything goes again.
    uniform->uploaded.clear();
  }
  if (handle_ == 0) {
    LogError("ShaderProgram %s: cannot be compiled again after the context was lost: %s",
             label_.empty() ? "(unnamed)" : label_.c_str(), log.c_str());
    return false;
  }
  return true;
}

size_t ShaderProgram::RestoreAll(const RenderDevice* device) {
  size_t failed = 0;
  for (ShaderProgram* p :
       Live().On(device, [](const ShaderProgram* p) { return p->GetDevice(); })) {
    if (!p->Restore()) ++failed;
  }
  return failed;
}

Uniform* ShaderProgram::GetUniform(const std::string& name) {
  for (auto& uniform : uniforms_) {
    if (uniform->name == name) return uniform.get();
  }
  // Each record has its own allocation, so pointers given out stay valid while the vector grows.
  // Inactive names are recorded too, with location -1, and are not looked up again until Restore.
  auto uniform = std::make_unique<Uniform>();
  uniform->name = name;
  uniform->location = device_->GetUniformLocation(handle_, name);
  uniforms_.push_back(std::move(uniform));
  return uniforms_.back().get();
}

bool ShaderProgram::Changed(const Uniform* uniform, const float* values, size_t count) {
  if (uniform->location < 0) return false;
  // The record starts empty, so a first value is sent even if it is 0: size 0 differs from count
  // 1. After {1, 0} was sent, another {1, 0} is skipped, while {1, 0.5} replaces the record and
  // goes out.
  if (uniform->uploaded.size() == count &&
      std::equal(values, values + count, uniform->uploaded.begin())) {
    return false;
  }
  uniform->uploaded.assign(values, values + count);
  return true;
}

void ShaderProgram::SetUniformFloats(const Uniform* uniform, int components, const float* values) {
  if (!uniform) return;
  // Tested before Changed, so a capture leaves the upload record alone and also sees values for
  // inactive uniforms.
  if (capture_) {
    capture_->assign(values, values + components);
    return;
  }
  if (!Changed(uniform, values, static_cast<size_t>(components))) return;
  device_->UniformFloats(uniform->location, components, 1, values);
}

void ShaderProgram::SetUniformInt(const Uniform* uniform, int value) {
  if (!uniform) return;
  if (capture_) {
    // Captures hold floats only, so an int 3 is recorded as 3.0.
    capture_->assign(1, static_cast<float>(value));
    return;
  }
  const float as_float = static_cast<float>(value);
  if (!Changed(uniform, &as_float, 1)) return;
  device_->UniformInt(uniform->location, value);
}

void ShaderProgram::SetUniformMatrix3(const Uniform* uniform, const float values[9]) {
  if (!uniform) return;
  if (capture_) {
    capture_->assign(values, values + 9);
    return;
  }
  if (!Changed(uniform, values, 9)) return;
  device_->UniformMatrix3(uniform->location, 1, values);
}

void ShaderProgram::SetUniformMatrix4(const Uniform* uniform, const float values[16]) {
  if (!uniform) return;
  if (capture_) {
    capture_->assign(values, values + 16);
    return;
  }
  if (!Changed(uniform, values, 16)) return;
  device_->UniformMatrix4(uniform->location, 1, values);
}

// Call this before the setters: the device uploads to the program in use, while Changed records
// the value under this one. With another program in use, the record would claim a value this
// program never got.
void ShaderProgram::Use() {
  device_->UseProgram(handle_);
}

}  // namespace zk
