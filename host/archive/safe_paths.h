// Path checks for writing archive entries and exported pictures: nothing may
// land outside the chosen folder.
#pragma once

#include <string>

namespace zk::host {

// An archive entry name that stays inside the destination: relative, with
// '/' separators only, no "." or ".." part, no NUL, no drive letter.
bool IsSafeEntryName(const std::string& name);

// Creates `dir` and every missing parent. Refuses (false) when a part exists
// and is not a real directory (a file or a symlink).
bool MakeDirectories(const std::string& dir);

// Creates `root`/`relative_dir` part by part; no part may be a symlink or a file.
bool MakeDirectoriesUnder(const std::string& root, const std::string& relative_dir);

}  // namespace zk::host
