// Finds the font file for a system font name: through fontconfig on the
// desktop, through the platform's font list on Android (font_list.h).
#pragma once

#include <string>

namespace zk {

struct ResolvedFont {
  std::string file;       // "" when the platform knows no font at all
  std::string family;     // the family the platform chose
  bool fallback = false;  // the name is unknown: the platform's default font was used
};

// A name ending in ".ttf", ".otf" or ".ttc" that names a readable file is
// used as that file. Otherwise the platform picks the best match, aliases
// included ("Arial" may give "Liberation Sans" on the desktop, Roboto on
// Android). A name that only gets the default font is logged once per name.
ResolvedFont ResolveSystemFont(const std::string& name);

}  // namespace zk
