// Where the make-up portrait's face sits in the base doll's pixel space (y up)
// and how large the hit regions are, so rubbing covers eyelids, cheeks and lips.
#pragma once

#include "Classes/AssetCatalogue.h"
#include "tools/assetgen/face.h"

namespace assetgen {

inline constexpr FaceGeom kPortraitHead = {414, 600, 2.6};
inline constexpr double kPortraitShoulderY = 330;
inline constexpr catalogue::Point kEyelidRegionSize = {250, 90};
inline constexpr catalogue::Point kCheekRegionSize = {320, 110};
inline constexpr catalogue::Point kLipRegionSize = {160, 70};

}  // namespace assetgen
