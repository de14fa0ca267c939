/*
 * Turns the texture name of a particle definition into a texture. A name that stays inside its
 * directory is looked for beside the definition, and through the search paths only when no file is
 * found there; other names are never opened. When a picture is embedded, a failed or refused name
 * falls through to it, and without one the load ends there with nullptr.
 */
#include "engine/particles/particle_texture.h"

#include "engine/core/log.h"
#include "engine/platform/file_utils.h"
#include "engine/render/texture_cache.h"

namespace zk {
namespace {

// A plain relative name: no root, no drive, no step out of its directory.
bool IsContainedName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos ||
      name.find(':') != std::string::npos) {
    return false;
  }
  // Each pass checks one component: "a/../b" yields "a", then ".." and is refused, while "a..b" is
  // a single component and passes.
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

Texture* LoadParticleTexture(const formats::ParticleConfig& config, const std::string& plist_file) {
  const std::string& name = config.texture_file;
  FileUtils& files = FileUtils::Get();
  if (!name.empty()) {
    if (IsContainedName(name)) {
      std::string beside = DirectoryOf(files.FullPathForFilename(plist_file)) + name;
      // Equal strings mean the definition gave no directory, so the name is left to the plain
      // lookup below.
      if (beside != name && files.IsFileExist(beside)) {
        if (Texture* t = TextureCache::Get().AddImage(beside)) return t;
        if (!config.embedded) return nullptr;  // the cache logged the bad picture
      } else if (files.IsFileExist(name)) {
        if (Texture* t = TextureCache::Get().AddImage(name)) return t;
        if (!config.embedded) return nullptr;
      }
    } else if (!config.embedded) {
      LogError("ParticleSystem: \"%s\": texture name \"%s\" leaves the resources",
               plist_file.c_str(), name.c_str());
      return nullptr;
    }
  }
  if (config.embedded && !config.embedded->Empty()) {
    // The key starts with the definition's full path, as in "fx/fire.plist#spark.png", so
    // definitions at different paths can embed different pictures under one name.
    std::string key = files.FullPathForFilename(plist_file) + "#" + name;
    if (Texture* cached = TextureCache::Get().GetTextureForKey(key)) return cached;
    if (Texture* t = TextureCache::Get().AddImage(*config.embedded, key)) return t;
  }
  LogError("ParticleSystem: \"%s\": texture \"%s\" not found", plist_file.c_str(), name.c_str());
  return nullptr;
}

}  // namespace zk
