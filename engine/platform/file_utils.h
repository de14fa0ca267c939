// File lookup through a replaceable list of search paths, and the writable
// directory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/page_allocator.h"

namespace zk {

class FileUtils {
 public:
  static FileUtils& Get();

  // Replaces the list. Each entry is a directory; a trailing '/' is added when missing.
  void SetSearchPaths(std::vector<std::string> paths);
  const std::vector<std::string>& GetSearchPaths() const { return search_paths_; }

  // The first search path holding `name`, joined with it; "" when none does.
  // An absolute name, or one that climbs with "..", is looked up as given and
  // never joined with a search path.
  std::string FullPathForFilename(const std::string& name) const;
  bool IsFileExist(const std::string& name) const { return !FullPathForFilename(name).empty(); }

  // Whole file through the lookup above; logs one line naming the file when
  // it is missing or unreadable.
  std::optional<std::vector<uint8_t>> ReadFile(const std::string& name) const;
  std::optional<std::string> ReadText(const std::string& name) const;
  // The whole file at `path` as given, with no search-path lookup (safe on any
  // thread while the search paths change); logs like ReadFile. A picture's
  // file, read on a decode worker: in pages of its own (page_allocator.h).
  static std::optional<PageBytes> ReadPath(const std::string& path);

  // Ends with '/'. Defaults to a per-user data directory; created on demand.
  std::string GetWritablePath() const;
  void SetWritablePath(std::string dir);

  // Writes a file atomically (temporary file, fsync, rename). False on failure
  // (logged). `permissions` are narrowed by the process umask; private by default.
  static bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                                  unsigned permissions = 0600);

  // Removes the temporaries a killed WriteFileAtomically of `path` left:
  // regular files named "<path>.tmp." and six letters or digits, nothing else.
  // For start-up, when no write of `path` runs. The number removed.
  static size_t RemoveLeftoverTemporaries(const std::string& path);

 private:
  FileUtils() = default;
  std::vector<std::string> search_paths_;
  std::string writable_path_;
};

}  // namespace zk
