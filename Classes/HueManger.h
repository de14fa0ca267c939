// Recolours sprites by turning their colours about the grey axis of RGB space.
// A manager owns one 3x3 matrix; every program state it hands out reads that
// matrix when its sprite is drawn, so all of them show the manager's latest angle.
#pragma once

#include <string>

#include "engine/core/ref.h"

namespace zk {
class ProgramState;
class ShaderProgram;
struct Uniform;
}  // namespace zk

class HueManger : public zk::Ref {
 public:
  // Key of the shared recolouring program in the program cache.
  static constexpr const char* kProgramKey = "hue_program";
  static constexpr const char* kHueUniform = "u_hue";

  // Autoreleased. Each program state keeps its manager alive, so a manager
  // lives exactly as long as something may still draw with it.
  static HueManger* create();

  // Sets this manager's matrix for `degrees` and returns a new program state
  // (autoreleased) whose "u_hue" is fed from it; nullptr when the program
  // cannot be built.
  zk::ProgramState* getHueGLProgramState(float degrees);

  // The fragment stage of "hue_program".
  static const std::string& colorRotationShaderBody();

  // Matrices are row by row: m[row][column].
  static void hueMatrix(float mat[3][3], float angle_radians);
  static void xRotateMat(float mat[3][3], float rs, float rc);
  static void yRotateMat(float mat[3][3], float rs, float rc);
  static void zRotateMat(float mat[3][3], float rs, float rc);
  // out = b * a; out may be the same storage as b (or a).
  static void matrixMult(const float a[3][3], const float b[3][3], float out[3][3]);

  // Uploads the matrix in stored order, untransposed (the shader reads columns).
  void hueUniformCallback(zk::ShaderProgram* program, zk::Uniform* uniform) const;

  const float (&GetHueMatrix() const)[3][3] { return hue_matrix_; }

 public:
  HueManger() = default;

 private:
  float hue_matrix_[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};
