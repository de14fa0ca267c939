// The list of every file the game can ask for, derived from the catalogue tables.
#pragma once

#include <set>
#include <string>

namespace assetgen {

struct AssetList {
  std::set<std::string> files;         // separate files of the archive
  std::set<std::string> sheet_frames;  // frames of the four make-up sheets
};

AssetList ExpectedAssets();

// One name a line, files first, then "# sheet frames" and the frames.
std::string FormatAssetList(const AssetList& list);

}  // namespace assetgen
