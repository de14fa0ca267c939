// Finds the picture a particle definition names.
#pragma once

#include <string>

#include "engine/formats/particle_config.h"

namespace zk {

class Texture;

// textureFileName next to the definition first, then through the search
// paths, then the embedded picture. nullptr, with one log line naming the
// definition, when none is usable. Names that are absolute or climb with
// ".." are not followed. The texture cache owns the result.
Texture* LoadParticleTexture(const formats::ParticleConfig& config, const std::string& plist_file);

}  // namespace zk
