// Lays out and draws text with FreeType into a picture: white everywhere,
// anti-aliased glyph coverage in alpha, so a colour can tint it later.
#pragma once

#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/formats/image.h"
#include "engine/text/text_alignment.h"

namespace zk {

struct TextLayoutRequest {
  std::string text;       // UTF-8; '\n' starts a new line
  std::string font_file;  // a file FreeType can open
  float size = 12;        // pixels per em
  // 0 on an axis: the box fits the text on that axis. A width also wraps
  // lines at spaces where they would not fit.
  Size dimensions;
  TextHAlignment h_align = TextHAlignment::kLeft;
  TextVAlignment v_align = TextVAlignment::kTop;
};

struct RasterizedText {
  formats::Image image;  // the whole box; empty when it has no area
  Size box;              // the box in pixels (may have a zero side)
  int line_count = 0;
  int line_height = 0;  // from the font's metrics
  int ascender = 0;     // baseline below the top of a line
};

// nullopt, with one log line naming the font file, when the font cannot be
// opened or sized.
std::optional<RasterizedText> RasterizeText(const TextLayoutRequest& request);

}  // namespace zk
