#include "host/desktop/picture_export.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "engine/core/log.h"
#include "host/archive/safe_paths.h"
#include "host/archive/unpack_leftovers.h"

namespace zk::host {
namespace {

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

bool CopyData(int from, int to) {
  std::vector<char> buffer(size_t{64} * 1024);
  while (true) {
    ssize_t n = read(from, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(to, buffer.data() + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      done += w;
    }
  }
}

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &local);
  return text;
}

// Gives `temp` the name `path` unless that name is taken (errno EEXIST).
bool PlaceWithoutOverwriting(const std::string& temp, const std::string& path) {
#ifdef SYS_renameat2
  constexpr unsigned kNoReplace = 1u << 0;  // RENAME_NOREPLACE
  if (syscall(SYS_renameat2, AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), kNoReplace) == 0) {
    return true;
  }
  if (errno != ENOSYS && errno != EINVAL) return false;
#endif
  // A second name for the same file fails on a taken name just the same.
  if (link(temp.c_str(), path.c_str()) != 0) return false;
  unlink(temp.c_str());
  return true;
}

// The folder the pictures go into: made when missing; a symbolic link to a
// real folder is resolved here, once, and the pictures go into its target.
std::string ResolveFolder(const std::string& folder) {
  struct stat st {};
  if (lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char resolved[PATH_MAX];
    if (realpath(folder.c_str(), resolved) == nullptr) return "";
    if (stat(resolved, &st) != 0 || !S_ISDIR(st.st_mode)) return "";
    return resolved;
  }
  return MakeDirectories(folder) ? folder : "";
}

}  // namespace

std::string ExportPicture(const std::string& source, const std::string& folder_in,
                          const std::string& stem) {
  Fd in{open(source.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0) {
    Logf(LogLevel::kError, "host", "picture %s: %s", source.c_str(), std::strerror(errno));
    return "";
  }
  const std::string folder = ResolveFolder(folder_in);
  if (folder.empty()) {
    Logf(LogLevel::kError, "host", "picture folder %s cannot be created", folder_in.c_str());
    return "";
  }
  RemovePartLeftovers(folder);
  // The copy is written under a temporary name in the folder itself and
  // renamed when complete: a kill never leaves a cut picture under its name.
  static std::atomic<unsigned> counter{0};
  const std::string base = folder + "/" + stem + "-" + TimeStamp();
  const std::string temp = PartName(base + ".jpg", counter++);
  {
    Fd out{open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
    bool ok = out.fd >= 0 && CopyData(in.fd, out.fd) && fsync(out.fd) == 0;
    ok = ok && close(out.fd) == 0;
    out.fd = -1;
    if (!ok) {
      Logf(LogLevel::kError, "host", "picture %s: cannot copy into %s (%s)", source.c_str(),
           folder.c_str(), std::strerror(errno));
      unlink(temp.c_str());
      return "";
    }
  }
  for (int n = 1; n < 10000; ++n) {
    std::string path = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".jpg";
    if (PlaceWithoutOverwriting(temp, path)) return path;
    if (errno != EEXIST) break;
  }
  Logf(LogLevel::kError, "host", "picture %s: cannot place it in %s (%s)", source.c_str(),
       folder.c_str(), std::strerror(errno));
  unlink(temp.c_str());
  return "";
}

}  // namespace zk::host
