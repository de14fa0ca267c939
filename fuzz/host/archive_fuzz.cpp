// The resource archive reader on hostile bytes. Each input is checked twice:
// as an entry name (an accepted name must stay inside any folder it is
// joined to) and as a whole archive unpacked into a fresh cache folder, after
// which nothing may exist beside the cache, no symlink inside it and no
// temporary file left behind.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "host/archive/archive_unpacker.h"
#include "host/archive/safe_paths.h"

namespace {

namespace fs = std::filesystem;

// The seed archives under tests/fuzz/archive/ are encrypted with this.
constexpr const char* kFuzzPassword = "FuzzSeedPassword0123456789abcdefghijklmnopqrstuvwx";

void CheckEntryName(const std::string& name) {
  if (!zk::host::IsSafeEntryName(name)) return;
  if (name.find('\0') != std::string::npos || name.find('\\') != std::string::npos) {
    __builtin_trap();
  }
  // Joined to a folder, the name must stay below it: no ".." part survives
  // normalising ("..x" is an ordinary name).
  const fs::path root = "/zk-root";
  const fs::path relative = (root / name).lexically_normal().lexically_relative(root);
  if (relative.empty() || relative == ".") __builtin_trap();
  for (const fs::path& part : relative) {
    if (part == "..") __builtin_trap();
  }
}

// A per-process sandbox holding "in.zip" and "cache" only; removed at exit.
struct SandboxDir {
  fs::path path = fs::temp_directory_path() / ("zk-archive-fuzz-" + std::to_string(getpid()));
  SandboxDir() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~SandboxDir() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

const fs::path& Sandbox() {
  static const SandboxDir dir;
  return dir.path;
}

void CheckNothingOutsideCache(const fs::path& box) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(box, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const std::string relative = it->path().lexically_relative(box).string();
    if (relative == "in.zip" || relative == "cache") continue;
    if (relative.rfind("cache/", 0) != 0) __builtin_trap();
    if (it->is_symlink() || relative.find(".zk-part-") != std::string::npos) __builtin_trap();
  }
  if (ec) __builtin_trap();
}

void CheckArchive(const uint8_t* data, size_t size) {
  const fs::path& box = Sandbox();
  const fs::path archive = box / "in.zip";
  const fs::path cache = box / "cache";
  {
    std::ofstream out(archive, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Two workers: the parallel path, without a thread per core on every input.
  zk::host::UnpackArchive(archive, kFuzzPassword, cache, 2);
  CheckNothingOutsideCache(box);
  std::error_code ignored;
  fs::remove_all(cache, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    zk::SetLogSink([](zk::LogLevel, std::string_view, std::string_view) {});
    return true;
  }();
  (void)quiet;
  CheckEntryName(std::string(reinterpret_cast<const char*>(data), size));
  CheckArchive(data, size);
  return 0;
}
