// Reads skeleton data from the skeleton JSON export format (3.x and 4.x layouts)
// and binds its region attachments to an atlas.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "skeleton/atlas.h"
#include "skeleton/skeleton_data.h"

namespace zk::skel {

// Parses `text`; every length and position is multiplied by `scale`. Features
// this runtime does not draw (meshes, paths, constraints, events, deform) are
// skipped with one warning per load. On malformed input logs one line naming
// `file_name` and returns nullptr.
std::shared_ptr<SkeletonData> ReadSkeletonJson(std::string_view text, const std::string& file_name,
                                               float scale = 1);

// Resolves every region attachment against `atlas` and records its pages,
// prefixing page image names with `image_dir` ("" or ending in '/'). An
// attachment whose region is missing logs one line naming `file_name`; the
// result is then false.
bool BindAtlas(SkeletonData& data, const Atlas& atlas, const std::string& image_dir,
               const std::string& file_name);

}  // namespace zk::skel
