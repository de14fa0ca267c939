// The index of a sprite sheet: named frames inside one texture, in the common
// property-list layout ("frames" + "metadata", formats 2 and 3).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/formats/plist.h"

namespace zk::formats {

struct SheetFrame {
  std::string name;
  Rect frame;            // pixels in the texture, origin top-left; size as stored (unrotated)
  Vec2 offset;           // of the trimmed centre from the untrimmed centre
  bool rotated = false;  // stored turned 90 degrees clockwise
  Size source_size;      // untrimmed size
  // Where the stored pixels sit in the untrimmed picture (origin top-left);
  // the whole picture for an untrimmed frame. Written for other tools: the
  // offset alone places the frame.
  Rect source_color_rect;
};

struct SheetIndex {
  std::vector<SheetFrame> frames;
  std::string texture_file;  // metadata textureFileName (or realTextureFileName)
  Size texture_size;
};

// Rectangle strings look like "{{x,y},{w,h}}", points and sizes like "{a,b}".
std::optional<Rect> ParseRectString(const std::string& text);
std::optional<Vec2> ParsePointString(const std::string& text);

// Logs one line naming `name` and returns nothing when keys are missing or malformed.
std::optional<SheetIndex> ParseSheetIndex(const PlistValue& root, const std::string& name);

// Builds the property list of a sheet (the asset generator uses it).
PlistValue MakeSheetIndexPlist(const SheetIndex& index);

}  // namespace zk::formats
