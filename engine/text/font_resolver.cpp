#include "engine/text/font_resolver.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>
#include <unistd.h>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include "engine/core/log.h"

namespace zk {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

bool EndsWith(const std::string& s, const char* suffix) {
  size_t n = std::char_traits<char>::length(suffix);
  return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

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

ResolvedFont ResolveSystemFont(const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, ResolvedFont> cache;
  std::lock_guard<std::mutex> lock(mutex);
  if (auto it = cache.find(name); it != cache.end()) return it->second;

  ResolvedFont font;
  if ((EndsWith(name, ".ttf") || EndsWith(name, ".otf") || EndsWith(name, ".ttc")) &&
      FcFileIsDir(reinterpret_cast<const FcChar8*>(name.c_str())) == FcFalse &&
      access(name.c_str(), R_OK) == 0) {
    font.file = name;
    font.family = name;
  } else {
    auto [file, family] = Match(name);
    // What an unknown name would get: if the name gets just that, and is
    // not that family itself, fontconfig did not know it.
    auto [default_file, default_family] = Match("zk-no-such-font-family");
    font.file = file;
    font.family = family;
    font.fallback =
        file.empty() || (file == default_file && strcasecmp(family.c_str(), name.c_str()) != 0);
    if (file.empty()) {
      LogError("Label: no font at all for \"%s\"", name.c_str());
    } else if (font.fallback) {
      LogError("Label: font \"%s\" not found, using \"%s\"", name.c_str(), family.c_str());
    }
  }
  cache.emplace(name, font);
  return font;
}

}  // namespace zk
