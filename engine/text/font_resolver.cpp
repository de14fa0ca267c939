/*
 * Resolves a name once per process and remembers the answer: a name that is itself a readable font
 * file is taken as it is, and other names go to ResolveFontFamily.
 */
#include "engine/text/font_resolver.h"

#include <strings.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "engine/core/log.h"
#include "engine/text/font_family_backend.h"

namespace zk {
namespace {

bool EndsWith(const std::string& s, const char* suffix) {
  size_t n = std::char_traits<char>::length(suffix);
  return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

bool IsReadableFontFile(const std::string& name) {
  if (!EndsWith(name, ".ttf") && !EndsWith(name, ".otf") && !EndsWith(name, ".ttc")) return false;
  std::error_code error;
  // The error_code overload reports a missing path as false instead of throwing.
  return std::filesystem::is_regular_file(name, error) && access(name.c_str(), R_OK) == 0;
}

}  // namespace

ResolvedFont ResolveSystemFont(const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, ResolvedFont> cache;
  // Held through the lookup too, so two threads asking for one new name resolve and log it once.
  std::lock_guard<std::mutex> lock(mutex);
  if (auto it = cache.find(name); it != cache.end()) return it->second;

  ResolvedFont font;
  if (IsReadableFontFile(name)) {
    font.file = name;
    font.family = name;
  } else {
    font = ResolveFontFamily(name);
    if (font.file.empty()) {
      font.fallback = true;
      LogError("Label: no font at all for \"%s\"", name.c_str());
    } else if (font.fallback) {
      LogError("Label: font \"%s\" not found, using \"%s\"", name.c_str(), font.family.c_str());
    }
  }
  // Failures are cached as well, so a font installed later is not noticed.
  cache.emplace(name, font);
  return font;
}

}  // namespace zk
