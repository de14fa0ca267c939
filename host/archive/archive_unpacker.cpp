#include "host/archive/archive_unpacker.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <limits.h>
#include <locale.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/usable_cores.h"
#include "host/archive/archive_stamp.h"
#include "host/archive/safe_paths.h"
#include "host/archive/unpack_leftovers.h"

#if defined(__SANITIZE_THREAD__)
// libarchive reads each header's time through mktime(), which rewrites the C
// library's time zone state under the C library's own lock; the thread
// checker does not see that lock (the C library is not instrumented).
extern "C" const char* __tsan_default_suppressions() {
  return "race:tzset_internal\n";
}
#endif

namespace zk::host {
namespace {

constexpr size_t kCopyBufferSize = size_t{64} * 1024;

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

struct LibarchiveCloser {
  void operator()(archive* reader) const { archive_read_free(reader); }
};
using Libarchive = std::unique_ptr<archive, LibarchiveCloser>;

// A file entry that passed every check.
struct PlannedFile {
  zip_uint64_t index = 0;
  std::string name;
  zip_uint64_t size = 0;  // declared; extraction never writes more
  // WinZip AES entries are read with libarchive: libzip 1.7 refuses those
  // without a CRC (7-Zip writes them; the format allows it since the entry's
  // authentication code covers the data), and libarchive's key derivation
  // is about twice as fast.
  bool by_libarchive = false;
};

struct Plan {
  std::vector<PlannedFile> by_libzip;  // largest first
  std::vector<PlannedFile> by_libarchive;
  std::vector<std::string> folders;  // parents before children
  uint64_t total_bytes = 0;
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

bool IsAes(zip_uint16_t method) {
  return method == ZIP_EM_AES_128 || method == ZIP_EM_AES_192 || method == ZIP_EM_AES_256;
}

std::string LibarchiveError(archive* reader, const char* fallback) {
  const char* text = reader ? archive_error_string(reader) : nullptr;
  return text ? text : fallback;
}

// Whether `name` is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(const std::string& name) {
  for (size_t i = 0; i < name.size();) {
    const auto lead = static_cast<unsigned char>(name[i]);
    size_t length = 1;
    uint32_t code = lead;
    if (lead >= 0xf0 && lead <= 0xf4) {
      length = 4, code = lead & 0x07;
    } else if (lead >= 0xe0) {
      length = lead <= 0xef ? 3 : 0, code = lead & 0x0f;
    } else if (lead >= 0xc2) {
      length = lead <= 0xdf ? 2 : 0, code = lead & 0x1f;
    } else if (lead >= 0x80) {
      length = 0;
    }
    if (length == 0 || i + length > name.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(name[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      code = (code << 6) | (next & 0x3f);
    }
    static constexpr uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
      return false;
    }
    i += length;
  }
  return true;
}

// Why an entry that is safe to write still cannot be written on this
// system, or nothing. The game names its files in plain ASCII: an entry
// like that is not one it reads, so the unpack goes on without it.
// `room` is how long a path below the destination may be; a file part also
// leaves room for the temporary name it is written under first.
std::optional<std::string> UnwritableReason(const std::string& name, size_t room) {
  if (!IsUtf8(name)) return "not UTF-8";
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return "a control character in the name";
  }
  if (name.size() > room) return "path longer than " + std::to_string(room) + " bytes";
  const bool is_folder = name.back() == '/';
  for (size_t start = 0; start < name.size();) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const bool file_part = end == name.size() && !is_folder;
    const size_t limit = file_part ? NAME_MAX - kPartNameExtra : NAME_MAX;
    if (end - start > limit) return "a name part longer than " + std::to_string(limit) + " bytes";
    start = end + 1;
  }
  return std::nullopt;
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

// Reads the next bytes of an entry: the count, 0 at its end, -1 on failure
// (with `why` set).
using EntryReader = std::function<int64_t(char* buffer, size_t size, std::string& why)>;

// Streams one entry to `final_path` (or nowhere when empty: the data is only
// checked) through a temporary file, then renames. More data than the entry
// declared, or less, fails it.
bool ExtractEntry(const EntryReader& read, uint64_t declared_size, const std::string& final_path,
                  std::vector<char>& buffer, std::string& why) {
  static std::atomic<unsigned> counter{0};
  const std::string temp = final_path.empty() ? "" : PartName(final_path, counter++);
  int fd = -1;
  if (!temp.empty()) {
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      why = std::string("cannot create a file: ") + std::strerror(errno);
      return false;
    }
  }
  bool ok = true;
  uint64_t written = 0;
  while (ok) {
    // One byte past the declared size is enough to see a lying header.
    const size_t want =
        static_cast<size_t>(std::min<uint64_t>(buffer.size(), declared_size - written + 1));
    const int64_t n = read(buffer.data(), want, why);
    if (n < 0) {
      ok = false;
    } else if (n == 0) {
      break;
    } else if (written + static_cast<uint64_t>(n) > declared_size) {
      why = "more data than its declared size";
      ok = false;
    } else if (fd >= 0 && !WriteAll(fd, buffer.data(), static_cast<size_t>(n))) {
      why = std::string("write failed: ") + std::strerror(errno);
      ok = false;
    } else {
      written += static_cast<uint64_t>(n);
    }
  }
  if (ok && written != declared_size) {
    why = "less data than its declared size";
    ok = false;
  }
  if (fd >= 0 && close(fd) != 0 && ok) {
    why = std::string("write failed: ") + std::strerror(errno);
    ok = false;
  }
  if (ok && !temp.empty() && rename(temp.c_str(), final_path.c_str()) != 0) {
    why = std::string("cannot place the file: ") + std::strerror(errno);
    ok = false;
  }
  if (!ok && !temp.empty()) unlink(temp.c_str());
  return ok;
}

EntryReader LibarchiveReader(archive* r) {
  return [r](char* out, size_t size, std::string& error) -> int64_t {
    la_ssize_t n = archive_read_data(r, out, size);
    if (n < 0) error = LibarchiveError(r, "damaged data");
    return n;
  };
}

bool ExtractByLibzip(zip_t* archive, const PlannedFile& file, const std::string& final_path,
                     std::vector<char>& buffer, std::string& why) {
  std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, file.index, 0));
  if (!entry) {
    why = zip_error_strerror(zip_get_error(archive));
    return false;
  }
  zip_file_t* handle = entry.get();
  EntryReader read = [handle](char* out, size_t size, std::string& error) -> int64_t {
    zip_int64_t n = zip_fread(handle, out, size);
    if (n < 0) error = zip_error_strerror(zip_file_get_error(handle));
    return n;
  };
  if (!ExtractEntry(read, file.size, final_path, buffer, why)) return false;
  // Closing the entry checks the CRC: a wrong traditional password shows here.
  if (zip_fclose(entry.release()) != 0) {
    if (!final_path.empty()) unlink(final_path.c_str());
    why = "entry check failed (wrong password or damaged data)";
    return false;
  }
  return true;
}

// Checks every name and size and returns what to extract. Nothing is written.
std::optional<Plan> PlanEntries(zip_t* archive, const std::string& archive_path,
                                const std::string& destination, const UnpackLimits& limits) {
  // Files go into a folder beside the destination first; the longest path
  // below it that still fits the system's limit.
  const size_t folder_length = SiblingFolder(destination, "fresh", UINT_MAX).size() + 1;
  const size_t room =
      folder_length + kPartNameExtra < PATH_MAX ? PATH_MAX - 1 - folder_length - kPartNameExtra : 0;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  Plan plan;
  std::unordered_set<std::string> file_names;
  std::unordered_set<std::string> folder_names;
  auto refuse = [&](const std::string& name, const std::string& why) {
    Fail(archive_path, "refused entry \"" + name + "\" (" + why + ")");
    return std::nullopt;
  };
  if (count < 0 || static_cast<uint64_t>(count) > limits.max_entries) {
    Fail(archive_path, "refused: " + std::to_string(count) + " entries, more than the limit of " +
                           std::to_string(limits.max_entries));
    return std::nullopt;
  }
  std::vector<PlannedFile> files;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    std::string name = raw ? raw : "";
    if (!IsSafeEntryName(name)) return refuse(name, "leaves the destination");
    if (name == kStampName) return refuse(name, "reserved name");
    if (IsSymlinkEntry(archive, index)) return refuse(name, "symbolic link");
    if (std::optional<std::string> why = UnwritableReason(name, room)) {
      Logf(LogLevel::kWarning, "host", "resource archive %s: skipped entry \"%s\" (%s)",
           archive_path.c_str(), EncodeStampName(name).c_str(), why->c_str());
      continue;
    }
    const bool is_folder = name.back() == '/';
    std::vector<std::string> new_folders;
    for (std::string folder = is_folder ? name.substr(0, name.size() - 1) : ParentFolder(name);
         !folder.empty() && folder_names.insert(folder).second; folder = ParentFolder(folder)) {
      new_folders.push_back(folder);
    }
    plan.folders.insert(plan.folders.end(), new_folders.rbegin(), new_folders.rend());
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
    if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE)) {
      return refuse(name, "no declared size");
    }
    if (st.size > limits.ratio_min_bytes &&
        st.size / std::max<uint64_t>(st.comp_size, 1) >= limits.max_ratio &&
        st.size > limits.max_ratio * st.comp_size) {
      return refuse(name, "inflates " +
                              std::to_string(st.size / std::max<uint64_t>(st.comp_size, 1)) +
                              " times its stored size");
    }
    plan.total_bytes += st.size;
    if (st.size > limits.max_total_bytes || plan.total_bytes > limits.max_total_bytes) {
      Fail(archive_path, "refused: the entries declare more than " +
                             std::to_string(limits.max_total_bytes) + " bytes");
      return std::nullopt;
    }
    const bool aes = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && IsAes(st.encryption_method);
    files.push_back({index, std::move(name), st.size, aes});
  }
  for (PlannedFile& file : files) {
    if (folder_names.count(file.name) != 0) return refuse(file.name, "both a file and a folder");
    (file.by_libarchive ? plan.by_libarchive : plan.by_libzip).push_back(std::move(file));
  }
  // Largest first keeps the workers busy to the end.
  std::stable_sort(plan.by_libzip.begin(), plan.by_libzip.end(),
                   [](const PlannedFile& a, const PlannedFile& b) { return a.size > b.size; });
  return plan;
}

// What every worker shares while extracting into one folder.
struct Extraction {
  Extraction(const std::string& archive, const std::string& secret, const Plan& what,
             const std::string& into)
      : archive_path(archive), password(secret), plan(what), folder(into) {}

  const std::string& archive_path;
  const std::string& password;
  const Plan& plan;
  const std::string& folder;
  FirstFailure failure;
  std::atomic<size_t> next_libzip{0};
  // Entries of the libarchive pass by name, each taken by one worker.
  std::unordered_map<std::string, size_t> libarchive_index;
  std::unique_ptr<std::atomic<bool>[]> libarchive_taken;
  std::atomic<size_t> libarchive_done{0};
  // Workers open their handles one at a time: libzip converts entry times
  // with the C library's time zone state while opening.
  std::mutex open_mutex;
};

// Takes the next planned libzip file until none is left or one failed.
void ExtractLibzipShare(zip_t* archive, Extraction& x, std::vector<char>& buffer) {
  while (!x.failure.Happened()) {
    const size_t i = x.next_libzip.fetch_add(1, std::memory_order_relaxed);
    if (i >= x.plan.by_libzip.size()) return;
    const PlannedFile& file = x.plan.by_libzip[i];
    // A worker's own handle must show the entry that was checked.
    const char* raw = zip_get_name(archive, file.index, ZIP_FL_ENC_RAW);
    if (raw == nullptr || file.name != raw) {
      x.failure.Set("entry \"" + file.name + "\" changed while unpacking");
      return;
    }
    std::string why;
    if (!ExtractByLibzip(archive, file, x.folder + "/" + file.name, buffer, why)) {
      x.failure.Set("entry \"" + file.name + "\": " + why);
      return;
    }
  }
}

// libarchive turns UTF-8 entry names into the thread's locale, and the C
// locale (every process's until it chooses one) cannot hold "é": while one
// exists, this thread's locale is UTF-8, whatever the process's is. The
// locale is made once for the process and shared by every worker: glibc's
// loaded locale data is reference-counted behind a lock of its own, so
// workers making and freeing their own copies would race on it.
class Utf8ThreadLocale {
 public:
  Utf8ThreadLocale() {
    if (const locale_t utf8 = ProcessUtf8Locale()) previous_ = uselocale(utf8);
  }
  ~Utf8ThreadLocale() {
    if (previous_ != nullptr) uselocale(previous_);
  }
  Utf8ThreadLocale(const Utf8ThreadLocale&) = delete;
  Utf8ThreadLocale& operator=(const Utf8ThreadLocale&) = delete;

 private:
  static locale_t ProcessUtf8Locale() {
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return utf8;
  }
  locale_t previous_ = nullptr;
};

// A header to look at: a name libarchive could not convert only warns, and
// such an entry is none of the planned ones (those are all UTF-8).
bool UsableHeader(int status) {
  return status == ARCHIVE_OK || status == ARCHIVE_WARN;
}

Libarchive OpenLibarchive(Extraction& x) {
  std::lock_guard lock(x.open_mutex);
  Libarchive reader(archive_read_new());
  if (!reader || archive_read_support_format_zip_seekable(reader.get()) != ARCHIVE_OK ||
      archive_read_add_passphrase(reader.get(), x.password.c_str()) != ARCHIVE_OK ||
      archive_read_open_filename(reader.get(), x.archive_path.c_str(), kCopyBufferSize) !=
          ARCHIVE_OK) {
    x.failure.Set(std::string("cannot read the AES entries (") +
                  LibarchiveError(reader.get(), "no memory") + ")");
    return nullptr;
  }
  return reader;
}

// Walks the archive with libarchive and extracts every entry of its pass that
// no other worker took yet.
void ExtractLibarchiveShare(Extraction& x, std::vector<char>& buffer) {
  if (x.plan.by_libarchive.empty() || x.failure.Happened()) return;
  if (x.libarchive_done.load() == x.plan.by_libarchive.size()) return;
  const Utf8ThreadLocale utf8;
  Libarchive reader = OpenLibarchive(x);
  if (!reader) return;
  archive* r = reader.get();
  archive_entry* header = nullptr;
  while (!x.failure.Happened()) {
    const int status = archive_read_next_header(r, &header);
    if (status == ARCHIVE_EOF) return;
    if (!UsableHeader(status)) {
      x.failure.Set(std::string("cannot read the AES entries (") + LibarchiveError(r, "") + ")");
      return;
    }
    const char* name = archive_entry_pathname(header);
    auto found = name ? x.libarchive_index.find(name) : x.libarchive_index.end();
    if (found == x.libarchive_index.end() || x.libarchive_taken[found->second].exchange(true)) {
      continue;
    }
    const PlannedFile& file = x.plan.by_libarchive[found->second];
    const EntryReader read = LibarchiveReader(r);
    std::string why;
    if (!ExtractEntry(read, file.size, x.folder + "/" + file.name, buffer, why)) {
      x.failure.Set("entry \"" + file.name + "\": " + why);
      return;
    }
    if (x.libarchive_done.fetch_add(1) + 1 == x.plan.by_libarchive.size()) return;
  }
}

Archive OpenForWorker(Extraction& x) {
  std::lock_guard lock(x.open_mutex);
  if (x.failure.Happened()) return nullptr;
  int error_code = 0;
  Archive archive(zip_open(x.archive_path.c_str(), ZIP_RDONLY, &error_code));
  if (!archive) {
    x.failure.Set("cannot open again (" + OpenErrorText(error_code) + ")");
  } else if (zip_set_default_password(archive.get(), x.password.c_str()) != 0) {
    x.failure.Set("cannot set the password");
    archive.reset();
  }
  return archive;
}

// One worker's part of the plan: libzip files on `archive` (a handle of its
// own when null), then libarchive ones. Running out of memory fails the
// unpack like a failed entry; escaping a thread it would end the process.
void ExtractShares(zip_t* archive, Extraction& x) noexcept {
  try {
    std::vector<char> buffer(kCopyBufferSize);
    Archive own;
    if (archive == nullptr && !x.plan.by_libzip.empty()) {
      own = OpenForWorker(x);
      archive = own.get();
    }
    if (archive != nullptr) ExtractLibzipShare(archive, x, buffer);
    ExtractLibarchiveShare(x, buffer);
  } catch (const std::bad_alloc&) {
    x.failure.Set("out of memory");  // short enough to need no allocation
  }
}

unsigned WorkerCount(unsigned max_workers, size_t file_count) {
  unsigned wanted = max_workers != 0 ? max_workers : DefaultUnpackWorkers();
  wanted = std::clamp(wanted, 1u, kMaxUnpackWorkers);
  return static_cast<unsigned>(std::min<size_t>(wanted, std::max<size_t>(file_count, 1)));
}

// Extracts the whole plan into `folder` (which exists, with its folders).
bool ExtractAll(zip_t* archive, Extraction& x, unsigned max_workers) {
  for (size_t i = 0; i < x.plan.by_libarchive.size(); ++i) {
    x.libarchive_index.emplace(x.plan.by_libarchive[i].name, i);
  }
  x.libarchive_taken = std::make_unique<std::atomic<bool>[]>(x.plan.by_libarchive.size());

  const unsigned workers =
      WorkerCount(max_workers, x.plan.by_libzip.size() + x.plan.by_libarchive.size());
  std::vector<std::thread> threads;
  threads.reserve(workers - 1);
  for (unsigned w = 1; w < workers; ++w) {
    try {
      threads.emplace_back([&x] { ExtractShares(nullptr, x); });
    } catch (const std::system_error&) {
      break;  // fewer threads: this one still takes whatever is left
    }
  }
  ExtractShares(archive, x);
  for (std::thread& thread : threads) thread.join();
  if (!x.failure.Happened() && x.libarchive_done.load() != x.plan.by_libarchive.size()) {
    x.failure.Set("an AES entry was not found by the second reader");
  }
  return !x.failure.Happened();
}

// A warm start still proves the password: the smallest entry is read whole
// (its CRC or authentication code checked) without being written.
bool PasswordOpensAnEntry(zip_t* archive, const std::string& archive_path,
                          const std::string& password, const Plan& plan, std::string& why) {
  const PlannedFile* smallest = nullptr;
  for (const auto* list : {&plan.by_libzip, &plan.by_libarchive}) {
    for (const PlannedFile& f : *list) {
      if (f.size > 0 && (!smallest || f.size < smallest->size)) smallest = &f;
    }
  }
  if (!smallest) return true;
  std::vector<char> buffer(kCopyBufferSize);
  if (!smallest->by_libarchive) return ExtractByLibzip(archive, *smallest, "", buffer, why);
  Plan one;
  one.by_libarchive.push_back(*smallest);
  const std::string nowhere;
  Extraction x{archive_path, password, one, nowhere};
  const Utf8ThreadLocale utf8;
  Libarchive reader = OpenLibarchive(x);
  if (!reader) {
    why = x.failure.Why();
    return false;
  }
  archive_entry* header = nullptr;
  while (UsableHeader(archive_read_next_header(reader.get(), &header))) {
    const char* name = archive_entry_pathname(header);
    if (!name || smallest->name != name) continue;
    const EntryReader read = LibarchiveReader(reader.get());
    return ExtractEntry(read, smallest->size, "", buffer, why);
  }
  why = "entry \"" + smallest->name + "\" not found";
  return false;
}

// Nothing of the destination may stand where the archive puts a folder or a
// file, other than a real folder: such a destination is not the archive's.
bool DestinationFits(const std::string& destination, const Plan& plan, std::string& why) {
  struct stat st {};
  if (lstat(destination.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    why = "cannot reach the folder " + destination + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    why = "cannot create the folder " + destination;
    return false;
  }
  for (const std::string& folder : plan.folders) {
    std::string path = destination;
    path += '/';
    path += folder;
    if (lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
      why = "cannot create the folder \"" + folder + "\"";
      return false;
    }
  }
  return true;
}

bool EnoughSpace(const std::string& parent, uint64_t needed, std::string& why) {
  struct statvfs fs {};
  if (statvfs(parent.c_str(), &fs) != 0) return true;  // unknown: writing will tell
  const uint64_t free_bytes = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
  if (free_bytes >= needed) return true;
  why = "not enough free space in " + parent + " (" + std::to_string(needed) + " bytes needed, " +
        std::to_string(free_bytes) + " free)";
  return false;
}

// Puts `fresh` in the place of `destination` and removes what was there.
bool Replace(const std::string& fresh, const std::string& destination, std::string& why) {
  struct stat st {};
  if (lstat(destination.c_str(), &st) != 0) {
    if (rename(fresh.c_str(), destination.c_str()) == 0) return true;
    why = std::string("cannot place the folder: ") + std::strerror(errno);
    return false;
  }
  std::error_code ignored;
#ifdef SYS_renameat2
  // One atomic swap: a reader sees the old folder or the new one, never none.
  constexpr unsigned kExchange = 1u << 1;  // RENAME_EXCHANGE
  if (syscall(SYS_renameat2, AT_FDCWD, fresh.c_str(), AT_FDCWD, destination.c_str(), kExchange) ==
      0) {
    std::filesystem::remove_all(fresh, ignored);
    return true;
  }
#endif
  static std::atomic<unsigned> counter{0};
  const std::string old = SiblingFolder(destination, "old", counter++);
  if (rename(destination.c_str(), old.c_str()) != 0) {
    why = std::string("cannot move the old folder away: ") + std::strerror(errno);
    return false;
  }
  if (rename(fresh.c_str(), destination.c_str()) != 0) {
    why = std::string("cannot place the folder: ") + std::strerror(errno);
    rename(old.c_str(), destination.c_str());
    return false;
  }
  std::filesystem::remove_all(old, ignored);
  return true;
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

unsigned DefaultUnpackWorkers() {
  return std::clamp(UsableCores(), 1u, kMaxUnpackWorkers);
}

bool UnpackArchive(const std::string& archive_path, const std::string& password,
                   const std::string& destination_in, unsigned max_workers,
                   const UnpackLimits& limits) {
  const std::string destination = WithoutTrailingSlashes(destination_in);
  if (destination.empty()) {
    Fail(archive_path, "no destination folder");
    return false;
  }
  RemoveUnpackLeftovers(destination);

  const std::optional<ArchiveIdentity> identity = IdentifyArchive(archive_path);
  int error_code = 0;
  Archive archive(zip_open(archive_path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error_code));
  if (!archive || !identity) {
    Fail(archive_path,
         "cannot open (" + (archive ? "no end record" : OpenErrorText(error_code)) + ")");
    return false;
  }

  // Every name and size is checked before anything is written.
  std::optional<Plan> plan = PlanEntries(archive.get(), archive_path, destination, limits);
  if (!plan) return false;
  if (zip_set_default_password(archive.get(), password.c_str()) != 0) {
    Fail(archive_path, "cannot set the password");
    return false;
  }
  std::string why;
  if (MatchingStamp(destination, *identity)) {
    if (!PasswordOpensAnEntry(archive.get(), archive_path, password, *plan, why)) {
      Fail(archive_path, why);
      return false;
    }
    Logf(LogLevel::kInfo, "host", "resource archive %s: already unpacked in %s",
         archive_path.c_str(), destination.c_str());
    return true;
  }
  if (!DestinationFits(destination, *plan, why)) {
    Fail(archive_path, why);
    return false;
  }
  const std::string parent = std::filesystem::path(destination).parent_path().string();
  if (!parent.empty() && !MakeDirectories(parent)) {
    Fail(archive_path, "cannot create the folder " + parent);
    return false;
  }
  if (!EnoughSpace(parent.empty() ? "." : parent, plan->total_bytes, why)) {
    Fail(archive_path, why);
    return false;
  }

  // The fresh folder and its folders, one thread, before any file.
  static std::atomic<unsigned> counter{0};
  std::string fresh;
  for (int attempt = 0; attempt < 100 && fresh.empty(); ++attempt) {
    std::string candidate = SiblingFolder(destination, "fresh", counter++);
    if (mkdir(candidate.c_str(), 0755) == 0)
      fresh = candidate;
    else if (errno != EEXIST)
      break;
  }
  if (fresh.empty()) {
    Fail(archive_path,
         "cannot create a folder beside " + destination + ": " + std::strerror(errno));
    return false;
  }
  std::error_code ignored;
  for (const std::string& folder : plan->folders) {
    if (!MakeDirectoriesUnder(fresh, folder)) {
      std::filesystem::remove_all(fresh, ignored);
      Fail(archive_path, "cannot create the folder \"" + folder + "\"");
      return false;
    }
  }

  Extraction x{archive_path, password, *plan, fresh};
  bool ok = ExtractAll(archive.get(), x, max_workers);
  if (!ok) why = x.failure.Why();
  if (ok) {
    std::vector<StampedFile> files;
    for (const auto* list : {&plan->by_libzip, &plan->by_libarchive}) {
      for (const PlannedFile& f : *list) files.push_back({f.name, f.size});
    }
    ok = WriteStamp(fresh, *identity, files);
    if (!ok) why = std::string("cannot write the stamp: ") + std::strerror(errno);
  }
  ok = ok && Replace(fresh, destination, why);
  if (!ok) {
    std::filesystem::remove_all(fresh, ignored);
    Fail(archive_path, why);
  }
  return ok;
}

}  // namespace zk::host
