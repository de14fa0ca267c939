// The process-wide cache of textures loaded from files, keyed by full path.
// Textures are reference-counted: the cache holds one reference and every
// sprite using a texture holds another.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/texture.h"

namespace zk {

class TextureCache {
 public:
  static TextureCache& Get();

  // Resolves `file` through FileUtils, reuses a cached texture, otherwise
  // decodes and caches it. nullptr (one log line naming the file) when the
  // file is missing or not a picture.
  Texture* AddImage(const std::string& file);
  // Caches a decoded picture under `key` (replacing any texture there).
  Texture* AddImage(const formats::Image& image, const std::string& key);

  // By full path or by the name as given to AddImage; nullptr when absent.
  Texture* GetTextureForKey(const std::string& key) const;

  // Forgets every texture; those still held by sprites live on until their
  // last holder lets go.
  void RemoveAllTextures();
  // Drops the textures that nothing but the cache holds.
  void RemoveUnusedTextures();
  void RemoveTexture(Texture* texture);
  void RemoveTextureForKey(const std::string& key);

  size_t GetCachedTextureCount() const { return textures_.size(); }
  // Bytes of all textures still alive, cached or held only by sprites.
  size_t GetResidentBytes() const { return Texture::GetLiveBytes(); }
  // One line per cached texture: key, size, reference count.
  std::string GetCachedTextureInfo() const;
  // The keys (full paths) of the cached textures, in key order.
  std::vector<std::string> GetCachedKeys() const;

 private:
  TextureCache() = default;
  std::string KeyFor(const std::string& file) const;

  std::map<std::string, Texture*> textures_;  // each retained once
};

}  // namespace zk
