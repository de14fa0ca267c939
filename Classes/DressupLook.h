// The look-state values behind a dress-up category, as its catalogue row names them.
#pragma once

#include <cstdint>

#include "DressupCatalogue.h"

namespace dressup_look {

// The item number and hue percent of a category; nullptr out of range.
int32_t* ItemNumber(catalogue::DressupCategory category);
float* HuePercent(catalogue::DressupCategory category);

}  // namespace dressup_look
