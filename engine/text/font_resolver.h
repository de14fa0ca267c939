// Finds the font file for a system font name through fontconfig.
#pragma once

#include <string>

namespace zk {

struct ResolvedFont {
  std::string file;       // "" when fontconfig knows no font at all
  std::string family;     // the family fontconfig chose
  bool fallback = false;  // the name is unknown: fontconfig's default match was used
};

// A name ending in ".ttf", ".otf" or ".ttc" that names a readable file is
// used as that file. Otherwise fontconfig picks the best match,
// aliases included ("Arial" may give "Liberation Sans"). A name that only
// gets the default match is logged once per name.
ResolvedFont ResolveSystemFont(const std::string& name);

}  // namespace zk
