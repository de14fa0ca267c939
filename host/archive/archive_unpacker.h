// Unpacks the password-protected resource archive (AES or traditional zip
// encryption) into a folder. Entries whose names would leave the folder,
// symlink entries, duplicate file names and names used both as a file and as
// a folder make the whole archive refused before anything is written.
#pragma once

#include <string>

namespace zk::host {

// Upper bound of parallel extraction: past it the disk, not the key
// derivation and inflating, limits the speed.
inline constexpr unsigned kMaxUnpackWorkers = 8;

// True when every entry was written. Failures log one line naming the archive
// (never the password). Files are written under a temporary name and renamed.
// Entries are extracted by up to `max_workers` threads, each with its own
// handle on the archive; 0 means one per hardware thread. Either way at most
// kMaxUnpackWorkers.
bool UnpackArchive(const std::string& archive_path, const std::string& password,
                   const std::string& destination, unsigned max_workers = 0);

}  // namespace zk::host
