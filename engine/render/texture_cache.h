// The process-wide cache of textures loaded from files, keyed by full path.
// Textures are reference-counted: the cache holds one reference and every
// sprite using a texture holds another.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/texture.h"

namespace zk {

class PicturePrefetch;

class TextureCache {
 public:
  static TextureCache& Get();

  // Resolves `file` through FileUtils, reuses a cached texture, otherwise
  // decodes and caches it. nullptr (one log line naming the file) when the
  // file is missing or not a picture.
  Texture* AddImage(const std::string& file);
  // Caches a decoded picture under `key` (replacing any texture there).
  Texture* AddImage(const formats::Image& image, const std::string& key);
  // The same for pixels decoded from the file at `full_path` (a picture or a
  // sealed sheet): after a lost GL context the file is decoded again.
  Texture* AddImageOfFile(const formats::Image& image, const std::string& full_path);

  // By full path or by the name as given to AddImage; nullptr when absent.
  Texture* GetTextureForKey(const std::string& key) const;

  // Forgets every texture; those still held by sprites live on until their
  // last holder lets go.
  void RemoveAllTextures();
  // Drops the textures that nothing but the cache holds.
  void RemoveUnusedTextures();
  void RemoveTexture(Texture* texture);
  void RemoveTextureForKey(const std::string& key);

  // --- loading a screen's pictures at once
  //
  // Starts reading and decoding `files` on worker threads and returns at
  // once. Textures are still made on this (the GL) thread, one by one as the
  // build asks for them with AddImage (a sealed sheet through the sprite-frame
  // cache), in the order asked: a file still being decoded is waited for, one
  // no worker reached yet is decoded here. Files already cached, missing ones
  // (the build's own AddImage logs them) and repeats are left out; so are
  // sealed sheets while no sheet key is set. The first file is left to this
  // thread, which a build asks for at once. A prefetch already running is
  // ended first.
  void Prefetch(const std::vector<std::string>& files);
  // Off: Prefetch does nothing and builds load each picture as they ask for
  // it, one after another (to compare the two in tests and benchmarks).
  void SetPrefetchEnabled(bool enabled) { prefetch_enabled_ = enabled; }
  // Ends the running prefetch: its workers take no more of its pictures, and
  // those nothing asked for are dropped without a texture, so the cache ends
  // up holding what the build loaded. Returns at once.
  void EndPrefetch();
  // Loads `files` at once (decoded on worker threads, textures made here in
  // list order); one entry per file, nullptr where it failed.
  std::vector<Texture*> AddImages(const std::vector<std::string>& files);
  // The texture of `key` (a full path) from the running prefetch, made now;
  // nullptr when the prefetch does not hold it or its file was bad (logged).
  Texture* AddPrefetched(const std::string& key);
  // Whether the running prefetch holds `key` and nothing has asked for it yet.
  bool IsPrefetching(const std::string& key) const;
  // Pictures decoded on this thread because neither the cache nor a prefetch
  // had them (AddImage of a new file, and pictures cached by AddImage(image,
  // key)). A build after a complete prefetch adds nothing here.
  size_t GetDecodeCount() const { return decodes_; }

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
  Texture* Insert(formats::Image image, const std::string& key);
  // Keeps a new texture under `key` (replacing and releasing an older one);
  // a texture that has a file gets its reloader for a lost GL context.
  // nullptr (logged) when the texture could not be made.
  Texture* Keep(Texture* texture, const std::string& key, bool from_file);

  std::map<std::string, Texture*> textures_;  // each retained once
  std::unique_ptr<PicturePrefetch> prefetch_;
  size_t decodes_ = 0;
  bool prefetch_enabled_ = true;
};

// A prefetch for the lifetime of a scope, such as a screen's build.
class ScopedPrefetch {
 public:
  explicit ScopedPrefetch(const std::vector<std::string>& files) {
    TextureCache::Get().Prefetch(files);
  }
  ~ScopedPrefetch() { TextureCache::Get().EndPrefetch(); }
  ScopedPrefetch(const ScopedPrefetch&) = delete;
  ScopedPrefetch& operator=(const ScopedPrefetch&) = delete;
};

}  // namespace zk
