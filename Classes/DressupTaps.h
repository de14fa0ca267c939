// How the dress-up activity reads a thumbnail's tag: the accepted tag ranges
// (wider than the item ranges), tested in order, and the category page that
// must be in front for the tap to count.
#pragma once

#include <optional>

#include "Classes/DressupCatalogue.h"

namespace dressup_taps {

struct TapRow {
  catalogue::DressupCategory category;
  int first_tag;
  int last_tag;
  int base;
  int page;  // 0: any page
};

inline constexpr TapRow kTapRows[] = {
    {catalogue::DressupCategory::kDress, 101, 150, 100, 0},
    {catalogue::DressupCategory::kTop, 401, 425, 400, 0},
    {catalogue::DressupCategory::kBottom, 2001, 2025, 2000, 1},
    {catalogue::DressupCategory::kSandal, 201, 240, 200, 1},
    {catalogue::DressupCategory::kBangles, 300, 330, 300, 2},
    {catalogue::DressupCategory::kHairstyle, 501, 549, 500, 1},
    {catalogue::DressupCategory::kCrown, 600, 635, 600, 1},
    {catalogue::DressupCategory::kEarrings, 700, 730, 700, 2},
    {catalogue::DressupCategory::kHandOn, 800, 825, 800, 2},
    {catalogue::DressupCategory::kNecklace, 900, 930, 900, 2},
    {catalogue::DressupCategory::kBackground, 1001, 1020, 1000, 2},
    {catalogue::DressupCategory::kWaistband, 1200, 1230, 1200, 2},
};

// The first row whose range holds `tag`; nothing when none does.
constexpr std::optional<TapRow> FindTapRow(int tag) {
  for (const TapRow& row : kTapRows) {
    if (tag >= row.first_tag && tag <= row.last_tag) return row;
  }
  return std::nullopt;
}

}  // namespace dressup_taps
