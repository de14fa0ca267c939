// Unpacks the password-protected resource archive (AES or traditional zip
// encryption) into a folder. Entries whose names would leave the folder, and
// symlink entries, make the whole archive refused before anything is written.
#pragma once

#include <string>

namespace zk::host {

// True when every entry was written. Failures log one line naming the archive
// (never the password). Files are written under a temporary name and renamed.
bool UnpackArchive(const std::string& archive_path, const std::string& password,
                   const std::string& destination);

}  // namespace zk::host
