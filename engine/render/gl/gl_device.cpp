/*
 * Draws batches of textured quads through OpenGL ES 2 and skips state calls that would change
 * nothing. Bound names, blend, scissor and viewport are cached, so after GL state is changed
 * elsewhere ForgetCachedState must run. Vertices go into a ring of buffers, one shared index
 * buffer turns each four corners into two triangles, and range draws read the latest upload. Once
 * the context is lost, most calls do nothing until OnContextRecreated drops the dead names.
 */
#include "engine/render/gl/gl_device.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace zk::gl {
namespace {

// 16-bit indices address at most 65536 vertices per draw; without 32-bit
// indices larger draws go in runs of this many quads.
constexpr size_t kMaxShortIndexQuads = 65536 / 4;

#ifndef GL_UNSIGNED_INT
#define GL_UNSIGNED_INT 0x1405
#endif

// Matches whole words of the space-separated list: a hit inside a longer name is passed over and
// the search goes on behind it.
bool HasExtension(const char* name) {
  const auto* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (!all) return false;
  const size_t length = std::strlen(name);
  for (const char* p = std::strstr(all, name); p; p = std::strstr(p + 1, name)) {
    const bool starts = p == all || p[-1] == ' ';
    const bool ends = p[length] == '\0' || p[length] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

// Corners arrive bottom-left, bottom-right, top-left, top-right.
template <typename Index>
std::vector<Index> QuadIndices(size_t quads) {
  std::vector<Index> indices(quads * 6);
  for (size_t q = 0; q < quads; ++q) {
    // Quad 1 owns vertices 4 to 7 and gets 4 5 6 and 7 6 5, two triangles with the same winding.
    // The last 16-bit quad, 16383, ends at vertex 65535, so the cast loses nothing.
    const auto base = static_cast<Index>(q * 4);
    const Index quad[6] = {base,
                           static_cast<Index>(base + 1),
                           static_cast<Index>(base + 2),
                           static_cast<Index>(base + 3),
                           static_cast<Index>(base + 2),
                           static_cast<Index>(base + 1)};
    std::copy(quad, quad + 6, indices.begin() + static_cast<ptrdiff_t>(q * 6));
  }
  return indices;
}

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The length counts the terminating null and is 0 without a log, so one byte is the least
  // allocated; the null is cut off again below.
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

// Returns 0 on failure and leaves no shader behind; `log` may be null.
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
  // Names from a lost context must not be deleted in another one, where they may belong to other
  // objects. Textures, programs and targets are not released here; they need their own Delete
  // calls.
  if (context_lost_) return;
  for (VertexBuffer& buffer : vertex_buffers_) {
    if (buffer.name) glDeleteBuffers(1, &buffer.name);
  }
  if (index_buffer_) glDeleteBuffers(1, &index_buffer_);
}

void GlDevice::ForgetCachedState() {
  // With no name known, the next bind of each kind reaches GL even if it asks for what was bound
  // before.
  program_ = texture_ = array_buffer_ = element_buffer_ = framebuffer_ = kUnknown;
  attributes_known_ = blend_known_ = scissor_known_ = viewport_known_ = false;
}

void GlDevice::OnContextRecreated() {
  // The old context took its buffers with it: nothing to delete.
  vertex_buffers_ = {};
  next_vertex_buffer_ = 0;
  index_buffer_ = 0;
  index_capacity_quads_ = 0;
  // The new context may offer other extensions, so the next EnsureIndices asks again.
  extensions_checked_ = false;
  target_textures_.clear();
  ForgetCachedState();
  live_textures_ = 0;
  live_programs_ = 0;
  context_lost_ = false;
}

void GlDevice::BindTexture(uint32_t texture) {
  if (texture_ == texture) return;
  glBindTexture(GL_TEXTURE_2D, texture);
  texture_ = texture;
}

void GlDevice::BindArrayBuffer(uint32_t buffer) {
  if (array_buffer_ == buffer) return;
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  array_buffer_ = buffer;
  // An attribute pointer keeps the buffer that was bound when it was set, so after a switch
  // PointAttributes has to set them anew.
  attributes_known_ = false;
}

void GlDevice::BindElementBuffer(uint32_t buffer) {
  if (element_buffer_ == buffer) return;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
  element_buffer_ = buffer;
}

// Returns 0 for an empty size, a lost context or a GL error. A null `rgba` allocates storage with
// undefined content, as CreateTarget does. The new texture stays bound.
uint32_t GlDevice::CreateTexture(int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0 || context_lost_) return 0;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  BindTexture(texture);
  // The default minifying filter expects mipmaps, and core ES 2 wants clamping for sizes that are
  // not powers of two; without these settings such a texture samples as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &texture);
    // GL may hand out the deleted name again, and a stale cache would then skip binding the new
    // texture.
    texture_ = kUnknown;
    return 0;
  }
  ++live_textures_;
  return texture;
}

void GlDevice::UpdateTexture(uint32_t texture, int x, int y, int width, int height,
                             const uint8_t* rgba) {
  if (context_lost_ || texture == 0) return;
  BindTexture(texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void GlDevice::DeleteTexture(uint32_t texture) {
  if (texture == 0) return;
  // Handles are counted down even while the context is lost; the guard keeps the count from
  // passing zero when one from before a recreation is released.
  if (live_textures_ > 0) --live_textures_;
  if (context_lost_) return;
  GLuint name = texture;
  glDeleteTextures(1, &name);
  // Deleting the bound texture binds 0, and the name may come back.
  if (texture_ == texture) texture_ = kUnknown;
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
  // Attribute slots take effect at link time, so they are set before glLinkProgram. Fixed slots
  // let PointAttributes serve any program made here.
  glBindAttribLocation(program, kAttribPosition, "a_position");
  glBindAttribLocation(program, kAttribTexCoord, "a_texCoord");
  glBindAttribLocation(program, kAttribColor, "a_color");
  glLinkProgram(program);
  // Attached shaders are only marked for deletion and go when the program does.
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
  if (program_ == program) program_ = kUnknown;
}

int GlDevice::GetUniformLocation(uint32_t program, const std::string& name) {
  // GL also answers -1 for a name that is no active uniform, and the uniform setters ignore
  // negative locations.
  if (context_lost_) return -1;
  return glGetUniformLocation(program, name.c_str());
}

void GlDevice::UseProgram(uint32_t program) {
  if (context_lost_ || program_ == program) return;
  glUseProgram(program);
  program_ = program;
}

// Writes to the program in use, so UseProgram comes first. `count` is array elements, not floats:
// 2 components with a count of 3 read 6 floats.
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
  // ES 2 accepts only GL_FALSE for the transpose flag, so `values` must be in column order.
  if (location >= 0) glUniformMatrix3fv(location, count, GL_FALSE, values);
}

void GlDevice::UniformMatrix4(int location, int count, const float* values) {
  if (location >= 0) glUniformMatrix4fv(location, count, GL_FALSE, values);
}

void GlDevice::SetViewport(int x, int y, int width, int height) {
  const std::array<int, 4> viewport{x, y, width, height};
  if (context_lost_ || (viewport_known_ && viewport_ == viewport)) return;
  glViewport(x, y, width, height);
  viewport_ = viewport;
  viewport_known_ = true;
}

void GlDevice::Clear(Color4F color) {
  // Clears the bound framebuffer, and only inside the scissor box while that test is on.
  glClearColor(color.r, color.g, color.b, color.a);
  // Nothing draws with depth or stencil, so only colour is cleared.
  glClear(GL_COLOR_BUFFER_BIT);
}

void GlDevice::SetScissor(bool enabled, int x, int y, int width, int height) {
  if (context_lost_) return;
  if (!enabled) {
    if (scissor_known_ && !scissor_enabled_) return;
    glDisable(GL_SCISSOR_TEST);
    scissor_enabled_ = false;
    scissor_known_ = true;
    return;
  }
  // GL rejects a negative size and would keep the old box; a zero size lets no pixel through.
  const std::array<int, 4> rect{x, y, width < 0 ? 0 : width, height < 0 ? 0 : height};
  if (scissor_known_ && scissor_enabled_ && scissor_ == rect) return;
  if (!scissor_known_ || !scissor_enabled_) glEnable(GL_SCISSOR_TEST);
  glScissor(rect[0], rect[1], rect[2], rect[3]);
  scissor_ = rect;
  scissor_enabled_ = true;
  scissor_known_ = true;
}

void GlDevice::SetBlend(BlendFunc blend) {
  if (context_lost_ || (blend_known_ && blend == blend_)) return;
  glEnable(GL_BLEND);
  glBlendFunc(blend.src, blend.dst);
  blend_ = blend;
  blend_known_ = true;
}

// Leaves an index buffer bound that covers `quads`. Its content depends only on quad numbers, so
// it serves every vertex buffer and is rewritten only to grow: with 32-bit indices, 3000 quads on
// an empty buffer give 4096.
void GlDevice::EnsureIndices(size_t quads) {
  if (!extensions_checked_) {
    uint_indices_ = HasExtension("GL_OES_element_index_uint");
    extensions_checked_ = true;
  }
  // The 16-bit buffer is made once at its full 16384 quads; DrawUploaded goes through it again for
  // each run.
  if (!uint_indices_) quads = kMaxShortIndexQuads;
  if (index_buffer_ && index_capacity_quads_ >= quads) {
    BindElementBuffer(index_buffer_);
    return;
  }
  // Grown in powers of two so that a slowly growing scene reallocates rarely.
  size_t capacity = std::max<size_t>(index_capacity_quads_, 1024);
  while (capacity < quads) capacity *= 2;
  if (!uint_indices_) capacity = kMaxShortIndexQuads;
  if (!index_buffer_) glGenBuffers(1, &index_buffer_);
  BindElementBuffer(index_buffer_);
  if (uint_indices_) {
    const std::vector<GLuint> indices = QuadIndices<GLuint>(capacity);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
  } else {
    const std::vector<GLushort> indices = QuadIndices<GLushort>(capacity);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
  }
  index_capacity_quads_ = capacity;
}

void GlDevice::UploadVertices(const QuadVertex* vertices, size_t quads) {
  VertexBuffer& buffer = vertex_buffers_[next_vertex_buffer_];
  // Moves on before the upload, so the buffer just filled is the one before this index;
  // DrawQuadRange counts on that.
  next_vertex_buffer_ = (next_vertex_buffer_ + 1) % kVertexBuffers;
  if (!buffer.name) glGenBuffers(1, &buffer.name);
  BindArrayBuffer(buffer.name);
  const size_t bytes = quads * 4 * sizeof(QuadVertex);
  // Storage only grows: 300 quads in a fresh buffer allocate 512, and later uploads of up to 512
  // refill it.
  if (buffer.capacity_quads < quads) {
    size_t capacity = std::max<size_t>(buffer.capacity_quads, 256);
    while (capacity < quads) capacity *= 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * 4 * sizeof(QuadVertex)),
                 nullptr, GL_DYNAMIC_DRAW);
    buffer.capacity_quads = capacity;
    ++vertex_allocations_;
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices);
  // The buffer is new or refilled; the attributes point into the old one.
  attributes_known_ = false;
}

void GlDevice::PointAttributes(size_t first_vertex) {
  // ES 2 draws take no base vertex, so the pointers move to make index 0 mean `first_vertex`. The
  // vertex buffer must be bound already.
  if (attributes_known_ && attribute_base_ == first_vertex) return;
  if (!attributes_known_) {
    glEnableVertexAttribArray(kAttribPosition);
    glEnableVertexAttribArray(kAttribTexCoord);
    glEnableVertexAttribArray(kAttribColor);
  }
  constexpr GLsizei stride = sizeof(QuadVertex);
  const size_t base = first_vertex * sizeof(QuadVertex);
  // With a buffer bound, the pointer argument is a byte offset into it.
  glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(QuadVertex, x)));
  // Normalised: colour bytes 0 to 255 reach the shader as 0 to 1.
  glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(base + offsetof(QuadVertex, color)));
  glVertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(QuadVertex, u)));
  attribute_base_ = first_vertex;
  attributes_known_ = true;
}

void GlDevice::SetQuadVertices(const QuadVertex* vertices, size_t quad_count) {
  if (context_lost_ || quad_count == 0) return;
  UploadVertices(vertices, quad_count);
  EnsureIndices(quad_count);
}

void GlDevice::DrawUploaded(uint32_t texture, size_t first_quad, size_t quad_count) {
  if (texture_ != texture) {
    glActiveTexture(GL_TEXTURE0);
    BindTexture(texture);
  }
  if (uint_indices_) {
    // 32-bit indices reach every vertex, so the attributes stay at 0 and the index offset picks
    // the quad: quad 10 starts at byte 10 * 6 * 4 = 240.
    PointAttributes(0);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quad_count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first_quad * 6 * sizeof(GLuint)));
    return;
  }
  // 16-bit indices: each run starts the attributes at its first vertex.
  for (size_t done = 0; done < quad_count; done += kMaxShortIndexQuads) {
    // 20000 quads from quad 100 go as 16384 from vertex 400 and 3616 from vertex 65936, both
    // reading the indices from the start.
    const size_t n = std::min(kMaxShortIndexQuads, quad_count - done);
    PointAttributes((first_quad + done) * 4);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
  }
}

void GlDevice::DrawQuadRange(uint32_t texture, size_t first_quad, size_t quad_count) {
  if (context_lost_ || quad_count == 0) return;
  const VertexBuffer& buffer =
      vertex_buffers_[(next_vertex_buffer_ + kVertexBuffers - 1) % kVertexBuffers];
  // Capacity can exceed what was uploaded, so callers must keep the range within their last
  // SetQuadVertices.
  if (!buffer.name || first_quad + quad_count > buffer.capacity_quads) return;
  // Usually bound already and skipped; after ForgetCachedState both calls reach GL.
  BindArrayBuffer(buffer.name);
  BindElementBuffer(index_buffer_);
  DrawUploaded(texture, first_quad, quad_count);
}

void GlDevice::DrawQuads(uint32_t texture, const QuadVertex* vertices, size_t quad_count) {
  if (context_lost_ || quad_count == 0) return;
  // This replaces the upload that later DrawQuadRange calls read.
  SetQuadVertices(vertices, quad_count);
  DrawUploaded(texture, 0, quad_count);
}

// Returns the framebuffer's name, or 0. The target owns its colour texture, which DeleteTarget
// deletes with it.
uint32_t GlDevice::CreateTarget(int width, int height) {
  uint32_t texture = CreateTexture(width, height, nullptr);
  if (texture == 0) return 0;
  GLint previous = 0;
  // Asked of GL because the cached binding may be unknown; it is put back below, so making a
  // target does not redirect drawing.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  framebuffer_ = static_cast<uint32_t>(previous);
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
  // The texture count and the map entry are settled even when the context is lost; only the GL
  // call is skipped then.
  DeleteTexture(it->second);
  target_textures_.erase(it);
  if (context_lost_) return;
  GLuint fbo = target;
  glDeleteFramebuffers(1, &fbo);
  // Deleting the bound framebuffer binds the surface's.
  if (framebuffer_ == target) framebuffer_ = 0;
}

void GlDevice::BindTarget(uint32_t target) {
  if (context_lost_ || framebuffer_ == target) return;
  // Viewport and scissor belong to the context, not the target, so they stay as they were.
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  framebuffer_ = target;
}

uint32_t GlDevice::GetTargetTexture(uint32_t target) const {
  auto it = target_textures_.find(target);
  return it == target_textures_.end() ? 0 : it->second;
}

// Reads the bound framebuffer, bottom row first; `rgba` needs width * height * 4 bytes.
bool GlDevice::ReadPixels(int x, int y, int width, int height, uint8_t* rgba) {
  if (context_lost_ || width <= 0 || height <= 0) return false;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return glGetError() == GL_NO_ERROR;
}

}  // namespace zk::gl
