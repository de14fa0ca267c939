/*
 * Makes and inspects the files that the archive tests work on: it writes zips through libzip,
 * patches their bytes, reads files back whole and lists a folder tree. TempDir gives a test its
 * own folder and removes it at the end.
 */
#include "tests/host/zip_builder.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>

namespace zk::testing {

bool WriteZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries,
              const std::string& password) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) return false;
  bool ok = true;
  for (const ZipEntry& e : entries) {
    zip_int64_t index = -1;
    if (!e.name.empty() && e.name.back() == '/') {
      index = zip_dir_add(archive, e.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      // The source points into e.data without a copy, and libzip reads it only in zip_close, so
      // the entries must live until then.
      zip_source_t* source = zip_source_buffer(archive, e.data.data(), e.data.size(), 0);
      index = source ? zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
      // libzip takes over the source only when the add succeeds.
      if (index < 0 && source) zip_source_free(source);
      if (index >= 0 && !password.empty() && !e.symlink) {
        ok &= zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256,
                                      password.c_str()) == 0;
      }
    }
    if (index < 0) {
      ok = false;
      continue;
    }
    // The Unix mode sits in the upper 16 bits: S_IFLNK | 0777 is 0xA1FF, stored as 0xA1FF0000.
    if (e.symlink) {
      ok &= zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0,
                                             ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16) == 0;
    }
  }
  ok &= zip_close(archive) == 0;
  if (!ok) zip_discard(archive);
  return ok;
}

TempDir::TempDir() {
  // The process id separates parallel test runs, the counter separates folders within one.
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("zk-host-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // The error_code form is used because a destructor must not throw.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

int ReplaceInFile(const std::filesystem::path& path, const std::string& from,
                  const std::string& to) {
  // Zip headers store lengths and offsets, so a replacement of another length would shift them.
  // Such a request changes nothing and returns 0.
  if (from.empty() || from.size() != to.size()) return 0;
  std::string bytes = ReadWholeFile(path);
  int count = 0;
  for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1)) {
    bytes.replace(at, to.size(), to);
    ++count;
  }
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return count;
}

std::vector<std::string> ListTree(const std::filesystem::path& root) {
  std::vector<std::string> names;
  if (!std::filesystem::exists(root)) return names;
  // The iterator does not follow directory symlinks by default: a link is listed, its target's
  // content is not.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    names.push_back(std::filesystem::relative(entry.path(), root).string());
  }
  // Directory order is unspecified, so sorting makes lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace zk::testing
