// The resource archive: every file as an AES-256 entry under the archive
// password, stored with a fixed time so that only libzip's random salts differ
// between runs.
#include <zip.h>

#include <cstdio>
#include <filesystem>

#include "tools/assetgen/generators.h"

namespace assetgen {
namespace {

constexpr time_t kFixedTime = 1577836800;  // 2020-01-01, for stable entries

}  // namespace

bool WriteArchive(const AssetStore& store, const std::string& path, const char* password) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (zip == nullptr) {
    std::fprintf(stderr, "assetgen: cannot create %s\n", path.c_str());
    return false;
  }
  const auto files = store.Files();  // kept alive until zip_close reads the buffers
  for (const auto& [name, bytes] : files) {
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    const zip_int64_t index =
        source != nullptr ? zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      if (source != nullptr) zip_source_free(source);
      std::fprintf(stderr, "assetgen: cannot add %s to %s\n", name.c_str(), path.c_str());
      zip_discard(zip);
      return false;
    }
    if (zip_file_set_encryption(zip, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, password) <
            0 ||
        zip_file_set_mtime(zip, static_cast<zip_uint64_t>(index), kFixedTime, 0) < 0) {
      std::fprintf(stderr, "assetgen: cannot encrypt %s in %s\n", name.c_str(), path.c_str());
      zip_discard(zip);
      return false;
    }
  }
  if (zip_close(zip) < 0) {
    std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), zip_strerror(zip));
    zip_discard(zip);
    return false;
  }
  return true;
}

}  // namespace assetgen
