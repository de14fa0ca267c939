// Android's font families: the platform's font list; there is no fontconfig.
#include "engine/text/font_family_backend.h"
#include "engine/text/font_list.h"

namespace zk {

ResolvedFont ResolveFontFamily(const std::string& name) {
  return ResolveFromFontList(name, FontListPaths{});
}

}  // namespace zk
