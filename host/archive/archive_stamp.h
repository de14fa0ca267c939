// The stamp a complete unpack leaves in its folder: which archive it came
// from (size, modification time, a hash of the central directory) and every
// file it wrote with its size. A start that finds the same archive and every
// listed file need not extract again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zk::host {

inline constexpr const char* kStampName = ".zk-stamp";

struct ArchiveIdentity {
  uint64_t size = 0;
  int64_t mtime_ns = 0;
  std::string central_directory_sha256;  // hex
  bool operator==(const ArchiveIdentity&) const = default;
};

struct StampedFile {
  std::string name;
  uint64_t size = 0;
};

// A name as the stamp (and a log line) writes it: printable ASCII but '%' as
// it is, every other byte as %XX, so that any byte sequence fits one line and
// reads back the same.
std::string EncodeStampName(const std::string& name);
// The bytes of an encoded name; nullopt when it is not such an encoding.
std::optional<std::string> DecodeStampName(const std::string& encoded);

// Reads the archive's size, time and central directory; nullopt when the
// file cannot be read or has no zip end record.
std::optional<ArchiveIdentity> IdentifyArchive(const std::string& archive_path);

// Writes `folder`/.zk-stamp (temporary name, then rename). False on failure.
bool WriteStamp(const std::string& folder, const ArchiveIdentity& identity,
                const std::vector<StampedFile>& files);

// The files of the stamp in `folder` when it names `identity` and every
// listed file is there as a regular file of its size; nullopt otherwise.
std::optional<std::vector<StampedFile>> MatchingStamp(const std::string& folder,
                                                      const ArchiveIdentity& identity);

}  // namespace zk::host
