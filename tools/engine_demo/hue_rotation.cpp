/*
 * Rotates a sprite's hue in the fragment shader. CreateHueProgramState compiles the program once,
 * shares it through the ProgramCache and hands out a new state per call, whose callback turns the
 * current angle into a matrix through HueRotationMatrix.
 */
#include "tools/engine_demo/hue_rotation.h"

#include <cmath>
#include <numbers>

#include "engine/render/program_cache.h"
#include "engine/render/shader_program.h"

namespace zk::demo {
namespace {

// Rotation can push a channel below 0 or above the alpha; the clamp to texel.a keeps the colour
// valid as premultiplied alpha.
constexpr const char* kHueFragmentShader = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
varying vec4 v_fragmentColor;
uniform sampler2D u_texture;
uniform mat3 u_hue;
void main() {
  vec4 texel = texture2D(u_texture, v_texCoord);
  gl_FragColor = vec4(clamp(u_hue * texel.rgb, 0.0, texel.a), texel.a) * v_fragmentColor;
}
)";

}  // namespace

std::array<float, 9> HueRotationMatrix(float degrees) {
  const float t = degrees * std::numbers::pi_v<float> / 180;
  const float c = std::cos(t), s = std::sin(t);
  // Rodrigues' rotation about (1, 1, 1) / sqrt(3).
  const float k = (1 - c) / 3, q = s / std::numbers::sqrt3_v<float>;
  return {c + k, k + q, k - q,   // column 0
          k - q, c + k, k + q,   // column 1
          k + q, k - q, c + k};  // column 2
}

ProgramState* CreateHueProgramState(std::shared_ptr<const float> angle) {
  ProgramCache& cache = ProgramCache::Get();
  ShaderProgram* program = cache.GetProgram(kHueProgramKey);
  if (!program) {
    program = ShaderProgram::Create(StandardVertexShader(), kHueFragmentShader, kHueProgramKey);
    if (!program) return nullptr;
    cache.AddProgram(program, kHueProgramKey);
  }
  ProgramState* state = ProgramState::Create(program);
  if (!state) return nullptr;
  // The callback shares ownership of the angle and reads it when it runs, so changing the value is
  // enough to change the colour.
  state->SetUniformCallback(kHueUniform, [angle = std::move(angle)](ShaderProgram* p, Uniform* u) {
    const std::array<float, 9> m = HueRotationMatrix(*angle);
    p->SetUniformMatrix3(u, m.data());
  });
  return state;
}

}  // namespace zk::demo
