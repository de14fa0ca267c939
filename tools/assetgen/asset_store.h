// The generated files, by name, filled from several drawing threads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/formats/image.h"

namespace assetgen {

class AssetStore {
 public:
  void Add(const std::string& name, std::vector<uint8_t> bytes);
  void AddText(const std::string& name, const std::string& text);
  // Encodes by the name's extension (.png, or .jpg without alpha).
  void AddPicture(const std::string& name, const zk::formats::Image& image);
  // Pictures kept for the sheets and the contact sheet, not written as files.
  void KeepFrame(const std::string& name, zk::formats::Image image);

  std::map<std::string, std::vector<uint8_t>> Files() const;
  std::map<std::string, zk::formats::Image> Frames() const;
  bool Has(const std::string& name) const;
  bool failed() const;

  // Writes every file into `dir`, creating it; true on success.
  bool WriteTo(const std::filesystem::path& dir) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<uint8_t>> files_;
  std::map<std::string, zk::formats::Image> frames_;
  bool failed_ = false;
};

}  // namespace assetgen
