// How the dress-up activity reads a thumbnail's tag: the accepted tag ranges
// (wider than the item ranges), tested in order, and the category page that
// must be in front for the tap to count.
#pragma once

#include <optional>

#include "DressupCatalogue.h"

namespace dressup_taps {

struct TapRow {
  catalogue::DressupCategory category;
  int first_tag;
  int last_tag;
  int base;
  int page;  // 0: any page
};

inline constexpr TapRow kTapRows[] = {
    {.category = catalogue::DressupCategory::kDress,
     .first_tag = 101,
     .last_tag = 150,
     .base = 100,
     .page = 0},
    {.category = catalogue::DressupCategory::kTop,
     .first_tag = 401,
     .last_tag = 425,
     .base = 400,
     .page = 0},
    {.category = catalogue::DressupCategory::kBottom,
     .first_tag = 2001,
     .last_tag = 2025,
     .base = 2000,
     .page = 1},
    {.category = catalogue::DressupCategory::kSandal,
     .first_tag = 201,
     .last_tag = 240,
     .base = 200,
     .page = 1},
    {.category = catalogue::DressupCategory::kBangles,
     .first_tag = 300,
     .last_tag = 330,
     .base = 300,
     .page = 2},
    {.category = catalogue::DressupCategory::kHairstyle,
     .first_tag = 501,
     .last_tag = 549,
     .base = 500,
     .page = 1},
    {.category = catalogue::DressupCategory::kCrown,
     .first_tag = 600,
     .last_tag = 635,
     .base = 600,
     .page = 1},
    {.category = catalogue::DressupCategory::kEarrings,
     .first_tag = 700,
     .last_tag = 730,
     .base = 700,
     .page = 2},
    {.category = catalogue::DressupCategory::kHandOn,
     .first_tag = 800,
     .last_tag = 825,
     .base = 800,
     .page = 2},
    {.category = catalogue::DressupCategory::kNecklace,
     .first_tag = 900,
     .last_tag = 930,
     .base = 900,
     .page = 2},
    {.category = catalogue::DressupCategory::kBackground,
     .first_tag = 1001,
     .last_tag = 1020,
     .base = 1000,
     .page = 2},
    {.category = catalogue::DressupCategory::kWaistband,
     .first_tag = 1200,
     .last_tag = 1230,
     .base = 1200,
     .page = 2},
};

// The first row whose range holds `tag`; nothing when none does.
constexpr std::optional<TapRow> FindTapRow(int tag) {
  for (const TapRow& row : kTapRows) {
    if (tag >= row.first_tag && tag <= row.last_tag) return row;
  }
  return std::nullopt;
}

}  // namespace dressup_taps
