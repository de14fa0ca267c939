/*
 * Fills the settings in layers: defaults from the XDG variables or the home folder come first,
 * then Pick replaces them with a non-empty environment variable or, ahead of that, a non-empty
 * flag. The archive path and writable folder have no default and stay empty when neither is given.
 */
#include "host/desktop/desktop_settings.h"

#include <cstdlib>

namespace zk::host {
namespace {

// An unset variable and an empty one look the same to callers.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string Home() {
  std::string home = Env("HOME");
  return home.empty() ? "/tmp" : home;
}

std::string FlagValue(const std::vector<std::string>& args, const std::string& flag) {
  const std::string prefix = "--" + flag + "=";
  std::string found;
  for (const std::string& arg : args) {
    // Matches only at the start of the argument, and the last match wins: "--archive=a
    // --archive=b" gives "b", while "--archive a" is ignored.
    if (arg.rfind(prefix, 0) == 0) found = arg.substr(prefix.size());
  }
  return found;
}

void Pick(std::string& out, const std::vector<std::string>& args, const char* flag,
          const char* env) {
  // An empty flag counts as absent, so the environment is tried next; with neither, `out` keeps
  // its default.
  if (std::string v = FlagValue(args, flag); !v.empty()) {
    out = v;
  } else if (std::string e = Env(env); !e.empty()) {
    out = e;
  }
}

}  // namespace

DesktopSettings DesktopSettings::FromEnvironment(const std::vector<std::string>& args) {
  DesktopSettings s;
  std::string xdg_cache = Env("XDG_CACHE_HOME");
  s.cache_dir = (xdg_cache.empty() ? Home() + "/.cache" : xdg_cache) + "/zelkiana";
  std::string pictures = Env("XDG_PICTURES_DIR");
  s.gallery_dir = (pictures.empty() ? Home() + "/Pictures" : pictures) + "/Zelkiana";
  Pick(s.cache_dir, args, "cache-dir", "ZELKIANA_CACHE_DIR");
  Pick(s.archive_path, args, "archive", "ZELKIANA_ARCHIVE");
  Pick(s.gallery_dir, args, "gallery-dir", "ZELKIANA_GALLERY_DIR");
  // Must follow the cache folder's Pick: with --cache-dir=/c the default becomes /c/share.
  s.share_dir = s.cache_dir + "/share";
  Pick(s.share_dir, args, "share-dir", "ZELKIANA_SHARE_DIR");
  Pick(s.writable_dir, args, "writable-dir", "ZELKIANA_WRITABLE_DIR");
  return s;
}

}  // namespace zk::host
