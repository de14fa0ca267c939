/*
 * Hands out textures by full path, holding one reference for each map entry. A request by file
 * name tries the map first, then the running prefetch, and only then reads and decodes the file on
 * the calling thread. Each way of adding a picture ends in Keep, which names the texture, arranges
 * its reload and takes the cache's reference; the removing methods give that reference back. The
 * map has no lock, so calls have to stay on one thread.
 */
#include "engine/render/texture_cache.h"

#include <cstdio>
#include <set>

#include "engine/core/log.h"
#include "engine/formats/sheet_container.h"
#include "engine/platform/file_utils.h"
#include "engine/render/picture_prefetch.h"
#include "engine/render/render_device.h"

namespace zk {
namespace {

// The size test is strict, so a name that is nothing but the suffix does not count. The comparison
// is case-sensitive.
bool IsSealedSheet(const std::string& key) {
  return key.size() > 8 && key.compare(key.size() - 8, 8, ".pvr.ccz") == 0;
}

// After a lost context a picture is decoded from its file again rather than
// kept in memory; a sealed sheet is opened again with the key set then.
Texture::Reloader ReloaderFor(const std::string& key) {
  if (IsSealedSheet(key)) {
    // The key is captured by value because the reloader runs long after this call, when the
    // caller's string may be gone.
    return [key]() -> std::optional<formats::Image> {
      std::optional<std::vector<uint8_t>> sealed = FileUtils::Get().ReadFile(key);
      std::optional<formats::SheetKey> sheet_key = formats::GetSheetKey();
      if (!sealed || !sheet_key) return std::nullopt;
      std::optional<PageBytes> opened = formats::OpenSheetContainer(*sealed, *sheet_key, key);
      if (!opened) return std::nullopt;
      return formats::DecodePvr(*opened, key);
    };
  }
  return [key]() -> std::optional<formats::Image> {
    std::optional<std::vector<uint8_t>> file_bytes = FileUtils::Get().ReadFile(key);
    if (!file_bytes) return std::nullopt;
    return formats::DecodeImage(*file_bytes, key);
  };
}

}  // namespace

TextureCache& TextureCache::Get() {
  // Never destroyed: textures must not outlive-free after the device at exit.
  static TextureCache* cache = new TextureCache();
  return *cache;
}

// A name that resolves to no file is its own key, so pictures cached under a made-up key can still
// be looked up.
std::string TextureCache::KeyFor(const std::string& file) const {
  std::string full = FileUtils::Get().FullPathForFilename(file);
  return full.empty() ? file : full;
}

Texture* TextureCache::AddImage(const std::string& file) {
  if (file.empty()) {
    LogError("TextureCache: empty file name");
    return nullptr;
  }
  const std::string key = KeyFor(file);
  auto it = textures_.find(key);
  // A texture of a device that is gone (a previous view) is loaded afresh.
  if (it != textures_.end()) {
    if (it->second->GetDevice() == GetCurrentDevice().get()) return it->second;
    it->second->Release();
    // The stale entry goes before the load, so if the load fails the key is simply absent.
    textures_.erase(it);
  }
  // Once the prefetch holds the key its answer is final: a picture that failed to decode there
  // gives nullptr and is not tried again below. This path leaves decodes_ alone.
  if (prefetch_ && prefetch_->Has(key)) return AddPrefetched(key);
  // Counted before the read, so a file that turns out missing or unreadable counts too.
  ++decodes_;
  std::optional<std::vector<uint8_t>> bytes = FileUtils::Get().ReadFile(file);
  if (!bytes) return nullptr;  // FileUtils logged the missing file
  std::optional<formats::Image> image = formats::DecodeImage(*bytes, key);
  if (!image) return nullptr;  // the decoder logged the file
  return Keep(Texture::CreateWithImage(std::move(*image)), key, true);
}

Texture* TextureCache::AddImage(const formats::Image& image, const std::string& key) {
  ++decodes_;
  // With no file behind the key no reloader is set, so the texture goes on keeping its own pixels
  // for a restore.
  return Keep(Texture::CreateWithImage(image), key, false);
}

Texture* TextureCache::AddImageOfFile(const formats::Image& image, const std::string& full_path) {
  ++decodes_;
  return Keep(Texture::CreateWithImage(image), full_path, true);
}

Texture* TextureCache::Keep(Texture* texture, const std::string& key, bool from_file) {
  if (!texture) {
    LogError("TextureCache: cannot create a texture for %s", key.c_str());
    return nullptr;
  }
  texture->SetPath(key);
  if (from_file) texture->SetReloader(ReloaderFor(key));
  // The texture arrives autoreleased, so the cache needs its own reference. It is taken before the
  // older texture is released: if both are the same object, its count goes up and then down and
  // never reaches zero in between.
  texture->Retain();
  auto it = textures_.find(key);
  if (it != textures_.end()) {
    it->second->Release();
    it->second = texture;
  } else {
    textures_[key] = texture;
  }
  return texture;
}

void TextureCache::Prefetch(const std::vector<std::string>& files) {
  // Comes before the enabled check, so a running prefetch is ended even when prefetching is
  // switched off.
  EndPrefetch();
  if (!prefetch_enabled_) return;
  const std::optional<formats::SheetKey> sheet_key = formats::GetSheetKey();
  RenderDevice* device = GetCurrentDevice().get();
  std::vector<PicturePrefetch::Request> requests;
  std::set<std::string> seen;
  for (const std::string& file : files) {
    if (file.empty()) continue;
    // KeyFor would hide a missing file behind its own name; here the empty path is needed to leave
    // it out.
    const std::string key = FileUtils::Get().FullPathForFilename(file);
    // Repeats are judged by resolved path, so two names for the same file make one request.
    if (key.empty() || !seen.insert(key).second) continue;
    auto it = textures_.find(key);
    // The same device test as in AddImage: a texture left from another device would be loaded
    // afresh there, so its file is worth decoding ahead.
    if (it != textures_.end() && it->second->GetDevice() == device) continue;
    if (IsSealedSheet(key) && !sheet_key) continue;
    requests.push_back({file, key});
  }
  if (requests.empty()) return;
  prefetch_ = std::make_unique<PicturePrefetch>(std::move(requests), sheet_key);
}

void TextureCache::EndPrefetch() {
  prefetch_.reset();
}

bool TextureCache::IsPrefetching(const std::string& key) const {
  return prefetch_ && prefetch_->Has(key);
}

Texture* TextureCache::AddPrefetched(const std::string& key) {
  if (!prefetch_) return nullptr;
  std::optional<formats::Image> image = prefetch_->Take(key);
  if (!image) return nullptr;  // not ours, or the decoder logged the file
  return Insert(std::move(*image), key);
}

Texture* TextureCache::Insert(formats::Image image, const std::string& key) {
  // The prefetch premultiplied the pixels already.
  return Keep(Texture::CreateWithPremultipliedImage(std::move(image)), key, true);
}

std::vector<Texture*> TextureCache::AddImages(const std::vector<std::string>& files) {
  Prefetch(files);
  std::vector<Texture*> textures;
  textures.reserve(files.size());
  // The result lines up with `files` by index. An empty name gets its nullptr here, without
  // AddImage's error line, and a repeated name finds the texture cached by its first turn. The
  // pointers are not retained for the caller.
  for (const std::string& file : files) textures.push_back(file.empty() ? nullptr : AddImage(file));
  EndPrefetch();
  return textures;
}

Texture* TextureCache::GetTextureForKey(const std::string& key) const {
  auto it = textures_.find(key);
  // The key as given is tried first, which spares a file lookup when the caller already has the
  // full path.
  if (it == textures_.end()) it = textures_.find(KeyFor(key));
  return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::RemoveAllTextures() {
  // The map is emptied before the first release, so whatever a texture's destruction sets off sees
  // an empty cache and cannot disturb this loop.
  auto textures = std::move(textures_);
  textures_.clear();
  for (auto& [key, texture] : textures) texture->Release();
}

void TextureCache::RemoveUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A count of one is the cache's own reference, so releasing it destroys the texture.
    if (it->second->RefCount() == 1) {
      it->second->Release();
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// Searches by pointer, in time linear in the cache's size. A texture the cache does not hold is
// only compared, never touched.
void TextureCache::RemoveTexture(Texture* texture) {
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (it->second == texture) {
      textures_.erase(it);
      texture->Release();
      return;
    }
  }
}

void TextureCache::RemoveTextureForKey(const std::string& key) {
  auto it = textures_.find(key);
  if (it == textures_.end()) it = textures_.find(KeyFor(key));
  if (it == textures_.end()) return;
  // Copied out first, as erasing the entry invalidates the iterator.
  Texture* texture = it->second;
  textures_.erase(it);
  texture->Release();
}

std::vector<std::string> TextureCache::GetCachedKeys() const {
  std::vector<std::string> keys;
  keys.reserve(textures_.size());
  for (const auto& entry : textures_) keys.push_back(entry.first);
  return keys;
}

std::string TextureCache::GetCachedTextureInfo() const {
  std::string info;
  for (const auto& [key, texture] : textures_) {
    // Only the numbers go through the buffer, at most 39 characters; the key is appended apart
    // from it, so a long path is not cut off.
    char line[64];
    std::snprintf(line, sizeof line, " %dx%d rc=%u\n", texture->GetPixelsWide(),
                  texture->GetPixelsHigh(), texture->RefCount());
    info += key + line;
  }
  return info;
}

}  // namespace zk
