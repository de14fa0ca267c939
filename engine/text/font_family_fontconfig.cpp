// The desktop's font families: fontconfig, aliases included ("Arial" may give
// "Liberation Sans").
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/text/font_family_backend.h"

namespace zk {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

std::string GetString(FcPattern* p, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(p, object, 0, &value) != FcResultMatch || !value) return {};
  return reinterpret_cast<const char*>(value);
}

// fontconfig's own configuration for the process, freed at exit so leak
// checkers see nothing of it.
FcConfig* Config() {
  static FcConfig* config = [] {
    FcConfig* c = FcInitLoadConfigAndFonts();
    std::atexit([] {
      if (config) FcConfigDestroy(config);
      FcFini();
    });
    return c;
  }();
  return config;
}

// Best match for a family name: {file, family}.
std::pair<std::string, std::string> Match(const std::string& family) {
  Pattern pattern(FcPatternCreate());
  if (!pattern) return {};
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(Config(), pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(Config(), pattern.get(), &result));
  if (!match) return {};
  return {GetString(match.get(), FC_FILE), GetString(match.get(), FC_FAMILY)};
}

}  // namespace

ResolvedFont ResolveFontFamily(const std::string& name) {
  auto [file, family] = Match(name);
  // What an unknown name would get: if the name gets just that, and is
  // not that family itself, fontconfig did not know it.
  auto [default_file, default_family] = Match("zk-no-such-font-family");
  ResolvedFont font;
  font.file = file;
  font.family = family;
  font.fallback =
      file.empty() || (file == default_file && strcasecmp(family.c_str(), name.c_str()) != 0);
  return font;
}

}  // namespace zk
