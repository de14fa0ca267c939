#include "skeleton/skeleton_files.h"

#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/render/texture.h"

#if ZK_SKELETON_HAS_FILE_UTILS
#include "engine/platform/file_utils.h"
#endif
#if ZK_SKELETON_HAS_TEXTURE_CACHE
#include "engine/render/texture_cache.h"
#endif

namespace zk::skel {

std::optional<std::string> ReadSkeletonFile(const std::string& name) {
#if ZK_SKELETON_HAS_FILE_UTILS
  return FileUtils::Get().ReadText(name);
#else
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    Logf(LogLevel::kError, "skeleton", "cannot read %s", name.c_str());
    return std::nullopt;
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
#endif
}

bool SkeletonFileExists(const std::string& name) {
#if ZK_SKELETON_HAS_FILE_UTILS
  return FileUtils::Get().IsFileExist(name);
#else
  return std::ifstream(name).good();
#endif
}

bool TexturesAvailable() {
  return ZK_SKELETON_HAS_TEXTURE_CACHE != 0;
}

RefPtr<Texture> LoadPageTexture([[maybe_unused]] const std::string& path) {
#if ZK_SKELETON_HAS_TEXTURE_CACHE
  return RefPtr<Texture>(TextureCache::Get().AddImage(path));
#else
  return {};
#endif
}

}  // namespace zk::skel
