#include "host/archive/safe_paths.h"

#include <sys/stat.h>

#include <cerrno>

namespace zk::host {
namespace {

// One directory part: made if missing, else it must be a real directory.
bool EnsureDirectory(const std::string& path) {
  if (mkdir(path.c_str(), 0755) == 0) return true;
  if (errno != EEXIST) return false;
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool IsSafeEntryName(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    bool last = end == name.size();
    // An empty part is allowed only as the trailing '/' of a directory entry.
    if ((part.empty() && !last) || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

bool MakeDirectories(const std::string& dir) {
  if (dir.empty()) return false;
  for (size_t pos = 1; pos <= dir.size(); ++pos) {
    if (pos == dir.size() || dir[pos] == '/') {
      std::string part = dir.substr(0, pos);
      if (part.back() == '/') continue;
      struct stat st {};
      // Parents above the target may be symlinks of the user's own (~/.cache -> ...).
      if (pos != dir.size() && stat(part.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
      if (!EnsureDirectory(part)) return false;
    }
  }
  return true;
}

bool MakeDirectoriesUnder(const std::string& root, const std::string& relative_dir) {
  std::string path = root;
  size_t start = 0;
  while (start < relative_dir.size()) {
    size_t end = relative_dir.find('/', start);
    if (end == std::string::npos) end = relative_dir.size();
    if (end > start) {
      path += "/" + relative_dir.substr(start, end - start);
      if (!EnsureDirectory(path)) return false;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace zk::host
