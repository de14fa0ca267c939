/*
 * Extracts a password-protected zip through libzip in two passes. The first checks each entry's
 * name and type and collects the names; the second creates each entry's folder and streams its
 * data through ExtractEntry, where a file reaches its final path by rename once complete.
 * unique_ptr deleters close the archive and entry handles on early returns, and UnpackArchive
 * reports its failures through Fail.
 */
#include "host/desktop/archive_unpacker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "host/desktop/safe_paths.h"

namespace zk::host {
namespace {

struct ArchiveCloser {
  // zip_discard frees the handle without writing anything back to the archive. The password has to
  // be dropped before it, while the handle still exists.
  void operator()(zip_t* archive) const {
    zip_set_default_password(archive, nullptr);
    zip_discard(archive);
  }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

void Fail(const std::string& archive_path, const std::string& why) {
  Logf(LogLevel::kError, "host", "resource archive %s: %s", archive_path.c_str(), why.c_str());
}

bool IsSymlinkEntry(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0) return false;
  // For entries made on Unix the upper 16 bits hold the file mode: 0xA1FF0000 shifted by 16 is
  // 0xA1FF, octal 120777, a symbolic link.
  return opsys == ZIP_OPSYS_UNIX && S_ISLNK(static_cast<mode_t>(attributes >> 16));
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // write may take fewer bytes than asked, so the loop advances by n and sends the rest; an
    // interrupted call is repeated.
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
  // The temporary shares the final file's folder, so the rename does not cross file systems.
  // IsPartLeftover in unpack_leftovers.cpp recognises this same form; change both together.
  return final_path.substr(0, slash + 1) + ".zk-part-" + std::to_string(getpid()) + "-" +
         std::to_string(counter++) + "-" + final_path.substr(slash + 1);
}

// Streams one entry to a temporary file beside its final path, then renames.
bool ExtractEntry(zip_t* archive, zip_uint64_t index, const std::string& final_path,
                  std::string& why) {
  std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, index, 0));
  if (!entry) {
    why = zip_error_strerror(zip_get_error(archive));
    return false;
  }
  const std::string temp = TemporaryName(final_path);
  // O_EXCL turns an existing file of this name into an error instead of overwriting it.
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::string("cannot create a file: ") + std::strerror(errno);
    return false;
  }
  std::vector<char> buffer(64 * 1024);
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
    // release() has already given up the handle, so EntryCloser does not close it a second time.
    why = "entry check failed (wrong password or damaged data)";
    ok = false;
  }
  // Runs after a failure too, to free the descriptor, but then keeps the first reason in why. On
  // its own it can report a delayed write error.
  if (close(fd) != 0 && ok) {
    why = std::string("write failed: ") + std::strerror(errno);
    ok = false;
  }
  // rename replaces an existing file in one step, so a reader sees either the old content or the
  // complete new one.
  if (ok && rename(temp.c_str(), final_path.c_str()) != 0) {
    why = std::string("cannot place the file: ") + std::strerror(errno);
    ok = false;
  }
  if (!ok) unlink(temp.c_str());
  return ok;
}

}  // namespace

bool UnpackArchive(const std::string& archive_path, const std::string& password,
                   const std::string& destination) {
  int error_code = 0;
  Archive archive(zip_open(archive_path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error_code));
  if (!archive) {
    // After a failed open there is no archive to ask for the error, so the bare code is turned
    // into text here.
    zip_error_t error;
    zip_error_init_with_code(&error, error_code);
    Fail(archive_path, std::string("cannot open (") + zip_error_strerror(&error) + ")");
    zip_error_fini(&error);
    return false;
  }
  zip_int64_t count = zip_get_num_entries(archive.get(), 0);

  // Every name is checked before anything is written.
  std::vector<std::string> names;
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    std::string name = raw ? raw : "";
    if (!IsSafeEntryName(name)) {
      Fail(archive_path, "refused entry \"" + name + "\" (leaves the destination)");
      return false;
    }
    if (IsSymlinkEntry(archive.get(), static_cast<zip_uint64_t>(i))) {
      Fail(archive_path, "refused entry \"" + name + "\" (symbolic link)");
      return false;
    }
    // Names are added without gaps, so a position in names is also the entry's index in the
    // archive, as ExtractEntry needs below.
    names.push_back(std::move(name));
  }

  if (!MakeDirectories(destination)) {
    Fail(archive_path, "cannot create the folder " + destination);
    return false;
  }
  // Must come before the extraction loop: zip_fopen_index takes no password and uses this default.
  if (zip_set_default_password(archive.get(), password.c_str()) != 0) {
    Fail(archive_path, "cannot set the password");
    return false;
  }

  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    size_t slash = name.rfind('/');
    // "a/b.png" gives "a", "a/b/" gives "a/b", and "b.png" gives "", the destination itself.
    std::string folder = slash == std::string::npos ? "" : name.substr(0, slash);
    if (!MakeDirectoriesUnder(destination, folder)) {
      Fail(archive_path, "cannot create the folder for \"" + name + "\"");
      return false;
    }
    // A trailing slash marks a folder entry, already created by the call above.
    if (name.back() == '/') continue;
    std::string why;
    if (!ExtractEntry(archive.get(), i, destination + "/" + name, why)) {
      Fail(archive_path, "entry \"" + name + "\": " + why);
      return false;
    }
  }
  return true;
}

}  // namespace zk::host
