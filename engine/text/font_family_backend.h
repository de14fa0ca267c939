// The platform's lookup of a font family, behind ResolveSystemFont: fontconfig
// on the desktop, the platform font list on Android (font_list.h).
#pragma once

#include <string>

#include "engine/text/font_resolver.h"

namespace zk {

// The best font for a family name; fallback set when the name was unknown and
// the platform's default came instead; file "" when there is no font at all.
ResolvedFont ResolveFontFamily(const std::string& name);

}  // namespace zk
