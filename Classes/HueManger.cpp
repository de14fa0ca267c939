#include "HueManger.h"

#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/program_cache.h"
#include "engine/render/program_state.h"
#include "engine/render/shader_program.h"

namespace {

// Single-precision constants of the grey-axis turn.
constexpr float kInvSqrt2 = 0.70710677f;
constexpr float kInvSqrt3 = 0.57735026f;
constexpr float kSqrt2OverSqrt3 = 0.8164966f;
constexpr double kTwoPi = 6.283185307179586;

zk::ShaderProgram* HueProgram() {
  zk::ProgramCache& cache = zk::ProgramCache::Get();
  if (zk::ShaderProgram* program = cache.GetProgram(HueManger::kProgramKey)) return program;
  zk::ShaderProgram* program = zk::ShaderProgram::Create(
      zk::StandardVertexShader(), HueManger::colorRotationShaderBody(), HueManger::kProgramKey);
  if (!program) return nullptr;
  // The rotation leaves the texture's alpha as it is, so an opaque picture
  // drawn with it still hides what lies under it.
  program->SetKeepsAlpha(true);
  cache.AddProgram(program, HueManger::kProgramKey);
  return program;
}

}  // namespace

HueManger* HueManger::create() {
  return zk::CreateWith<HueManger>([](HueManger*) { return true; });
}

const std::string& HueManger::colorRotationShaderBody() {
  // The vertex colour is deliberately not read: tint and opacity do not apply.
  static const std::string source = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform mat3 u_hue;
uniform sampler2D u_texture;
void main() {
  vec4 pixColor = texture2D(u_texture, v_texCoord);
  vec3 rgbColor = u_hue * pixColor.rgb;
  gl_FragColor = vec4(rgbColor, pixColor.a);
}
)";
  return source;
}

void HueManger::xRotateMat(float mat[3][3], float rs, float rc) {
  const float m[3][3] = {{1, 0, 0}, {0, rc, rs}, {0, -rs, rc}};
  std::memcpy(mat, m, sizeof(m));
}

void HueManger::yRotateMat(float mat[3][3], float rs, float rc) {
  const float m[3][3] = {{rc, 0, -rs}, {0, 1, 0}, {rs, 0, rc}};
  std::memcpy(mat, m, sizeof(m));
}

void HueManger::zRotateMat(float mat[3][3], float rs, float rc) {
  const float m[3][3] = {{rc, rs, 0}, {-rs, rc, 0}, {0, 0, 1}};
  std::memcpy(mat, m, sizeof(m));
}

void HueManger::matrixMult(const float a[3][3], const float b[3][3], float out[3][3]) {
  float tmp[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      tmp[i][j] = b[i][0] * a[0][j] + b[i][1] * a[1][j] + b[i][2] * a[2][j];
    }
  }
  std::memcpy(out, tmp, sizeof(tmp));
}

void HueManger::hueMatrix(float mat[3][3], float angle_radians) {
  float rot[3][3];
  // Turn the grey axis onto the blue axis ...
  xRotateMat(mat, kInvSqrt2, kInvSqrt2);
  yRotateMat(rot, -kInvSqrt3, kSqrt2OverSqrt3);
  matrixMult(rot, mat, mat);
  // ... turn about it ...
  const float s = std::sin(angle_radians);
  const float c = std::cos(angle_radians);
  zRotateMat(rot, s, c);
  matrixMult(rot, mat, mat);
  // ... and back.
  yRotateMat(rot, kInvSqrt3, kSqrt2OverSqrt3);
  matrixMult(rot, mat, mat);
  xRotateMat(rot, -kInvSqrt2, kInvSqrt2);
  matrixMult(rot, mat, mat);
}

void HueManger::hueUniformCallback(zk::ShaderProgram* program, zk::Uniform* uniform) const {
  program->SetUniformMatrix3(uniform, &hue_matrix_[0][0]);
}

zk::ProgramState* HueManger::getHueGLProgramState(float degrees) {
  zk::ShaderProgram* program = HueProgram();
  if (!program) {
    zk::LogError("HueManger: cannot build \"%s\"", kProgramKey);
    return nullptr;
  }
  const float turns = degrees / 360.0f;
  const auto theta = static_cast<float>(static_cast<double>(turns) * kTwoPi);
  hueMatrix(hue_matrix_, theta);

  zk::ProgramState* state = zk::ProgramState::Create(program);
  if (!state) return nullptr;
  // The state holds its manager: the callback runs at every draw of the sprite.
  zk::RefPtr<HueManger> self(this);
  state->SetUniformCallback(kHueUniform, [self](zk::ShaderProgram* p, zk::Uniform* u) {
    self->hueUniformCallback(p, u);
  });
  return state;
}
