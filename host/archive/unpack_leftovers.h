// What a killed unpack leaves behind: ".zk-part-<pid>-<n>-<name>" temporaries
// of entries being written, and the unfinished fresh folder (or the old one
// being thrown away) beside the destination. Removed at the next unpack;
// only names of exactly these patterns, and never those of a process that is
// still running.
#pragma once

#include <cstddef>
#include <string>

namespace zk::host {

// ".zk-part-<pid>-<n>-<name>" for a file of `final_path`'s folder.
// The most bytes PartName adds to a file's name (pid and counter at most ten
// digits each).
inline constexpr size_t kPartNameExtra = 9 + 10 + 1 + 10 + 1;
std::string PartName(const std::string& final_path, unsigned counter);

// "<parent>/.<name>.zk-fresh-<pid>-<n>" and "...zk-old-..." for a destination.
std::string SiblingFolder(const std::string& destination, const char* kind, unsigned counter);

// Removes ".zk-part-" temporaries of writers that are gone from `folder`
// alone (not its subfolders).
void RemovePartLeftovers(const std::string& folder);

// Removes the leftovers of killed unpacks into `destination`: temporaries in
// its tree and fresh or old sibling folders. Symbolic links are not followed.
void RemoveUnpackLeftovers(const std::string& destination);

}  // namespace zk::host
