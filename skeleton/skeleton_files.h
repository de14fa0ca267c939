// File access of the skeleton node: through zk::FileUtils when the platform
// module is built, else straight from the path given.
#pragma once

#include <optional>
#include <string>

#include "engine/core/ref.h"

namespace zk {
class Texture;
}

namespace zk::skel {

// Whole text file; nullopt after one log line naming the file.
std::optional<std::string> ReadSkeletonFile(const std::string& name);
bool SkeletonFileExists(const std::string& name);

// Whether page images become textures in this build (the rendering module is linked).
bool TexturesAvailable();
// The page texture through the texture cache; empty without the rendering module.
RefPtr<Texture> LoadPageTexture(const std::string& path);

}  // namespace zk::skel
