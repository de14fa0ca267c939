/*
 * Loads asset files for the tests as raw bytes, text, name lists and decoded pictures. ReadBytes
 * feeds the image decoder and the sheet loader, ReadText the list reader. SheetFrames opens each
 * texture container with the build's key, decodes it, parses the matching index and cuts every
 * usable frame into its own picture. Nothing here reports an error itself: an unreadable file
 * gives empty data and a failed sheet adds no frames, so callers must check what they get.
 */
#include "tests/assets/asset_fixture.h"

#include <fstream>
#include <sstream>

#include "Classes/AssetCatalogue.h"
#include "engine/formats/plist.h"
#include "engine/formats/sheet_container.h"
#include "zk/build_settings.h"

namespace zk::assets_test {

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Lines go to files until the heading appears, then to sheet_frames until the end; being sets,
// both drop duplicates.
ListedAssets ReadAssetList(const std::string& path) {
  ListedAssets list;
  std::istringstream in(ReadText(path));
  bool frames = false;
  for (std::string line; std::getline(in, line);) {
    // Must be tested before the '#' check below, which would skip the heading as a comment. The
    // match is exact, so a trailing space or carriage return would leave later names in files.
    if (line == "# sheet frames") {
      frames = true;
    } else if (!line.empty() && line[0] != '#') {
      (frames ? list.sheet_frames : list.files).insert(line);
    }
  }
  return list;
}

std::optional<formats::Image> LoadPicture(const std::string& name) {
  const auto bytes = ReadBytes(std::string(ZK_ASSET_DIR) + "/" + name);
  return formats::DecodeImage(bytes, name);
}

const std::map<std::string, formats::Image>& SheetFrames() {
  // Built on the first call and kept until exit, so the sheets are decoded once and returned
  // references stay valid.
  static const std::map<std::string, formats::Image> frames = [] {
    std::map<std::string, formats::Image> out;
    const formats::SheetKey key = {build_settings::kSheetKey[0], build_settings::kSheetKey[1],
                                   build_settings::kSheetKey[2], build_settings::kSheetKey[3]};
    for (int i = 0; i < catalogue::kMakeupSheetCount; ++i) {
      const std::string base = std::string(ZK_ASSET_DIR) + "/";
      const auto index_name = catalogue::FormatPattern(catalogue::kMakeupSheetIndexPattern, i);
      const auto texture_name = catalogue::FormatPattern(catalogue::kMakeupSheetTexturePattern, i);
      const auto pvr =
          formats::OpenSheetContainer(ReadBytes(base + texture_name), key, texture_name);
      if (!pvr) continue;
      const auto texture = formats::DecodePvr(*pvr, texture_name);
      const auto plist = formats::ParsePlist(ReadBytes(base + index_name), index_name);
      if (!texture || !plist) continue;
      const auto index = formats::ParseSheetIndex(*plist, index_name);
      if (!index) continue;
      for (const auto& frame : index->frames) {
        // Frames are stored trimmed: the stored part goes back where the
        // frame's offset puts it inside the untrimmed picture, as sprites
        // place it (offset from the untrimmed centre, y up).
        const int w = static_cast<int>(frame.frame.size.width),
                  h = static_cast<int>(frame.frame.size.height);
        formats::Image image;
        image.width = static_cast<int>(frame.source_size.width);
        image.height = static_cast<int>(frame.source_size.height);
        const int x0 = static_cast<int>(frame.frame.origin.x),
                  y0 = static_cast<int>(frame.frame.origin.y);
        // For a 40x20 part in a 100x80 picture with offset (10, 5), left is 10 + 30 = 40 and top
        // is 30 - 5 = 25.
        const int left = static_cast<int>(frame.offset.x + (image.width - w) / 2.0f);
        const int top = static_cast<int>((image.height - h) / 2.0f - frame.offset.y);
        // Keeps the row copies below within both pixel buffers.
        if (x0 < 0 || y0 < 0 || x0 + w > texture->width || y0 + h > texture->height || left < 0 ||
            top < 0 || left + w > image.width || top + h > image.height) {
          continue;  // a frame outside its texture or picture is reported as missing
        }
        // Zero fill leaves the trimmed margin fully transparent.
        image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
        for (int row = 0; row < h; ++row) {
          std::copy_n(&texture->rgba[(static_cast<size_t>(y0 + row) * texture->width + x0) * 4],
                      static_cast<size_t>(w) * 4,
                      &image.rgba[(static_cast<size_t>(top + row) * image.width + left) * 4]);
        }
        // A name repeated in a later sheet replaces the earlier picture.
        out[frame.name] = std::move(image);
      }
    }
    return out;
  }();
  return frames;
}

}  // namespace zk::assets_test
