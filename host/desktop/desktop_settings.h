// Where the desktop host keeps its files. Each folder comes from a
// command-line flag or an environment variable, else an XDG default.
#pragma once

#include <string>
#include <vector>

namespace zk::host {

struct DesktopSettings {
  std::string cache_dir;     // ZELKIANA_CACHE_DIR, --cache-dir
  std::string archive_path;  // ZELKIANA_ARCHIVE, --archive
  std::string writable_dir;  // where the game writes "my_image.jpg"
  std::string gallery_dir;   // ZELKIANA_GALLERY_DIR, --gallery-dir
  std::string share_dir;     // ZELKIANA_SHARE_DIR, --share-dir

  // Environment first, then "--name=value" flags override it.
  static DesktopSettings FromEnvironment(const std::vector<std::string>& args = {});
};

}  // namespace zk::host
