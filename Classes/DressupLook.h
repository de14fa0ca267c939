// The look-state globals behind the names the dress-up catalogue stores as text.
#pragma once

#include <cstdint>
#include <string_view>

#include "Classes/DressupCatalogue.h"

namespace dressup_look {

// nullptr for a name that is not an item-number or a hue-percent global.
int32_t* ItemNumber(std::string_view global_name);
float* HuePercent(std::string_view global_name);

// The item number and hue percent of a category; nullptr out of range.
int32_t* ItemNumber(catalogue::DressupCategory category);
float* HuePercent(catalogue::DressupCategory category);

}  // namespace dressup_look
