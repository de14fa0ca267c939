// Builds zip archives for the tests with libzip: AES-256 or plain entries,
// directories, symlinks and names that try to leave the destination.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zk::testing {

struct ZipEntry {
  std::string name;
  std::string data;
  bool symlink = false;  // data is the link target
};

// Writes `entries` to `path`; with a password every file entry is AES-256.
// Names ending in '/' become directory entries. False if libzip refused.
bool WriteZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries,
              const std::string& password);

// A fresh empty directory under the test temp dir, removed by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string ReadWholeFile(const std::filesystem::path& path);
// Replaces every occurrence of `from` by `to` (same length) in the file's
// bytes: names that libzip will not write, such as two entries of one name.
// The number of replacements made.
int ReplaceInFile(const std::filesystem::path& path, const std::string& from,
                  const std::string& to);
// Every regular file, directory and symlink below `root`, relative, sorted.
std::vector<std::string> ListTree(const std::filesystem::path& root);

}  // namespace zk::testing
