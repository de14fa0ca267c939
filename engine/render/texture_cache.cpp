#include "engine/render/texture_cache.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/platform/file_utils.h"
#include "engine/render/render_device.h"

namespace zk {

TextureCache& TextureCache::Get() {
  // Never destroyed: textures must not outlive-free after the device at exit.
  static TextureCache* cache = new TextureCache();
  return *cache;
}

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
    textures_.erase(it);
  }
  std::optional<std::vector<uint8_t>> bytes = FileUtils::Get().ReadFile(file);
  if (!bytes) return nullptr;  // FileUtils logged the missing file
  std::optional<formats::Image> image = formats::DecodeImage(*bytes, key);
  if (!image) return nullptr;  // the decoder logged the file
  Texture* texture = Texture::CreateWithImage(std::move(*image));
  if (!texture) {
    LogError("TextureCache: cannot create a texture for %s", key.c_str());
    return nullptr;
  }
  texture->SetPath(key);
  // After a lost context the picture is decoded from its file again rather
  // than kept in memory.
  texture->SetReloader([key]() -> std::optional<formats::Image> {
    std::optional<std::vector<uint8_t>> file_bytes = FileUtils::Get().ReadFile(key);
    if (!file_bytes) return std::nullopt;
    return formats::DecodeImage(*file_bytes, key);
  });
  texture->Retain();
  textures_[key] = texture;
  return texture;
}

Texture* TextureCache::AddImage(const formats::Image& image, const std::string& key) {
  Texture* texture = Texture::CreateWithImage(image);
  if (!texture) {
    LogError("TextureCache: cannot create a texture for %s", key.c_str());
    return nullptr;
  }
  texture->SetPath(key);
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

Texture* TextureCache::GetTextureForKey(const std::string& key) const {
  auto it = textures_.find(key);
  if (it == textures_.end()) it = textures_.find(KeyFor(key));
  return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::RemoveAllTextures() {
  auto textures = std::move(textures_);
  textures_.clear();
  for (auto& [key, texture] : textures) texture->Release();
}

void TextureCache::RemoveUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second->RefCount() == 1) {
      it->second->Release();
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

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
    char line[64];
    std::snprintf(line, sizeof line, " %dx%d rc=%u\n", texture->GetPixelsWide(),
                  texture->GetPixelsHigh(), texture->RefCount());
    info += key + line;
  }
  return info;
}

}  // namespace zk
