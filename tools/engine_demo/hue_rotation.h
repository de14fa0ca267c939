// A colour rotation about the grey axis, as a shader's mat3 uniform, and the
// program that applies it to a sprite's texture.
#pragma once

#include <array>
#include <memory>

#include "engine/render/program_state.h"

namespace zk::demo {

inline constexpr const char* kHueUniform = "u_hue";
inline constexpr const char* kHueProgramKey = "zk_demo_hue";

// Column-major, ready for glUniformMatrix3fv without transposing.
std::array<float, 9> HueRotationMatrix(float degrees);

// A program state whose callback uploads the rotation for *angle (degrees)
// at each draw; nullptr when the program does not compile (logged).
ProgramState* CreateHueProgramState(std::shared_ptr<const float> angle);

}  // namespace zk::demo
