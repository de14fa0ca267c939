/*
 * Resolves file names against an ordered list of directories, reads whole files and replaces files
 * atomically. The named reads go through FullPathForFilename, so they share one lookup rule, while
 * ReadPath opens its path directly. Both end in ReadWhole, which hands back an errno for the
 * caller to log. Writes go to a temporary beside the target that is renamed over it once complete;
 * a process killed in between leaves that temporary, and RemoveLeftoverTemporaries clears it by
 * its name pattern.
 */
#include "engine/platform/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace zk {
namespace {

std::string WithTrailingSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir.push_back('/');
  return dir;
}

// stat follows symbolic links, so a link to a regular file counts, while a directory or a device
// does not.
bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// True when one of the '/'-separated components is exactly "..".
bool ClimbsUp(const std::string& name) {
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
    start = end + 1;
  }
  return false;
}

// Only absolute values of the variables are used; an unset, empty or relative one moves on to the
// next choice.
std::string DefaultWritablePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return WithTrailingSlash(xdg) + "zelkiana/";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return WithTrailingSlash(home) + ".local/share/zelkiana/";
  // No usable home: a relative directory still keeps the game running.
  return "zelkiana/";
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than offered: if 4096 of 10000 are accepted, the next pass offers
    // the remaining 5904 from that offset.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      // A signal arrived before anything was written, so the same range is tried again.
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// On failure `error` holds the errno of the call that failed.
template <class Bytes>
std::optional<Bytes> ReadWhole(const std::string& path, int& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return std::nullopt;
  }
  Bytes bytes;
  struct stat st {};
  // The size is only a hint that saves reallocations. The loop reads until end of file, so a file
  // that reports 0 or changes size meanwhile is still read to its end.
  if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  uint8_t chunk[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved before close, which may overwrite errno.
      error = errno;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  ::close(fd);
  return bytes;
}

}  // namespace

FileUtils& FileUtils::Get() {
  static FileUtils instance;
  return instance;
}

void FileUtils::SetSearchPaths(std::vector<std::string> paths) {
  // An empty entry stays empty: it means the working directory, not "/".
  for (std::string& p : paths) p = WithTrailingSlash(std::move(p));
  search_paths_ = std::move(paths);
}

std::string FileUtils::FullPathForFilename(const std::string& name) const {
  if (name.empty()) return "";
  // Absolute or climbing names are taken literally so that a search path can
  // never silently re-root them.
  if (name.front() == '/' || ClimbsUp(name)) return IsRegularFile(name) ? name : "";
  // The order of the list decides: with "mod/" before "base/", a name present in both resolves to
  // the one in "mod/".
  for (const std::string& dir : search_paths_) {
    std::string candidate = dir + name;
    if (IsRegularFile(candidate)) return candidate;
  }
  return "";
}

std::optional<std::vector<uint8_t>> FileUtils::ReadFile(const std::string& name) const {
  const std::string path = FullPathForFilename(name);
  if (path.empty()) {
    LogError("file not found: %s", name.c_str());
    return std::nullopt;
  }
  int error = 0;
  auto bytes = ReadWhole<std::vector<uint8_t>>(path, error);
  if (!bytes) LogError("cannot read file: %s (%s)", path.c_str(), std::strerror(error));
  return bytes;
}

std::optional<PageBytes> FileUtils::ReadPath(const std::string& path) {
  int error = 0;
  auto bytes = ReadWhole<PageBytes>(path, error);
  if (!bytes) LogError("cannot read file: %s (%s)", path.c_str(), std::strerror(error));
  return bytes;
}

// The bytes are copied unchanged, with no conversion of encoding or line ends. ReadFile has
// already logged a failure.
std::optional<std::string> FileUtils::ReadText(const std::string& name) const {
  auto bytes = ReadFile(name);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::string FileUtils::GetWritablePath() const {
  std::string dir = writable_path_.empty() ? DefaultWritablePath() : writable_path_;
  std::error_code ec;
  // Runs on each call, so a directory deleted meanwhile is made again. A failure is only logged
  // and the path is still returned, leaving the later write to fail.
  std::filesystem::create_directories(dir, ec);
  if (ec) LogError("cannot create writable directory: %s (%s)", dir.c_str(), ec.message().c_str());
  return dir;
}

void FileUtils::SetWritablePath(std::string dir) {
  writable_path_ = WithTrailingSlash(std::move(dir));
}

bool FileUtils::WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                                    unsigned permissions) {
  const size_t slash = path.find_last_of('/');
  // The directory to sync after the rename: "save.dat" gives ".", "/save.dat" gives "/" and
  // "a/save.dat" gives "a".
  const std::string dir =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  // The temporary file lives beside the target so that rename() stays on one
  // file system and is atomic.
  std::string temp = path + ".tmp.XXXXXX";
  // mkostemp replaces the six X's in place with a unique suffix, so temp holds the real name
  // afterwards.
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    LogError("cannot write file: %s (%s)", path.c_str(), std::strerror(errno));
    return false;
  }
  // umask can only be read by setting it: do that once, not on every write.
  static const mode_t mask = [] {
    const mode_t m = ::umask(022);
    ::umask(m);
    return m;
  }();
  // The chain stops at the first failure, leaving its errno for the log. Permissions 0666 under a
  // mask of 022 become 0644. The fsync must precede the rename, or a crash could leave the new
  // name on incomplete data.
  bool ok = ::fchmod(fd, static_cast<mode_t>(permissions) & ~mask) == 0 && WriteAll(fd, bytes) &&
            ::fsync(fd) == 0;
  int saved_errno = errno;
  // close can report a late write error, which fails the whole write; an earlier error keeps its
  // own errno.
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved_errno = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    saved_errno = errno;
  }
  // The target still has its old content on this path, because the rename is the last step that
  // can fail the write.
  if (!ok) {
    ::unlink(temp.c_str());
    LogError("cannot write file: %s (%s)", path.c_str(), std::strerror(saved_errno));
    return false;
  }
  // The rename is durable only once the directory entry itself is on disk.
  int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failing to open the directory does not fail the write, since the new file is already in place.
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  return true;
}

size_t FileUtils::RemoveLeftoverTemporaries(const std::string& path) {
  const std::filesystem::path target(path);
  const std::string prefix = target.filename().string() + ".tmp.";
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
  size_t removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    // For "save.dat" the prefix is "save.dat.tmp.", so "save.dat.tmp.a1B2c3" goes on to the suffix
    // test, while "save.dat.tmp.old" is too short and is kept.
    const std::string name = it->path().filename().string();
    // mkostemp's suffix: exactly six letters or digits.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    bool suffix = true;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
      suffix &= std::isalnum(static_cast<unsigned char>(name[i])) != 0;
    }
    std::error_code kind_error;
    // is_regular_file follows links, so links have to be ruled out separately.
    if (!suffix || it->is_symlink(kind_error) || !it->is_regular_file(kind_error)) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  if (removed > 0) {
    Logf(LogLevel::kInfo, "files", "removed %zu unfinished writes of %s", removed, path.c_str());
  }
  return removed;
}

}  // namespace zk
