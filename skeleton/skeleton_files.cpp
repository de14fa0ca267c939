/*
 * Passes the skeleton node's text reads, existence checks and page image loads to the engine's
 * shared file utilities and texture cache, keeping no state itself.
 */
#include "skeleton/skeleton_files.h"

#include "engine/platform/file_utils.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"

namespace zk::skel {

std::optional<std::string> ReadSkeletonFile(const std::string& name) {
  return FileUtils::Get().ReadText(name);
}

bool SkeletonFileExists(const std::string& name) {
  return FileUtils::Get().IsFileExist(name);
}

RefPtr<Texture> LoadPageTexture(const std::string& path) {
  return RefPtr<Texture>(TextureCache::Get().AddImage(path));
}

}  // namespace zk::skel
