#include "engine/render/gl/gl_device.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace zk::gl {
namespace {

// 16-bit indices address at most 65536 vertices per draw.
constexpr size_t kMaxQuadsPerDraw = 65536 / 4;

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
  return log;
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
  glGetProgramInfoLog(program, length, nullptr, log.data());
  log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
  return log;
}

GLuint Compile(GLenum stage, const std::string& source, std::string* log) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    if (log) {
      *log =
          (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + ShaderLog(shader);
    }
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// Made on a current context: the limit is the context's.
GlDevice::GlDevice() {
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  max_texture_size_ = size > 0 ? size : 0;
}

GlDevice::~GlDevice() {
  if (context_lost_) return;
  if (vertex_buffer_) glDeleteBuffers(1, &vertex_buffer_);
  if (index_buffer_) glDeleteBuffers(1, &index_buffer_);
}

uint32_t GlDevice::CreateTexture(int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0 || context_lost_) return 0;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &texture);
    return 0;
  }
  ++live_textures_;
  return texture;
}

void GlDevice::UpdateTexture(uint32_t texture, int x, int y, int width, int height,
                             const uint8_t* rgba) {
  if (context_lost_ || texture == 0) return;
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void GlDevice::DeleteTexture(uint32_t texture) {
  if (texture == 0) return;
  if (live_textures_ > 0) --live_textures_;
  if (context_lost_) return;
  GLuint name = texture;
  glDeleteTextures(1, &name);
}

uint32_t GlDevice::CreateProgram(const std::string& vertex_source,
                                 const std::string& fragment_source, std::string* log) {
  if (context_lost_) {
    if (log) *log = "no rendering context";
    return 0;
  }
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex_source, log);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment_source, log);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glBindAttribLocation(program, kAttribPosition, "a_position");
  glBindAttribLocation(program, kAttribTexCoord, "a_texCoord");
  glBindAttribLocation(program, kAttribColor, "a_color");
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    if (log) *log = "link: " + ProgramLog(program);
    glDeleteProgram(program);
    return 0;
  }
  ++live_programs_;
  return program;
}

void GlDevice::DeleteProgram(uint32_t program) {
  if (program == 0) return;
  if (live_programs_ > 0) --live_programs_;
  if (!context_lost_) glDeleteProgram(program);
}

int GlDevice::GetUniformLocation(uint32_t program, const std::string& name) {
  if (context_lost_) return -1;
  return glGetUniformLocation(program, name.c_str());
}

void GlDevice::UseProgram(uint32_t program) {
  glUseProgram(program);
}

void GlDevice::UniformFloats(int location, int components, int count, const float* values) {
  if (location < 0) return;
  switch (components) {
    case 1:
      glUniform1fv(location, count, values);
      break;
    case 2:
      glUniform2fv(location, count, values);
      break;
    case 3:
      glUniform3fv(location, count, values);
      break;
    case 4:
      glUniform4fv(location, count, values);
      break;
    default:
      break;
  }
}

void GlDevice::UniformInt(int location, int value) {
  if (location >= 0) glUniform1i(location, value);
}

void GlDevice::UniformMatrix3(int location, int count, const float* values) {
  if (location >= 0) glUniformMatrix3fv(location, count, GL_FALSE, values);
}

void GlDevice::UniformMatrix4(int location, int count, const float* values) {
  if (location >= 0) glUniformMatrix4fv(location, count, GL_FALSE, values);
}

void GlDevice::SetViewport(int x, int y, int width, int height) {
  glViewport(x, y, width, height);
}

void GlDevice::Clear(Color4F color) {
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GlDevice::SetScissor(bool enabled, int x, int y, int width, int height) {
  if (!enabled) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, width < 0 ? 0 : width, height < 0 ? 0 : height);
}

void GlDevice::SetBlend(BlendFunc blend) {
  if (blend_known_ && blend == blend_) return;
  glEnable(GL_BLEND);
  glBlendFunc(blend.src, blend.dst);
  blend_ = blend;
  blend_known_ = true;
}

void GlDevice::EnsureBuffers() {
  if (vertex_buffer_) return;
  glGenBuffers(1, &vertex_buffer_);
  glGenBuffers(1, &index_buffer_);
  std::vector<GLushort> indices(kMaxQuadsPerDraw * 6);
  for (size_t q = 0; q < kMaxQuadsPerDraw; ++q) {
    const auto base = static_cast<GLushort>(q * 4);
    // Corners arrive bottom-left, bottom-right, top-left, top-right.
    const GLushort quad[6] = {base,
                              static_cast<GLushort>(base + 1),
                              static_cast<GLushort>(base + 2),
                              static_cast<GLushort>(base + 3),
                              static_cast<GLushort>(base + 2),
                              static_cast<GLushort>(base + 1)};
    std::copy(quad, quad + 6, indices.begin() + static_cast<ptrdiff_t>(q * 6));
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(),
               GL_STATIC_DRAW);
}

void GlDevice::DrawQuads(uint32_t texture, const QuadVertex* vertices, size_t quad_count) {
  if (context_lost_ || quad_count == 0) return;
  EnsureBuffers();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
  glEnableVertexAttribArray(kAttribPosition);
  glEnableVertexAttribArray(kAttribTexCoord);
  glEnableVertexAttribArray(kAttribColor);
  constexpr GLsizei stride = sizeof(QuadVertex);
  glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(QuadVertex, x)));
  glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
  glVertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(QuadVertex, u)));
  for (size_t first = 0; first < quad_count; first += kMaxQuadsPerDraw) {
    const size_t n = std::min(kMaxQuadsPerDraw, quad_count - first);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * 4 * sizeof(QuadVertex)),
                 vertices + first * 4, GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
  }
}

uint32_t GlDevice::CreateTarget(int width, int height) {
  uint32_t texture = CreateTexture(width, height, nullptr);
  if (texture == 0) return 0;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete) {
    glDeleteFramebuffers(1, &fbo);
    DeleteTexture(texture);
    return 0;
  }
  target_textures_[fbo] = texture;
  return fbo;
}

void GlDevice::DeleteTarget(uint32_t target) {
  auto it = target_textures_.find(target);
  if (it == target_textures_.end()) return;
  DeleteTexture(it->second);
  target_textures_.erase(it);
  if (context_lost_) return;
  GLuint fbo = target;
  glDeleteFramebuffers(1, &fbo);
}

void GlDevice::BindTarget(uint32_t target) {
  if (!context_lost_) glBindFramebuffer(GL_FRAMEBUFFER, target);
}

uint32_t GlDevice::GetTargetTexture(uint32_t target) const {
  auto it = target_textures_.find(target);
  return it == target_textures_.end() ? 0 : it->second;
}

bool GlDevice::ReadPixels(int x, int y, int width, int height, uint8_t* rgba) {
  if (context_lost_ || width <= 0 || height <= 0) return false;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return glGetError() == GL_NO_ERROR;
}

void GlDevice::OnContextRecreated() {
  // The old context took its buffers, targets and state with it.
  vertex_buffer_ = 0;
  index_buffer_ = 0;
  target_textures_.clear();
  blend_known_ = false;
  live_textures_ = 0;
  live_programs_ = 0;
  context_lost_ = false;
}

}  // namespace zk::gl
