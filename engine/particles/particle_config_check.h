// Limits a particle definition must keep before a system is built from it.
#pragma once

#include <string>

#include "engine/formats/particle_config.h"

namespace zk {

// More particles than this in one system is taken for a corrupt file.
inline constexpr int kMaxParticlesPerSystem = 20000;

// False, with one log line naming `name`, when a value would make the system
// unusable (a non-finite number, an absurd count or rate).
bool CheckParticleConfig(const formats::ParticleConfig& config, const std::string& name);

}  // namespace zk
