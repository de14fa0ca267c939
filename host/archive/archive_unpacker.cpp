#include "host/archive/archive_unpacker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <vector>

#include "engine/core/log.h"
#include "host/archive/safe_paths.h"

namespace zk::host {
namespace {

constexpr size_t kCopyBufferSize = 64 * 1024;

struct ArchiveCloser {
  void operator()(zip_t* archive) const {
    zip_set_default_password(archive, nullptr);
    zip_discard(archive);
  }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// A file entry that passed every check, in the order workers take them.
struct PlannedFile {
  zip_uint64_t index = 0;
  std::string name;
  zip_uint64_t size = 0;
};

// The first failure of any worker; the others stop at their next entry.
class FirstFailure {
 public:
  bool Happened() const { return happened_.load(std::memory_order_acquire); }
  void Set(std::string why) {
    std::lock_guard lock(mutex_);
    if (happened_.load(std::memory_order_relaxed)) return;
    why_ = std::move(why);
    happened_.store(true, std::memory_order_release);
  }
  std::string Why() const {
    std::lock_guard lock(mutex_);
    return why_;
  }

 private:
  std::atomic<bool> happened_{false};
  mutable std::mutex mutex_;
  std::string why_;
};

void Fail(const std::string& archive_path, const std::string& why) {
  Logf(LogLevel::kError, "host", "resource archive %s: %s", archive_path.c_str(), why.c_str());
}

std::string OpenErrorText(int error_code) {
  zip_error_t error;
  zip_error_init_with_code(&error, error_code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

bool IsSymlinkEntry(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0) return false;
  return opsys == ZIP_OPSYS_UNIX && S_ISLNK(static_cast<mode_t>(attributes >> 16));
}

std::string ParentFolder(const std::string& name) {
  size_t slash = name.rfind('/', name.size() - 1);
  return slash == std::string::npos ? "" : name.substr(0, slash);
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string TemporaryName(const std::string& final_path) {
  static std::atomic<unsigned> counter{0};
  size_t slash = final_path.rfind('/');
  return final_path.substr(0, slash + 1) + ".zk-part-" + std::to_string(getpid()) + "-" +
         std::to_string(counter++) + "-" + final_path.substr(slash + 1);
}

// Streams one entry to a temporary file beside its final path, then renames.
bool ExtractEntry(zip_t* archive, zip_uint64_t index, const std::string& final_path,
                  std::vector<char>& buffer, std::string& why) {
  std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, index, 0));
  if (!entry) {
    why = zip_error_strerror(zip_get_error(archive));
    return false;
  }
  const std::string temp = TemporaryName(final_path);
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::string("cannot create a file: ") + std::strerror(errno);
    return false;
  }
  bool ok = true;
  while (true) {
    zip_int64_t n = zip_fread(entry.get(), buffer.data(), buffer.size());
    if (n < 0) {
      why = zip_error_strerror(zip_file_get_error(entry.get()));
      ok = false;
      break;
    }
    if (n == 0) break;
    if (!WriteAll(fd, buffer.data(), static_cast<size_t>(n))) {
      why = std::string("write failed: ") + std::strerror(errno);
      ok = false;
      break;
    }
  }
  // Closing the entry checks the CRC: a wrong traditional password shows here.
  if (ok && zip_fclose(entry.release()) != 0) {
    why = "entry check failed (wrong password or damaged data)";
    ok = false;
  }
  if (close(fd) != 0 && ok) {
    why = std::string("write failed: ") + std::strerror(errno);
    ok = false;
  }
  if (ok && rename(temp.c_str(), final_path.c_str()) != 0) {
    why = std::string("cannot place the file: ") + std::strerror(errno);
    ok = false;
  }
  if (!ok) unlink(temp.c_str());
  return ok;
}

// Checks every name and returns the files to extract, largest first, and the
// folders to create. Nothing is written here.
std::optional<std::vector<PlannedFile>> PlanEntries(zip_t* archive, const std::string& archive_path,
                                                    std::vector<std::string>& folders) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  std::vector<PlannedFile> files;
  std::unordered_set<std::string> file_names;
  std::unordered_set<std::string> folder_names;
  auto refuse = [&](const std::string& name, const char* why) {
    Fail(archive_path, "refused entry \"" + name + "\" (" + why + ")");
    return std::nullopt;
  };
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    std::string name = raw ? raw : "";
    if (!IsSafeEntryName(name)) return refuse(name, "leaves the destination");
    if (IsSymlinkEntry(archive, index)) return refuse(name, "symbolic link");
    const bool is_folder = name.back() == '/';
    for (std::string folder = is_folder ? name.substr(0, name.size() - 1) : ParentFolder(name);
         !folder.empty() && folder_names.insert(folder).second; folder = ParentFolder(folder)) {
      folders.push_back(folder);
    }
    if (is_folder) continue;
    // Two workers writing one name would race (libzip refuses duplicates on
    // opening already; this does not depend on it).
    if (!file_names.insert(name).second) return refuse(name, "duplicate name");
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, index, 0, &st) != 0) return refuse(name, "unreadable");
    // Checked here, not left to opening the entry: libzip leaks the entry's
    // reader when it meets an unsupported method there.
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
        !zip_encryption_method_supported(st.encryption_method, 0)) {
      return refuse(name, "unsupported encryption");
    }
    if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0)) {
      return refuse(name, "unsupported compression");
    }
    files.push_back({index, std::move(name), (st.valid & ZIP_STAT_SIZE) ? st.size : 0});
  }
  for (const PlannedFile& file : files) {
    if (folder_names.count(file.name) != 0) return refuse(file.name, "both a file and a folder");
  }
  // Largest first keeps the workers busy to the end.
  std::stable_sort(files.begin(), files.end(),
                   [](const PlannedFile& a, const PlannedFile& b) { return a.size > b.size; });
  return files;
}

// One worker: takes the next planned file until none is left or one failed.
void ExtractShare(zip_t* archive, const std::vector<PlannedFile>& plan, std::atomic<size_t>& next,
                  const std::string& destination, FirstFailure& failure) {
  std::vector<char> buffer(kCopyBufferSize);
  while (!failure.Happened()) {
    const size_t i = next.fetch_add(1, std::memory_order_relaxed);
    if (i >= plan.size()) return;
    const PlannedFile& file = plan[i];
    // A worker's own handle must show the entry that was checked.
    const char* raw = zip_get_name(archive, file.index, ZIP_FL_ENC_RAW);
    if (raw == nullptr || file.name != raw) {
      failure.Set("entry \"" + file.name + "\" changed while unpacking");
      return;
    }
    std::string why;
    if (!ExtractEntry(archive, file.index, destination + "/" + file.name, buffer, why)) {
      failure.Set("entry \"" + file.name + "\": " + why);
      return;
    }
  }
}

Archive OpenForWorker(const std::string& archive_path, const std::string& password,
                      FirstFailure& failure) {
  int error_code = 0;
  Archive archive(zip_open(archive_path.c_str(), ZIP_RDONLY, &error_code));
  if (!archive) {
    failure.Set("cannot open again (" + OpenErrorText(error_code) + ")");
  } else if (zip_set_default_password(archive.get(), password.c_str()) != 0) {
    failure.Set("cannot set the password");
    archive.reset();
  }
  return archive;
}

unsigned WorkerCount(unsigned max_workers, size_t file_count) {
  unsigned wanted = max_workers != 0 ? max_workers : std::thread::hardware_concurrency();
  wanted = std::clamp(wanted, 1u, kMaxUnpackWorkers);
  return static_cast<unsigned>(std::min<size_t>(wanted, std::max<size_t>(file_count, 1)));
}

}  // namespace

bool UnpackArchive(const std::string& archive_path, const std::string& password,
                   const std::string& destination, unsigned max_workers) {
  int error_code = 0;
  Archive archive(zip_open(archive_path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error_code));
  if (!archive) {
    Fail(archive_path, "cannot open (" + OpenErrorText(error_code) + ")");
    return false;
  }

  // Every name is checked before anything is written.
  std::vector<std::string> folders;
  std::optional<std::vector<PlannedFile>> plan = PlanEntries(archive.get(), archive_path, folders);
  if (!plan) return false;

  if (!MakeDirectories(destination)) {
    Fail(archive_path, "cannot create the folder " + destination);
    return false;
  }
  // Folders are made here, one thread, part by part, before any file.
  for (const std::string& folder : folders) {
    if (!MakeDirectoriesUnder(destination, folder)) {
      Fail(archive_path, "cannot create the folder \"" + folder + "\"");
      return false;
    }
  }
  if (zip_set_default_password(archive.get(), password.c_str()) != 0) {
    Fail(archive_path, "cannot set the password");
    return false;
  }

  FirstFailure failure;
  std::atomic<size_t> next{0};
  // Workers open their own handles one at a time: libzip converts entry times
  // with the C library's time zone state while opening. Those already open
  // extract meanwhile.
  std::mutex open_mutex;
  const unsigned workers = WorkerCount(max_workers, plan->size());
  std::vector<std::thread> threads;
  threads.reserve(workers - 1);
  for (unsigned w = 1; w < workers; ++w) {
    try {
      threads.emplace_back([&] {
        Archive own;
        {
          std::lock_guard lock(open_mutex);
          if (failure.Happened()) return;
          own = OpenForWorker(archive_path, password, failure);
        }
        if (own) ExtractShare(own.get(), *plan, next, destination, failure);
      });
    } catch (const std::system_error&) {
      break;  // fewer threads: this one still takes whatever is left
    }
  }
  ExtractShare(archive.get(), *plan, next, destination, failure);
  for (std::thread& thread : threads) thread.join();

  if (failure.Happened()) {
    Fail(archive_path, failure.Why());
    return false;
  }
  return true;
}

}  // namespace zk::host
