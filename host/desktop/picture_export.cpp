#include "host/desktop/picture_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "engine/core/log.h"
#include "host/archive/safe_paths.h"

namespace zk::host {
namespace {

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

bool CopyData(int from, int to) {
  std::vector<char> buffer(64 * 1024);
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

}  // namespace

std::string ExportPicture(const std::string& source, const std::string& folder,
                          const std::string& stem) {
  Fd in{open(source.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0) {
    Logf(LogLevel::kError, "host", "picture %s: %s", source.c_str(), std::strerror(errno));
    return "";
  }
  if (!MakeDirectories(folder)) {
    Logf(LogLevel::kError, "host", "picture folder %s cannot be created", folder.c_str());
    return "";
  }
  const std::string base = folder + "/" + stem + "-" + TimeStamp();
  for (int n = 1; n < 10000; ++n) {
    std::string path = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".jpg";
    Fd out{open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
    if (out.fd < 0) {
      if (errno == EEXIST) continue;
      break;
    }
    if (!CopyData(in.fd, out.fd)) {
      unlink(path.c_str());
      break;
    }
    return path;
  }
  Logf(LogLevel::kError, "host", "picture %s: cannot copy into %s", source.c_str(), folder.c_str());
  return "";
}

}  // namespace zk::host
