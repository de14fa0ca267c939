/*
 * Collects generated files and kept frames in two maps, with one mutex guarding both and the
 * failure flag. Errors while adding are printed and set failed_, which is never cleared, so a
 * caller can let the work finish and ask failed() once. Files() and Frames() return copies, which
 * stay valid while other threads go on adding.
 */
#include "tools/assetgen/asset_store.h"

#include <cstdio>
#include <fstream>

namespace assetgen {

// Empty bytes mean that encoding failed, and nothing is stored; an empty text from AddText is
// treated alike. A repeated name marks failure too, but the newer bytes replace the older.
void AssetStore::Add(const std::string& name, std::vector<uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  if (bytes.empty()) {
    std::fprintf(stderr, "assetgen: could not encode %s\n", name.c_str());
    failed_ = true;
    return;
  }
  if (files_.count(name) != 0) {
    std::fprintf(stderr, "assetgen: %s was generated twice\n", name.c_str());
    failed_ = true;
  }
  files_[name] = std::move(bytes);
}

void AssetStore::AddText(const std::string& name, const std::string& text) {
  Add(name, std::vector<uint8_t>(text.begin(), text.end()));
}

void AssetStore::AddPicture(const std::string& name, const zk::formats::Image& image) {
  // The length test keeps size() - 4 from wrapping round on short names.
  const bool jpeg = name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
  // Encoding runs before Add takes the lock, so threads can encode side by side.
  Add(name, jpeg ? zk::formats::EncodeJpeg(image, 90) : zk::formats::EncodePng(image));
}

void AssetStore::KeepFrame(const std::string& name, zk::formats::Image image) {
  std::lock_guard lock(mutex_);
  if (frames_.count(name) != 0) {
    std::fprintf(stderr, "assetgen: frame %s was generated twice\n", name.c_str());
    failed_ = true;
  }
  frames_[name] = std::move(image);
}

std::map<std::string, std::vector<uint8_t>> AssetStore::Files() const {
  std::lock_guard lock(mutex_);
  return files_;
}

std::map<std::string, zk::formats::Image> AssetStore::Frames() const {
  std::lock_guard lock(mutex_);
  return frames_;
}

bool AssetStore::Has(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return files_.count(name) != 0;
}

bool AssetStore::failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

bool AssetStore::WriteTo(const std::filesystem::path& dir) const {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "assetgen: cannot create %s\n", dir.c_str());
    return false;
  }
  std::lock_guard lock(mutex_);
  // Stops at the first failure; files already written stay in place.
  for (const auto& [name, bytes] : files_) {
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "assetgen: cannot write %s\n", (dir / name).c_str());
      return false;
    }
  }
  return true;
}

}  // namespace assetgen
