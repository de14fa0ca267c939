// Copies the captured picture into a folder under a new name, never
// overwriting a file that is already there.
#pragma once

#include <string>

namespace zk::host {

// Copies `source` into `folder` (created if needed) as "<stem>-<date>-<time>.jpg",
// adding "-2", "-3", ... while the name is taken. The new path, or "" (logged).
std::string ExportPicture(const std::string& source, const std::string& folder,
                          const std::string& stem);

}  // namespace zk::host
