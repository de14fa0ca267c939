// The stamp a complete unpack leaves in its folder: which archive it came
// from (its size and a hash of all its bytes) and every file it wrote with
// its size. A start that finds the same archive and every listed file need
// not extract again. The archive is known by its content alone: a copy of the
// same archive (a host copies it out of its package) has a new modification
// time and is still the same archive. The central directory alone would not
// do: an AES entry may carry no checksum there, so two archives of the same
// names and sizes can have the same central directory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zk::host {

inline constexpr const char* kStampName = ".zk-stamp";

struct ArchiveIdentity {
  uint64_t size = 0;
  std::string sha256;  // hex, of the whole file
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

// Reads the archive's size and hashes it; nullopt when the file cannot be
// read or has no zip end record.
std::optional<ArchiveIdentity> IdentifyArchive(const std::string& archive_path);

// Writes `folder`/.zk-stamp (temporary name, then rename). False on failure.
bool WriteStamp(const std::string& folder, const ArchiveIdentity& identity,
                const std::vector<StampedFile>& files);

// The files of the stamp in `folder` when it names `identity` and every
// listed file is there as a regular file of its size; nullopt otherwise.
std::optional<std::vector<StampedFile>> MatchingStamp(const std::string& folder,
                                                      const ArchiveIdentity& identity);

}  // namespace zk::host
