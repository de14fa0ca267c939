// Unpacks the password-protected resource archive (AES or traditional zip
// encryption) into a folder of its own. Entries whose names would leave the
// folder, symlink entries, duplicate file names, names used both as a file
// and as a folder, and archives over the size limits make the whole archive
// refused before anything is written.
#pragma once

#include <string>

#include "host/archive/unpack_limits.h"

namespace zk::host {

// Upper bound of parallel extraction: past it the disk, not the key
// derivation and inflating, limits the speed.
inline constexpr unsigned kMaxUnpackWorkers = 8;

// True when `destination` holds every entry of the archive. Failures log one
// line naming the archive (never the password).
//
// `destination` belongs to the archive: the entries are extracted into a
// fresh folder beside it, which then replaces it as a whole, so no file of an
// older archive stays; the last file written is a stamp naming the archive.
// When the stamp already names this archive (same size, time and central
// directory) and every file it lists is there, nothing is extracted; the
// password is still checked on one entry. Leftovers of a killed unpack into
// the same destination are removed first.
//
// Entries are extracted by up to `max_workers` threads, each with its own
// handle on the archive; 0 means DefaultUnpackWorkers(). Either way at most
// kMaxUnpackWorkers.
// One worker per core the process may run on (its affinity mask: a phone's
// background cpuset or a process pinned to two cores gets what it can really
// use), at most kMaxUnpackWorkers.
unsigned DefaultUnpackWorkers();

bool UnpackArchive(const std::string& archive_path, const std::string& password,
                   const std::string& destination, unsigned max_workers = 0,
                   const UnpackLimits& limits = UnpackLimits{});

}  // namespace zk::host
