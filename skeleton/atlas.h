// Texture atlas in its text format: pages, each followed by its regions.
// Reads both the older syntax (xy, size, orig, offset) and the newer one
// (bounds, offsets, rotate in degrees).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk::skel {

struct AtlasPage {
  std::string name;  // image file, relative to the atlas file's directory
  int width = 0, height = 0;
  std::string format = "RGBA8888";
  std::string min_filter = "Nearest", mag_filter = "Nearest";
  bool repeat_x = false, repeat_y = false;
  bool premultiplied = false;
};

struct AtlasRegion {
  std::string name;
  int page = 0;
  // Position of the packed image in the page (origin top-left) and its size
  // before packing rotation; a region rotated by 90 covers height x width.
  int x = 0, y = 0, width = 0, height = 0;
  // Size before whitespace was stripped and the stripped left and bottom edges.
  int orig_width = 0, orig_height = 0;
  int offset_x = 0, offset_y = 0;
  int degrees = 0;  // 0, or 90: stored turned a quarter clockwise
  int index = -1;
};

struct Atlas {
  std::vector<AtlasPage> pages;
  std::vector<AtlasRegion> regions;
  // Exact name; the first region of that name (numbered frames share names).
  const AtlasRegion* FindRegion(std::string_view name) const;
};

// Parses atlas text. On malformed input logs one line naming `file_name` and
// returns nullopt.
std::optional<Atlas> ParseAtlas(std::string_view text, const std::string& file_name);

}  // namespace zk::skel
