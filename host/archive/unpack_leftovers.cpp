/*
 * Builds the temporary names an unpack works under and later deletes those whose writing process
 * no longer exists. Each name carries a pid and a counter, and WriterPid must read back what
 * PartName and SiblingFolder write, so the three change together. A name that does not parse gives
 * pid 0, which WriterIsGone does not count as gone, so unfamiliar files stay.
 */
#include "host/archive/unpack_leftovers.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace zk::host {
namespace {

namespace fs = std::filesystem;
constexpr const char* kPartPrefix = ".zk-part-";

// Parses "<pid>-<digits>-" at the start of `rest`; the pid, or 0.
pid_t WriterPid(const std::string& rest, bool needs_name) {
  size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string::npos) return 0;
  pid_t pid = 0;
  for (size_t i = 0; i < dash; ++i) {
    if (rest[i] < '0' || rest[i] > '9' || pid > 1000000000) return 0;
    pid = pid * 10 + (rest[i] - '0');
  }
  size_t end = dash + 1;
  while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9') ++end;
  if (end == dash + 1) return 0;
  // With needs_name, a dash and at least one more character must follow the counter; without it,
  // the counter must end the string. For "41-7-a.png" end is 4, a dash stands there and a name
  // follows, so 41 is returned; "41-7-" gives 0.
  if (needs_name ? (end >= rest.size() - 1 || rest[end] != '-') : end != rest.size()) return 0;
  return pid;
}

// A writer that still runs keeps its files; ours are never leftovers either.
bool WriterIsGone(pid_t pid) {
  if (pid <= 0) return false;
  if (pid == getpid()) return false;
  // Signal 0 delivers nothing and just tests the pid. Only ESRCH counts as gone: EPERM means the
  // process exists under another user.
  return kill(pid, 0) != 0 && errno == ESRCH;
}

bool IsPartLeftover(const fs::directory_entry& entry) {
  const std::string name = entry.path().filename().string();
  std::error_code ec;
  // is_regular_file follows links, so a symlink to a file has to be ruled out separately.
  if (name.rfind(kPartPrefix, 0) != 0 || entry.is_symlink(ec) || !entry.is_regular_file(ec)) {
    return false;
  }
  return WriterIsGone(WriterPid(name.substr(std::string(kPartPrefix).size()), true));
}

}  // namespace

std::string PartName(const std::string& final_path, unsigned counter) {
  size_t slash = final_path.rfind('/');
  // Without a slash, npos + 1 wraps to 0: the folder part is empty and the whole path is the name.
  return final_path.substr(0, slash + 1) + kPartPrefix + std::to_string(getpid()) + "-" +
         std::to_string(counter) + "-" + final_path.substr(slash + 1);
}

std::string SiblingFolder(const std::string& destination, const char* kind, unsigned counter) {
  const fs::path path(destination);
  // For "/data/Resources", kind "old", pid 41 and counter 2 this gives
  // "/data/.Resources.zk-old-41-2".
  return (path.parent_path() / ("." + path.filename().string() + ".zk-" + kind + "-" +
                                std::to_string(getpid()) + "-" + std::to_string(counter)))
      .string();
}

void RemovePartLeftovers(const std::string& folder) {
  std::error_code ec;
  // A folder that is missing or cannot be read sets ec, and the loop ends quietly.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    if (IsPartLeftover(*it)) fs::remove(it->path(), ignored);
  }
}

void RemoveUnpackLeftovers(const std::string& destination) {
  const fs::path dest(destination);
  std::error_code ec;
  size_t removed = 0;
  // Sibling folders of killed unpacks.
  const std::string sibling_prefix = "." + dest.filename().string() + ".zk-";
  for (fs::directory_iterator it(dest.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(sibling_prefix, 0) != 0 || !it->is_directory(ec) || it->is_symlink(ec)) continue;
    std::string rest = name.substr(sibling_prefix.size());
    for (const char* kind : {"fresh-", "old-"}) {
      const std::string k = kind;
      if (rest.rfind(k, 0) == 0 && WriterIsGone(WriterPid(rest.substr(k.size()), false))) {
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
        ++removed;
      }
    }
  }
  // Temporaries of entries inside the destination itself.
  ec.clear();
  for (fs::recursive_directory_iterator it(dest, fs::directory_options::none, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    if (IsPartLeftover(*it) && fs::remove(it->path(), ignored)) ++removed;
  }
  if (removed > 0) {
    Logf(LogLevel::kInfo, "host", "removed %zu leftovers of an unfinished unpack in %s", removed,
         destination.c_str());
  }
}

}  // namespace zk::host
