// Reads the generated asset folder and list once for all asset tests.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/formats/image.h"
#include "engine/formats/sprite_sheet.h"

namespace zk::assets_test {

std::vector<uint8_t> ReadBytes(const std::string& path);
std::string ReadText(const std::string& path);

struct ListedAssets {
  std::set<std::string> files;
  std::set<std::string> sheet_frames;
};
ListedAssets ReadAssetList(const std::string& path);

std::optional<formats::Image> LoadPicture(const std::string& name);

// The four make-up sheets, opened with the build's key: frame name -> picture.
const std::map<std::string, formats::Image>& SheetFrames();

}  // namespace zk::assets_test
