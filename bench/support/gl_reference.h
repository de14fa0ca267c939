// The hand-written GL side of the frame benchmarks: the standard sprite
// shader (texture times vertex colour) compiled without the engine, and
// 32-bit quad indices, so a reference draws any number of quads in one call.
#pragma once

#include <GLES2/gl2.h>

#include <vector>

namespace gl_reference {

inline constexpr const char* kVertexShader = R"(attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_projection;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
  gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
  v_texCoord = a_texCoord;
  v_color = a_color;
}
)";

inline constexpr const char* kFragmentShader = R"(precision mediump float;
varying vec2 v_texCoord;
varying vec4 v_color;
uniform sampler2D u_texture;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * v_color; }
)";

// Attributes at 0 (position), 1 (texture coordinate), 2 (colour), as the
// engine binds them, so engine programs can draw from the same buffers.
inline GLuint CompileProgram() {
  auto compile = [](GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
  };
  const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glBindAttribLocation(program, 0, "a_position");
  glBindAttribLocation(program, 1, "a_texCoord");
  glBindAttribLocation(program, 2, "a_color");
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  return program;
}

// Corners bottom-left, bottom-right, top-left, top-right.
inline std::vector<GLuint> QuadIndices(size_t quads) {
  std::vector<GLuint> indices;
  indices.reserve(quads * 6);
  for (GLuint q = 0; q < quads; ++q) {
    for (GLuint k : {0u, 1u, 2u, 3u, 2u, 1u}) indices.push_back(q * 4 + k);
  }
  return indices;
}

}  // namespace gl_reference
