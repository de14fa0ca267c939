// Finds a system font in a platform font list of Android's kind
// (/system/etc/fonts.xml): families of font files, and aliases naming a
// family and a weight. A device has no fontconfig; this is its resolver.
#pragma once

#include <string>

#include "engine/text/font_resolver.h"

namespace zk {

struct FontListPaths {
  std::string font_dir = "/system/fonts";           // the font files named by the list
  std::string list_path = "/system/etc/fonts.xml";  // the list itself
};

// The font for a family name (case ignored): the family's or the alias's
// target family's font of the alias's weight (400 without one), upright
// before italic. An unknown name gets the platform's default sans font (the
// family "sans-serif", else the list's first named family) with fallback
// set, and so does every name when the list cannot be read (the font
// directory's Roboto-Regular.ttf, then DroidSans.ttf); the file is "" when
// there is none at all. Problems are logged by the caller's rules (below).
ResolvedFont ResolveFromFontList(const std::string& name, const FontListPaths& paths);

}  // namespace zk
