/*
 * Records a finished unpack so that a later start can recognise it. IdentifyArchive reduces an
 * archive to its size and SHA-256, WriteStamp saves that identity with the list of files, and
 * MatchingStamp returns the list when the identity is equal and each listed file has its size on
 * disk; the contents of those files are not read. StampText and MatchingStamp share one line
 * format and must change together. Names go through the encoder and decoder, so a space or newline
 * in one cannot break a line.
 */
#include "host/archive/archive_stamp.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>

namespace zk::host {
namespace {

// Version 2 knows the archive by a hash of its bytes, not by its time.
constexpr const char* kStampHeader = "zk-archive-stamp 2";

// Owns the descriptor and closes it on every early return; -1 means none is held. A copy would
// close the same descriptor twice.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

// pread may return fewer bytes than asked, so this loops until `size` is reached. End of file
// before that counts as failure.
bool ReadAt(int fd, uint64_t offset, void* out, size_t size) {
  auto* p = static_cast<char*>(out);
  while (size > 0) {
    ssize_t n = pread(fd, p, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    offset += static_cast<uint64_t>(n);
    size -= static_cast<size_t>(n);
  }
  return true;
}

uint64_t Little(const unsigned char* p, size_t bytes) {
  uint64_t v = 0;
  // Starts at the last byte, the most significant one: bytes 34 12 (hex) give 0x1234. At most 8
  // bytes fit the result.
  for (size_t i = bytes; i-- > 0;) v = (v << 8) | p[i];
  return v;
}

// Offset of the central directory: from the end record, or from the zip64
// end record when the short fields are saturated.
std::optional<uint64_t> CentralDirectoryStart(int fd, uint64_t file_size) {
  // The end record is 22 bytes plus a comment of up to 65535, so it must start within the last
  // 65557 bytes of the file.
  constexpr size_t kEndRecord = 22, kMaxComment = 65535;
  const size_t tail_size =
      static_cast<size_t>(std::min<uint64_t>(file_size, kEndRecord + kMaxComment));
  if (tail_size < kEndRecord) return std::nullopt;
  std::string tail(tail_size, '\0');
  const uint64_t tail_start = file_size - tail_size;
  if (!ReadAt(fd, tail_start, tail.data(), tail.size())) return std::nullopt;
  // Searches from the back, so the last signature in the file is the one used.
  const size_t end = tail.rfind("PK\x05\x06");
  if (end == std::string::npos || end + kEndRecord > tail.size()) return std::nullopt;
  const auto* record = reinterpret_cast<const unsigned char*>(tail.data() + end);
  uint64_t start = Little(record + 16, 4);
  // The zip64 locator takes the 20 bytes just before the end record; `end >= 20` keeps that read
  // inside `tail`.
  if (start == 0xffffffffu && end >= 20) {
    const auto* locator = record - 20;
    if (Little(locator, 4) != 0x07064b50u) return std::nullopt;
    unsigned char zip64[56];
    // Bytes 8 to 15 of the locator say where the zip64 end record is; the last 8 of its 56 bytes
    // hold the directory's offset.
    if (!ReadAt(fd, Little(locator + 8, 8), zip64, sizeof(zip64))) return std::nullopt;
    if (Little(zip64, 4) != 0x06064b50u) return std::nullopt;
    start = Little(zip64 + 48, 8);
  }
  if (start > file_size) return std::nullopt;
  return start;
}

std::string Hex(const unsigned char* data, size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < size; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be the number: "12x", an empty text and a value too large for T all fail.
  return error == std::errc() && end == text.data() + text.size();
}

std::string StampText(const ArchiveIdentity& identity, const std::vector<StampedFile>& files) {
  std::ostringstream out;
  out << kStampHeader << "\nsize " << identity.size << "\nsha256 " << identity.sha256 << "\n";
  for (const StampedFile& f : files) {
    out << "file " << f.size << " " << EncodeStampName(f.name) << "\n";
  }
  return out.str();
}

}  // namespace

std::string EncodeStampName(const std::string& name) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  out.reserve(name.size());
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // The space separates fields and '%' starts an escape, so both are escaped too: "a b%" becomes
    // "a%20b%25".
    if (byte > 0x20 && byte < 0x7f && byte != '%') {
      out += c;
    } else {
      out += '%';
      out += digits[byte >> 4];
      out += digits[byte & 15];
    }
  }
  return out;
}

std::optional<std::string> DecodeStampName(const std::string& encoded) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(encoded.size());
  for (size_t i = 0; i < encoded.size(); ++i) {
    const auto byte = static_cast<unsigned char>(encoded[i]);
    if (byte != '%') {
      // The encoder escapes these bytes, so a raw one means the text did not come from it.
      if (byte <= 0x20 || byte >= 0x7f) return std::nullopt;
      out += encoded[i];
      continue;
    }
    // Two digits must follow the '%': in "%4", 0 + 2 reaches the size 2 and the name is refused.
    if (i + 2 >= encoded.size()) return std::nullopt;
    const int high = digit(encoded[i + 1]);
    const int low = digit(encoded[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>((high << 4) | low);
    i += 2;
  }
  return out;
}

std::optional<ArchiveIdentity> IdentifyArchive(const std::string& archive_path) {
  Fd in{open(archive_path.c_str(), O_RDONLY | O_CLOEXEC)};
  struct stat st {};
  // Asks the open descriptor, not the path, so the size belongs to the same file that is hashed
  // below.
  if (in.fd < 0 || fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  ArchiveIdentity identity;
  identity.size = static_cast<uint64_t>(st.st_size);
  // Not a zip without its end record; the hash covers every byte.
  if (!CentralDirectoryStart(in.fd, identity.size)) return std::nullopt;

  EVP_MD_CTX* digest = EVP_MD_CTX_new();
  bool ok = digest && EVP_DigestInit_ex(digest, EVP_sha256(), nullptr) == 1;
  std::string buffer(size_t{64} * 1024, '\0');
  // Reads 64 KiB at a time up to the size taken above: 150 KiB goes as 64, 64 and 22. A file that
  // shrinks meanwhile fails in ReadAt.
  for (uint64_t at = 0; ok && at < identity.size;) {
    size_t n = static_cast<size_t>(std::min<uint64_t>(buffer.size(), identity.size - at));
    ok = ReadAt(in.fd, at, buffer.data(), n) && EVP_DigestUpdate(digest, buffer.data(), n) == 1;
    at += n;
  }
  unsigned char hash[EVP_MAX_MD_SIZE];
  unsigned int hash_size = 0;
  ok = ok && EVP_DigestFinal_ex(digest, hash, &hash_size) == 1;
  EVP_MD_CTX_free(digest);
  if (!ok) return std::nullopt;
  identity.sha256 = Hex(hash, hash_size);
  return identity;
}

bool WriteStamp(const std::string& folder, const ArchiveIdentity& identity,
                const std::vector<StampedFile>& files) {
  const std::string text = StampText(identity, files);
  const std::string path = folder + "/" + kStampName;
  const std::string temp = path + ".new";
  // O_EXCL makes an existing ".new" file an error instead of writing into it.
  Fd out{open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
  if (out.fd < 0) return false;
  bool ok = true;
  for (size_t done = 0; ok && done < text.size();) {
    ssize_t n = write(out.fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = ok && close(out.fd) == 0;
  out.fd = -1;
  // The rename puts the stamp in place in one step, so a reader does not find a half-written one
  // under the final name.
  ok = ok && rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

std::optional<std::vector<StampedFile>> MatchingStamp(const std::string& folder,
                                                      const ArchiveIdentity& identity) {
  const std::string path = folder + "/" + kStampName;
  Fd in{open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
  if (in.fd < 0) return std::nullopt;
  std::string text;
  char buffer[16 * 1024];
  while (true) {
    ssize_t n = read(in.fd, buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
    // Bounds the memory a huge stamp can take; 64 MiB is the largest accepted.
    if (text.size() > size_t{64} * 1024 * 1024) return std::nullopt;
  }
  std::istringstream lines(text);
  std::string line;
  ArchiveIdentity stamped;
  std::vector<StampedFile> files;
  if (!std::getline(lines, line) || line != kStampHeader) return std::nullopt;
  // Each call consumes one line, so the calls must follow the order in which StampText writes the
  // fields.
  auto field = [&](const char* key, std::string& value) {
    const std::string prefix = std::string(key) + " ";
    if (!std::getline(lines, line) || line.rfind(prefix, 0) != 0) return false;
    value = line.substr(prefix.size());
    return true;
  };
  std::string size;
  if (!field("size", size) || !ParseNumber(size, stamped.size) ||
      !field("sha256", stamped.sha256)) {
    return std::nullopt;
  }
  // Compared before the file list, so a stamp of another archive is turned down without checking
  // its files on disk.
  if (!(stamped == identity)) return std::nullopt;
  while (std::getline(lines, line)) {
    if (line.rfind("file ", 0) != 0) return std::nullopt;
    // The search starts after "file ". For "file 120 a%20b" it finds position 8, giving the size
    // "120" and the encoded name "a%20b".
    const size_t space = line.find(' ', 5);
    if (space == std::string::npos) return std::nullopt;
    StampedFile f;
    if (!ParseNumber(line.substr(5, space - 5), f.size)) return std::nullopt;
    std::optional<std::string> name = DecodeStampName(line.substr(space + 1));
    if (!name) return std::nullopt;
    f.name = std::move(*name);
    struct stat st {};
    const std::string file = folder + "/" + f.name;
    // lstat does not follow a link in the last path part, so a symlink standing in for the file
    // fails even if its target has the right size.
    if (lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<uint64_t>(st.st_size) != f.size) {
      return std::nullopt;
    }
    files.push_back(std::move(f));
  }
  // A stamp with no file lines still matches: the result is then an empty list, not nullopt.
  return files;
}

}  // namespace zk::host
