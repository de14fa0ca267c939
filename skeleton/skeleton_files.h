// File access of the skeleton node: names resolve through zk::FileUtils's
// search paths, page images become textures through the texture cache.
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

// The page texture through the texture cache; empty (after the cache's log
// line) when the image cannot be read.
RefPtr<Texture> LoadPageTexture(const std::string& path);

}  // namespace zk::skel
