// The dress-up catalogue: categories with their panel constants, the doll's
// layers with their bones and offsets, hue groups and the hair-back set.
// Look-state values are named by their entry in the look list: the game reaches
// the globals through it, the asset generator (which has none) only needs the
// file patterns.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

#include "Classes/AssetCatalogue.h"
#include "Classes/LookStateList.h"

namespace catalogue {

// Codes kept in `activeCategory`; the order is the program's, not the buttons'.
enum class DressupCategory : int32_t {
  kNone = 0,
  kDress = 1,
  kSandal = 2,
  kBangles = 3,
  kTop = 4,
  kHairstyle = 5,
  kCrown = 6,
  kEarrings = 7,
  kHandOn = 8,
  kNecklace = 9,
  kBackground = 10,
  kBottom = 11,
  kWaistband = 12,
};

// How a chosen item is fitted onto the doll (DressupView::ApplyItem).
enum class DressupFit : int32_t {
  kOutfit,      // a dress, top or bottom: the outfit's fitting rule (DressupOutfit.h)
  kAccessory,   // its one doll layer; item 0 takes it off
  kHairstyle,   // the front hair, and the back hair for the styles that have one
  kBackground,  // the activity's background picture
};

// Everything the dress-up activity needs of one category. The doll layers it
// wears are the rows of kDollLayers that show it, and they take their item
// range from here: a new item is one more `last_item`.
struct DressupCategoryInfo {
  DressupCategory code;
  std::string_view name;
  LookVar item;     // look-state item number
  LookVar percent;  // look-state hue percent
  std::string_view button_image;
  int page;        // 1 or 2
  float button_x;  // design units; every button stands at kCategoryButtonY
  std::string_view thumbnail_pattern;
  int first_item;  // 0 where item 0 takes the accessory off
  int last_item;
  int tag_base;               // tag = base + item number
  int first_thumb_divisor;    // first thumbnail at H / divisor
  float step;                 // times sy between neighbouring thumbnails
  float inner_height_factor;  // times the 130·sy cell; must reach just past the last thumbnail
  // A thumbnail's tap counts for the category for tags in this range (wider
  // than the items) while category page `tap_page` is in front (0: any page).
  int tap_first_tag;
  int tap_last_tag;
  int tap_page;
  // Design units: where the trail flies and where the fitting sparkles.
  Point flight_target;
  std::string_view sparkle;  // particle file of the sparkle
  Point sparkle_at;
  std::optional<Point> second_sparkle_at = std::nullopt;  // the second earring
  DressupFit fit;
};

inline constexpr float kCategoryButtonY = 158;
inline constexpr float kThumbnailCellHeight = 130;
inline constexpr float kThumbnailCellWidth = 176;
inline constexpr float kThumbnailViewHeightFactor = 3.7f;

// Indexed by code − 1.
inline constexpr DressupCategoryInfo kDressupCategories[] = {
    {.code = DressupCategory::kDress,
     .name = "dress",
     .item = LookVar::DressNo,
     .percent = LookVar::DressPercent,
     .button_image = "btn_dressup_dress_normal.png",
     .page = 1,
     .button_x = 135,
     .thumbnail_pattern = "thumb_dress_ (%d).png",
     .first_item = 1,
     .last_item = 30,
     .tag_base = 100,
     .first_thumb_divisor = 5,
     .step = 150,
     .inner_height_factor = 34.8f,
     .tap_first_tag = 101,
     .tap_last_tag = 150,
     .tap_page = 0,
     .flight_target = {384, 512},
     .sparkle = kParticleSparkleDress,
     .sparkle_at = {340, 530.5f},
     .fit = DressupFit::kOutfit},
    {.code = DressupCategory::kSandal,
     .name = "sandal",
     .item = LookVar::SandalNo,
     .percent = LookVar::SandalPercent,
     .button_image = "btn_dressup_sandal_normal.png",
     .page = 1,
     .button_x = 550,
     .thumbnail_pattern = "thumb_sandal_ (%d).png",
     .first_item = 1,
     .last_item = 5,
     .tag_base = 200,
     .first_thumb_divisor = 7,
     .step = 110,
     .inner_height_factor = 4.2f,
     .tap_first_tag = 201,
     .tap_last_tag = 240,
     .tap_page = 1,
     .flight_target = {375, 197.5f},
     .sparkle = kParticleSparkle,
     .sparkle_at = {375, 197.5f},
     .fit = DressupFit::kAccessory},
    {.code = DressupCategory::kBangles,
     .name = "bangles",
     .item = LookVar::BraceletNo,
     .percent = LookVar::BraceletPercent,
     .button_image = "btn_dressup_bangle_normal.png",
     .page = 2,
     .button_x = 550,
     .thumbnail_pattern = "thumb_bangles_ (%d).png",
     .first_item = 0,
     .last_item = 15,
     .tag_base = 300,
     .first_thumb_divisor = 7,
     .step = 110,
     .inner_height_factor = 13.6f,
     .tap_first_tag = 300,
     .tap_last_tag = 330,
     .tap_page = 2,
     .flight_target = {226, 595},
     .sparkle = kParticleSparkle,
     .sparkle_at = {541, 714},
     .fit = DressupFit::kAccessory},
    {.code = DressupCategory::kTop,
     .name = "top",
     .item = LookVar::TopNo,
     .percent = LookVar::TopPercent,
     .button_image = "btn_dressup_top_normal.png",
     .page = 1,
     .button_x = 237,
     .thumbnail_pattern = "thumb_top_%d.png",
     .first_item = 1,
     .last_item = 20,
     .tag_base = 400,
     .first_thumb_divisor = 5,
     .step = 150,
     .inner_height_factor = 23,
     .tap_first_tag = 401,
     .tap_last_tag = 425,
     .tap_page = 0,
     .flight_target = {384, 512},
     .sparkle = kParticleSparkleDress,
     .sparkle_at = {408.5f, 866.5f},
     .fit = DressupFit::kOutfit},
    {.code = DressupCategory::kHairstyle,
     .name = "hairstyle",
     .item = LookVar::HairNo,
     .percent = LookVar::Hairpercent,
     .button_image = "btn_dressup_hairstyle_normal.png",
     .page = 1,
     .button_x = 642,
     .thumbnail_pattern = "thumb_hair_ (%d).png",
     .first_item = 1,
     .last_item = 24,
     .tag_base = 500,
     .first_thumb_divisor = 7,
     .step = 150,
     .inner_height_factor = 27.4f,
     .tap_first_tag = 501,
     .tap_last_tag = 549,
     .tap_page = 1,
     .flight_target = {391, 839},
     .sparkle = kParticleSparkle,
     .sparkle_at = {391, 839},
     .fit = DressupFit::kHairstyle},
    {.code = DressupCategory::kCrown,
     .name = "crown",
     .item = LookVar::CrownNo,
     .percent = LookVar::CrownPercent,
     .button_image = "btn_dressup_crown_normal.png",
     .page = 1,
     .button_x = 448,
     .thumbnail_pattern = "thumb_crown_ (%d).png",
     .first_item = 0,
     .last_item = 15,
     .tag_base = 600,
     .first_thumb_divisor = 7,
     .step = 110,
     .inner_height_factor = 13.7f,
     .tap_first_tag = 600,
     .tap_last_tag = 635,
     .tap_page = 1,
     .flight_target = {401, 850},
     .sparkle = kParticleSparkle,
     .sparkle_at = {403, 847},
     .fit = DressupFit::kAccessory},
    {.code = DressupCategory::kEarrings,
     .name = "earrings",
     .item = LookVar::EarringNo,
     .percent = LookVar::EarringPercent,
     .button_image = "btn_dressup_earrings_normal.png",
     .page = 2,
     .button_x = 135,
     .thumbnail_pattern = "thumb_earrings_ (%d).png",
     .first_item = 0,
     .last_item = 15,
     .tag_base = 700,
     .first_thumb_divisor = 7,
     .step = 110,
     .inner_height_factor = 13.6f,
     .tap_first_tag = 700,
     .tap_last_tag = 730,
     .tap_page = 2,
     .flight_target = {360, 792},
     .sparkle = kParticleSparkle,
     .sparkle_at = {355.5f, 785.5f},
     .second_sparkle_at = Point{449, 785.5f},
     .fit = DressupFit::kAccessory},
    {.code = DressupCategory::kHandOn,
     .name = "hand-on",
     .item = LookVar::HandsonNo,
     .percent = LookVar::HandonPercent,
     .button_image = "btn_dressup_hand_on.png",
     .page = 2,
     .button_x = 237,
     .thumbnail_pattern = "thumb_hand_on_ (%d).png",
     .first_item = 0,
     .last_item = 18,
     .tag_base = 800,
     .first_thumb_divisor = 7,
     .step = 110,
     .inner_height_factor = 16.3f,
     .tap_first_tag = 800,
     .tap_last_tag = 825,
     .tap_page = 2,
     .flight_target = {541, 761},
     .sparkle = kParticleSparkle,
     .sparkle_at = {386, 555},
     .fit = DressupFit::kAccessory},
    {.code = DressupCategory::kNecklace,
     .name = "necklace",
     .item = LookVar::NeckLaceNo,
     .percent = LookVar::NecklacePercent,
     .button_image = "btn_dressup_necklace_normal.png",
     .page = 2,
     .button_x = 340,
     .thumbnail_pattern = "thumb_necklace_ (%d).png",
     .first_item = 0,
     .last_item = 15,
     .tag_base = 900,
     .first_thumb_divisor = 7,
     .step = 110,
     .inner_height_factor = 13.6f,
     .tap_first_tag = 900,
     .tap_last_tag = 930,
     .tap_page = 2,
     .flight_target = {383, 701},
     .sparkle = kParticleSparkle,
     .sparkle_at = {401.5f, 711},
     .fit = DressupFit::kAccessory},
    {.code = DressupCategory::kBackground,
     .name = "background",
     .item = LookVar::BgNo,
     .percent = LookVar::BgPercent,
     .button_image = "btn_dressup_background_normal.png",
     .page = 2,
     .button_x = 642,
     .thumbnail_pattern = "thumb_bg_ (%d).png",
     .first_item = 1,
     .last_item = 15,
     .tag_base = 1000,
     .first_thumb_divisor = 7,
     .step = 110,
     .inner_height_factor = 12.9f,
     .tap_first_tag = 1001,
     .tap_last_tag = 1020,
     .tap_page = 2,
     .flight_target = {397, 579.5f},
     .sparkle = kParticleSparkleBackground,
     .sparkle_at = {397, 579.5f},
     .fit = DressupFit::kBackground},
    {.code = DressupCategory::kBottom,
     .name = "bottom",
     .item = LookVar::BottomNo,
     .percent = LookVar::BottomPercent,
     .button_image = "btn_dressup_bottom_normal.png",
     .page = 1,
     .button_x = 340,
     .thumbnail_pattern = "Thumb_bottom_%d.png",
     .first_item = 1,
     .last_item = 20,
     .tag_base = 2000,
     .first_thumb_divisor = 5,
     .step = 150,
     .inner_height_factor = 23,
     .tap_first_tag = 2001,
     .tap_last_tag = 2025,
     .tap_page = 1,
     .flight_target = {384, 512},
     .sparkle = kParticleSparkleDress,
     .sparkle_at = {384, 400},
     .fit = DressupFit::kOutfit},
    {.code = DressupCategory::kWaistband,
     .name = "waistband",
     .item = LookVar::WaistbandNo,
     .percent = LookVar::WaistbandPercent,
     .button_image = "btn_dressup_wrist_band_normal.png",
     .page = 2,
     .button_x = 448,
     .thumbnail_pattern = "thumb_waistband_ (%d).png",
     .first_item = 0,
     .last_item = 15,
     .tag_base = 1200,
     .first_thumb_divisor = 7,
     .step = 110,
     .inner_height_factor = 13.6f,
     .tap_first_tag = 1200,
     .tap_last_tag = 1230,
     .tap_page = 2,
     .flight_target = {416, 490},
     .sparkle = kParticleSparkle,
     .sparkle_at = {383, 519},
     .fit = DressupFit::kAccessory},
};

static_assert(std::size(kDressupCategories) == static_cast<size_t>(DressupCategory::kWaistband),
              "one row per category code");
static_assert(RowsCarryTheirIndex(kDressupCategories, &DressupCategoryInfo::code, 1),
              "row i carries code i + 1");

constexpr bool DressupCategoriesNameTheirLook() {
  for (const DressupCategoryInfo& c : kDressupCategories) {
    if (LookGroupOf(c.item) != LookGroup::kItem || LookGroupOf(c.percent) != LookGroup::kHue) {
      return false;
    }
  }
  return true;
}
static_assert(DressupCategoriesNameTheirLook(), "a category names an item number and a hue");

// The thumbnail list of a category scrolls over an inner height that the
// row's hand-tuned factor sets; it must reach past the last thumbnail's
// centre by less than one step, so a new item asks for a new factor.
constexpr bool ThumbnailListsFitTheirItems() {
  const float view_height = kThumbnailCellHeight * kThumbnailViewHeightFactor;
  for (const DressupCategoryInfo& c : kDressupCategories) {
    const float last_centre = view_height / static_cast<float>(c.first_thumb_divisor) +
                              static_cast<float>(c.last_item - c.first_item) * c.step;
    const float inner_height = kThumbnailCellHeight * c.inner_height_factor;
    if (inner_height <= last_centre || inner_height > last_centre + c.step) return false;
  }
  return true;
}
static_assert(ThumbnailListsFitTheirItems(),
              "inner_height_factor must reach just past the last thumbnail (less than one step)");

// Tap ranges start at or below the first item's tag and hold the last one.
constexpr bool TapRangesHoldTheItems() {
  for (const DressupCategoryInfo& c : kDressupCategories) {
    if (c.tap_first_tag > c.tag_base + c.first_item || c.tap_last_tag < c.tag_base + c.last_item) {
      return false;
    }
  }
  return true;
}
static_assert(TapRangesHoldTheItems(), "a category's tap range holds all its items");

// The category whose tap range holds `tag`; nothing when none does.
constexpr const DressupCategoryInfo* FindTapCategory(int tag) {
  for (const DressupCategoryInfo& c : kDressupCategories) {
    if (tag >= c.tap_first_tag && tag <= c.tap_last_tag) return &c;
  }
  return nullptr;
}

// The order in which buttons and thumbnails are created.
inline constexpr DressupCategory kDressupCreationOrder[] = {
    DressupCategory::kDress,    DressupCategory::kTop,        DressupCategory::kBottom,
    DressupCategory::kSandal,   DressupCategory::kBangles,    DressupCategory::kHairstyle,
    DressupCategory::kCrown,    DressupCategory::kEarrings,   DressupCategory::kHandOn,
    DressupCategory::kNecklace, DressupCategory::kBackground, DressupCategory::kWaistband,
};

// Whether a code names a row (kNone and codes out of range do not). The
// compile-time checks use it and the row by reference: GCC's null-pointer
// sanitizer does not let a constant expression compare a row's address.
constexpr bool IsDressupCategory(DressupCategory code) {
  const auto index = static_cast<int32_t>(code) - 1;
  return index >= 0 && index < static_cast<int32_t>(std::size(kDressupCategories));
}
constexpr const DressupCategoryInfo& DressupCategoryRow(DressupCategory code) {
  return kDressupCategories[static_cast<int32_t>(code) - 1];
}

// Nothing for kNone or a code out of range.
constexpr const DressupCategoryInfo* FindDressupCategory(DressupCategory code) {
  const auto index = static_cast<int32_t>(code) - 1;
  if (index < 0 || index >= static_cast<int32_t>(std::size(kDressupCategories))) return nullptr;
  return &kDressupCategories[index];
}

// Decodes a thumbnail tag; false when no category owns it.
constexpr bool DecodeDressupTag(int tag, DressupCategory* category, int* item) {
  for (const auto& info : kDressupCategories) {
    const int n = tag - info.tag_base;
    if (n >= info.first_item && n <= info.last_item) {
      *category = info.code;
      *item = n;
      return true;
    }
  }
  return false;
}

// Hue groups: one manager each when the scene is built.
enum class DressupHueGroup : int32_t {
  kNone,
  kDressBack,
  kDress,
  kTopBack,
  kTop,
  kSandal,
  kBottom,
  kBangles,
  kEyeShadow,
  kEyebrow,
  kEyeColour,
  kLashes,
  kLipstick,
  kCheekGlow,
  kWaistband,
  kNecklace,
  kHandOn,
  kBindi,
  kNoseRing,
  kHair,
  kHairBack,
  kEarrings,
  kCrown,
  kBackground,
};

struct DressupHueGroupInfo {
  DressupHueGroup group;
  std::optional<LookVar> percent;
};

// Indexed by the group's value; kNone has no percent.
inline constexpr DressupHueGroupInfo kDressupHueGroups[] = {
    {.group = DressupHueGroup::kNone, .percent = std::nullopt},
    {.group = DressupHueGroup::kDressBack, .percent = LookVar::DressPercent},
    {.group = DressupHueGroup::kDress, .percent = LookVar::DressPercent},
    {.group = DressupHueGroup::kTopBack, .percent = LookVar::TopPercent},
    {.group = DressupHueGroup::kTop, .percent = LookVar::TopPercent},
    {.group = DressupHueGroup::kSandal, .percent = LookVar::SandalPercent},
    {.group = DressupHueGroup::kBottom, .percent = LookVar::BottomPercent},
    {.group = DressupHueGroup::kBangles, .percent = LookVar::BraceletPercent},
    {.group = DressupHueGroup::kEyeShadow, .percent = LookVar::EyeshadowPercent},
    {.group = DressupHueGroup::kEyebrow, .percent = LookVar::EyebrowPercent},
    {.group = DressupHueGroup::kEyeColour, .percent = LookVar::LensPercent},
    {.group = DressupHueGroup::kLashes, .percent = LookVar::LashesPercent},
    {.group = DressupHueGroup::kLipstick, .percent = LookVar::LipsPercent},
    {.group = DressupHueGroup::kCheekGlow, .percent = LookVar::GlowPercent},
    {.group = DressupHueGroup::kWaistband, .percent = LookVar::WaistbandPercent},
    {.group = DressupHueGroup::kNecklace, .percent = LookVar::NecklacePercent},
    {.group = DressupHueGroup::kHandOn, .percent = LookVar::HandonPercent},
    {.group = DressupHueGroup::kBindi, .percent = LookVar::BindiPercent},
    {.group = DressupHueGroup::kNoseRing, .percent = LookVar::NoseringPercent},
    {.group = DressupHueGroup::kHair, .percent = LookVar::Hairpercent},
    {.group = DressupHueGroup::kHairBack, .percent = LookVar::Hairpercent},
    {.group = DressupHueGroup::kEarrings, .percent = LookVar::EarringPercent},
    {.group = DressupHueGroup::kCrown, .percent = LookVar::CrownPercent},
    {.group = DressupHueGroup::kBackground, .percent = LookVar::BgPercent},
};

static_assert(std::size(kDressupHueGroups) == static_cast<size_t>(DressupHueGroup::kBackground) + 1,
              "one row per hue group");
static_assert(RowsCarryTheirIndex(kDressupHueGroups, &DressupHueGroupInfo::group),
              "row i carries group i");

constexpr bool HueGroupsNameTheirHue() {
  for (const DressupHueGroupInfo& g : kDressupHueGroups) {
    if (g.percent && LookGroupOf(*g.percent) != LookGroup::kHue) return false;
  }
  return true;
}
static_assert(HueGroupsNameTheirHue(), "a hue group names a hue percent");

// How a make-up layer starts when its screen is built from the look (the
// dress-up doll's make-up layers and the make-up portrait's face layers).
enum class LayerStart : int32_t {
  kAsLook,              // the chosen item's picture; the start picture when none is chosen
  kClear,               // at opacity 0 (a natural layer, shown by the cleaner)
  kClearUnlessChosen,   // as the look, at opacity 0 while nothing is chosen
  kHiddenUnlessChosen,  // as the look, hidden while nothing is chosen
  kClearUnlessFlag,     // its fixed picture, at opacity 0 unless its glow flag is set
};

// When a make-up layer takes its hue as the screen is built.
enum class HueAtStart : int32_t {
  kNever,
  kAlways,
  kWhenColoured,  // its percent is above 0
  kWhenChosen,    // an item is chosen, whatever the percent
  kWhenChosenAndColoured,
};

// What a start rule asks of a layer whose chosen item is `chosen` (below 1:
// nothing chosen) and whose glow flag is `flag`.
struct LayerStartLook {
  bool chosen_picture;             // the chosen item's picture, else the start picture
  std::optional<uint8_t> opacity;  // set when the rule says
  bool hidden;
};

constexpr LayerStartLook StartLook(LayerStart start, int chosen, bool flag) {
  const bool has = chosen >= 1;
  const uint8_t shown = has ? 255 : 0;
  switch (start) {
    case LayerStart::kAsLook:
      return {.chosen_picture = has, .opacity = std::nullopt, .hidden = false};
    case LayerStart::kClear:
      return {.chosen_picture = false, .opacity = 0, .hidden = false};
    case LayerStart::kClearUnlessChosen:
      return {.chosen_picture = has, .opacity = shown, .hidden = false};
    case LayerStart::kHiddenUnlessChosen:
      return {.chosen_picture = has, .opacity = std::nullopt, .hidden = !has};
    case LayerStart::kClearUnlessFlag:
      return {.chosen_picture = false, .opacity = flag ? 255 : 0, .hidden = false};
  }
  return {.chosen_picture = false, .opacity = std::nullopt, .hidden = false};
}

constexpr bool TakesHueAtStart(HueAtStart rule, int chosen, float percent) {
  switch (rule) {
    case HueAtStart::kNever:
      return false;
    case HueAtStart::kAlways:
      return true;
    case HueAtStart::kWhenColoured:
      return percent > 0;
    case HueAtStart::kWhenChosen:
      return chosen >= 1;
    case HueAtStart::kWhenChosenAndColoured:
      return chosen >= 1 && percent > 0;
  }
  return false;
}

// The doll's layers, in creation order.
enum class DollLayer : int32_t {
  kDressBack,
  kDressBackGold,
  kTopBack,
  kTopBackGold,
  kSandal,
  kDress,
  kDressGold,
  kBottom,
  kBottomGold,
  kBangles,
  kTop,
  kTopGold,
  kEyeShadow,
  kEyeShadowShine,
  kEyebrow,
  kEye,
  kEyeColour,
  kLashesOpen,
  kLashesClosed,
  kLipstick,
  kCheekGlow,
  kCheekGlowShine,
  kDressFront,
  kDressFrontGold,
  kTopFront,
  kTopFrontGold,
  kWaistband,
  kNecklace,
  kHandOn,
  kBindi,
  kNoseRing,
  kHair,
  kHairBack,
  kEarrings,
  kCrown,
};

struct DollLayerInfo {
  DollLayer layer;
  std::string_view first_image;
  std::string_view worn_pattern;  // empty: the image is fixed
  std::string_view bone;
  Point offset;  // skeleton units, from the bone's position
  int z;
  // What the layer shows: a dress-up category, or kNone for the make-up layers
  // and the blinking eye (`makeup` tells them apart).
  DressupCategory shows;
  bool makeup;
  DressupHueGroup hue;
  // Look-state values that fill the worn pattern, in order (lashes take two).
  std::optional<LookVar> item;
  std::optional<LookVar> second_item;
  // Item numbers the worn pattern is drawn for (lashes: see the eyelash sets).
  // Only the make-up layers state them: a layer that shows a category takes
  // its category's items (from 1), filled in below.
  int first_item;
  int last_item;
  bool follows_bone_position;  // false: pinned at kSandalPosition, turns with the bone
  // The make-up layers only: how the look starts them, when they take their
  // group's hue, and the glow flag that shows a fixed one.
  LayerStart start = LayerStart::kAsLook;
  HueAtStart hue_at_start = HueAtStart::kNever;
  std::optional<LookVar> flag = std::nullopt;
};

// The sandal stands here in skeleton units and only turns and scales with "shoe".
inline constexpr Point kSandalPosition = {321, 142};

// The rows as written; kDollLayers below adds the worn item ranges.
inline constexpr DollLayerInfo kDollLayerRows[] = {
    {.layer = DollLayer::kDressBack,
     .first_image = "dress_1_back.png",
     .worn_pattern = "dress_%d_back.png",
     .bone = "dress",
     .offset = {22, -141},
     .z = -1,
     .shows = DressupCategory::kDress,
     .makeup = false,
     .hue = DressupHueGroup::kDressBack,
     .item = LookVar::DressNo,
     .second_item = std::nullopt,
     .follows_bone_position = true},
    {.layer = DollLayer::kDressBackGold,
     .first_image = "dress_1_back_gold.png",
     .worn_pattern = "dress_%d_back_gold.png",
     .bone = "dress",
     .offset = {22, -141},
     .z = -1,
     .shows = DressupCategory::kDress,
     .makeup = false,
     .hue = DressupHueGroup::kNone,
     .item = LookVar::DressNo,
     .second_item = std::nullopt,
     .follows_bone_position = true},
    {.layer = DollLayer::kTopBack,
     .first_image = "top_1_back.png",
     .worn_pattern = "top_%d_back.png",
     .bone = "top",
     .offset = {32, -183},
     .z = -1,
     .shows = DressupCategory::kTop,
     .makeup = false,
     .hue = DressupHueGroup::kTopBack,
     .item = LookVar::TopNo,
     .second_item = std::nullopt,
     .follows_bone_position = true},
    {.layer = DollLayer::kTopBackGold,
     .first_image = "top_1_back_gold.png",
     .worn_pattern = "top_%d_back_gold.png",
     .bone = "top",
     .offset = {32, -183},
     .z = -1,
     .shows = DressupCategory::kTop,
     .makeup = false,
     .hue = DressupHueGroup::kNone,
     .item = LookVar::TopNo,
     .second_item = std::nullopt,
     .follows_bone_position = true},
    {.layer = DollLayer::kSandal,
     .first_image = "dressup_sandal_1.png",
     .worn_pattern = "dressup_sandal_%d.png",
     .bone = "shoe",
     .offset = {8, 40},
     .z = 0,
     .shows = DressupCategory::kSandal,
     .makeup = false,
     .hue = DressupHueGroup::kSandal,
     .item = LookVar::SandalNo,
     .second_item = std::nullopt,
     .follows_bone_position = false},
    {.layer = DollLayer::kDress,
     .first_image = "dress_1.png",
     .worn_pattern = "dress_%d.png",
     .bone = "dress",
     .offset = {22, -141},
     .z = 0,
     .shows = DressupCategory::kDress,
     .makeup = false,
     .hue = DressupHueGroup::kDress,
     .item = LookVar::DressNo,
     .second_item = std::nullopt,
     .follows_bone_position = true},
    {.layer = DollLayer::kDressGold,
     .first_image = "dress_1_gold.png",
     .worn_pattern = "dress_%d_gold.png",
     .bone = "dress",
     .offset = {22, -141},
     .z = 0,
     .shows = DressupCategory::kDress,
     .makeup = false,
     .hue = DressupHueGroup::kNone,
     .item = LookVar::DressNo,
     .second_item = std::nullopt,
     .follows_bone_position = true},
    {.layer = DollLayer::kBottom,
     .first_image = "bottom_4.png",
     .worn_pattern = "bottom_%d.png",
     .bone = "bottom",
     .offset = {18, 0},
     .z = 0,
     .shows = DressupCategory::kBottom,
     .makeup = false,
     .hue = DressupHueGroup::kBottom,
     .item = LookVar::BottomNo,
     .second_item = std::nullopt,
     .follows_bone_position = true},
    {.layer = DollLayer::kBottomGold,
     .first_image = "bottom_4_gold.png",
     .worn_pattern = "bottom_%d_gold.png",
     .bone = "bottom",
     .offset = {18, 0},
     .z = 0,
     .shows = DressupCategory::kBottom,
     .makeup = false,
     .hue = DressupHueGroup::kNone,
     .item = LookVar::BottomNo,
     .second_item = std::nullopt,
     .follows_bone_position = true},
    {.layer = DollLayer::kBangles,
     .first_image = "dressup_bangles_1.png",
     .worn_pattern = "dressup_bangles_%d.png",
     .bone = "hand_on",
     .offset = {-26, 24.5f},
     .z = 2,
     .shows = DressupCategory::kBangles,
     .makeup = false,
     .hue = DressupHueGroup::kBangles,
     .item = LookVar::BraceletNo,
     .second_item = std::nullopt,
     .follows_bone_position = true},
    {.layer = DollLayer::kTop,
     .first_image = "top_4.png",
     .worn_pattern = "top_%d.png",
     .bone = "top",
     .offset = {32, -183},
     .z = 2,
     .shows = DressupCategory::kTop,
     .makeup = false,
     .hue = DressupHueGroup::kTop,
     .item = LookVar::TopNo,
     .second_item = std::nullopt,
     .follows_bone_position = true},
    {.layer = DollLayer::kTopGold,
     .first_image = "top_4_gold.png",
     .worn_pattern = "top_%d_gold.png",
     .bone = "top",
     .offset = {32, -183},
     .z = 2,
     .shows = DressupCategory::kTop,
     .makeup = false,
     .hue = DressupHueGroup::kNone,
     .item = LookVar::TopNo,
     .second_item = std::nullopt,
     .follows_bone_position = true},
    {.layer = DollLayer::kEyeShadow,
     .first_image = "dressup_eyeshadow_1.png",
     .worn_pattern = "dressup_eyeshadow_%d.png",
     .bone = "head",
     .offset = {0, -2},
     .z = 0,
     .shows = DressupCategory::kNone,
     .makeup = true,
     .hue = DressupHueGroup::kEyeShadow,
     .item = LookVar::EyeShadowNo,
     .second_item = std::nullopt,
     .first_item = 1,
     .last_item = 10,
     .follows_bone_position = true,
     .start = LayerStart::kClearUnlessChosen,
     .hue_at_start = HueAtStart::kWhenChosen},
    {.layer = DollLayer::kEyeShadowShine,
     .first_image = "dressup_eyeshadow_glow.png",
     .worn_pattern = "",
     .bone = "head",
     .offset = {0, -2},
     .z = 0,
     .shows = DressupCategory::kNone,
     .makeup = true,
     .hue = DressupHueGroup::kNone,
     .item = std::nullopt,
     .second_item = std::nullopt,
     .first_item = 0,
     .last_item = 0,
     .follows_bone_position = true,
     .start = LayerStart::kClearUnlessFlag,
     .hue_at_start = HueAtStart::kNever,
     .flag = LookVar::IsEyeGlow},
    {.layer = DollLayer::kEyebrow,
     .first_image = "dressup_eyebrow_1.png",
     .worn_pattern = "dressup_eyebrow_%d.png",
     .bone = "head",
     .offset = {0, -2},
     .z = 0,
     .shows = DressupCategory::kNone,
     .makeup = true,
     .hue = DressupHueGroup::kEyebrow,
     .item = LookVar::WhicheyeBrow,
     .second_item = std::nullopt,
     .first_item = 1,
     .last_item = 5,
     .follows_bone_position = true,
     .start = LayerStart::kAsLook,
     .hue_at_start = HueAtStart::kWhenColoured},
    {.layer = DollLayer::kEye,
     .first_image = "dressup_default_char_eye.png",
     .worn_pattern = "",
     .bone = "head",
     .offset = {0, -2},
     .z = 0,
     .shows = DressupCategory::kNone,
     .makeup = false,
     .hue = DressupHueGroup::kNone,
     .item = std::nullopt,
     .second_item = std::nullopt,
     .first_item = 0,
     .last_item = 0,
     .follows_bone_position = true},
    {.layer = DollLayer::kEyeColour,
     .first_image = "dressup_eyecolor_1.png",
     .worn_pattern = "dressup_eyecolor_%d.png",
     .bone = "head",
     .offset = {0, -2},
     .z = 0,
     .shows = DressupCategory::kNone,
     .makeup = true,
     .hue = DressupHueGroup::kEyeColour,
     .item = LookVar::LensNo,
     .second_item = std::nullopt,
     .first_item = 1,
     .last_item = 5,
     .follows_bone_position = true,
     .start = LayerStart::kAsLook,
     .hue_at_start = HueAtStart::kWhenColoured},
    {.layer = DollLayer::kLashesOpen,
     .first_image = "dressup_ela_1_1_open.png",
     .worn_pattern = "dressup_ela_%d_%d_open.png",
     .bone = "head",
     .offset = {0, -2},
     .z = 0,
     .shows = DressupCategory::kNone,
     .makeup = true,
     .hue = DressupHueGroup::kLashes,
     .item = LookVar::WhichEyelash,
     .second_item = LookVar::EyelashNo,
     .first_item = 1,
     .last_item = 10,
     .follows_bone_position = true,
     .start = LayerStart::kAsLook,
     .hue_at_start = HueAtStart::kAlways},
    {.layer = DollLayer::kLashesClosed,
     .first_image = "dressup_ela_1_1_close.png",
     .worn_pattern = "dressup_ela_%d_%d_close.png",
     .bone = "head",
     .offset = {0, -2},
     .z = 0,
     .shows = DressupCategory::kNone,
     .makeup = true,
     .hue = DressupHueGroup::kLashes,
     .item = LookVar::WhichEyelash,
     .second_item = LookVar::EyelashNo,
     .first_item = 1,
     .last_item = 10,
     .follows_bone_position = true,
     .start = LayerStart::kAsLook,
     .hue_at_start = HueAtStart::kAlways},
    {.layer = DollLayer::kLipstick,
     .first_image = "dressup_lipstick_1.png",
     .worn_pattern = "dressup_lipstick_%d.png",
     .bone = "head",
     .offset = {0, -2},
     .z = 0,
     .shows = DressupCategory::kNone,
     .makeup = true,
     .hue = DressupHueGroup::kLipstick,
     .item = LookVar::LipsNo,
     .second_item = std::nullopt,
     .first_item = 1,
     .last_item = 20,
     .follows_bone_position = true,
     .start = LayerStart::kAsLook,
     .hue_at_start = HueAtStart::kWhenChosenAndColoured},
    {.layer = DollLayer::kCheekGlow,
     .first_image = "dressup_cheekglow_1.png",
     .worn_pattern = "dressup_cheekglow_%d.png",
     .bone = "head",
     .offset = {0, -2},
     .z = 0,
     .shows = DressupCategory::kNone,
     .makeup = true,
     .hue = DressupHueGroup::kCheekGlow,
     .item = LookVar::GlowNo,
     .second_item = std::nullopt,
     .first_item = 1,
     .last_item = 10,
     .follows_bone_position = true,
     .start = LayerStart::kClearUnlessChosen,
     .hue_at_start = HueAtStart::kWhenChosenAndColoured},
    {.layer = DollLayer::kCheekGlowShine,
     .first_image = "dressup_cheekglow_glow.png",
     .worn_pattern = "",
     .bone = "head",
     .offset = {0, -2},
     .z = 0,
     .shows = DressupCategory::kNone,
     .makeup = true,
     .hue = DressupHueGroup::kNone,
     .item = std::nullopt,
     .second_item = std::nullopt,
     .first_item = 0,
     .last_item = 0,
     .follows_bone_position = true,
     .start = LayerStart::kClearUnlessFlag,
     .hue_at_start = HueAtStart::kNever,
     .flag = LookVar::IsCheekGlowApply},
    {.layer = DollLayer::kDressFront,
     .first_image = "dress_1_front.png",
     .worn_pattern = "dress_%d_front.png",
     .bone = "dress",
     .offset = {22, -141},
     .z = 2,
     .shows = DressupCategory::kDress,
     .makeup = false,
     .hue = DressupHueGroup::kDress,
     .item = LookVar::DressNo,
     .second_item = std::nullopt,
     .follows_bone_position = true},
    {.layer = DollLayer::kDressFrontGold,
     .first_image = "dress_7_front_gold.png",
     .worn_pattern = "dress_%d_front_gold.png",
     .bone = "dress",
     .offset = {22, -141},
     .z = 2,
     .shows = DressupCategory::kDress,
     .makeup = false,
     .hue = DressupHueGroup::kNone,
     .item = LookVar::DressNo,
     .second_item = std::nullopt,
     .follows_bone_position = true},
    {.layer = DollLayer::kTopFront,
     .first_image = "top_4_front.png",
     .worn_pattern = "top_%d_front.png",
     .bone = "top",
     .offset = {32, -183},
     .z = 2,
     .shows = DressupCategory::kTop,
     .makeup = false,
     .hue = DressupHueGroup::kTop,
     .item = LookVar::TopNo,
     .second_item = std::nullopt,
     .follows_bone_position = true},
    {.layer = DollLayer::kTopFrontGold,
     .first_image = "top_4_front_gold.png",
     .worn_pattern = "top_%d_front_gold.png",
     .bone = "top",
     .offset = {32, -183},
     .z = 2,
     .shows = DressupCategory::kTop,
     .makeup = false,
     .hue = DressupHueGroup::kNone,
     .item = LookVar::TopNo,
     .second_item = std::nullopt,
     .follows_bone_position = true},
    {.layer = DollLayer::kWaistband,
     .first_image = "dressup_waistband_1.png",
     .worn_pattern = "dressup_waistband_%d.png",
     .bone = "waistband",
     .offset = {-3, -20},
     .z = 2,
     .shows = DressupCategory::kWaistband,
     .makeup = false,
     .hue = DressupHueGroup::kWaistband,
     .item = LookVar::WaistbandNo,
     .second_item = std::nullopt,
     .follows_bone_position = true},
    {.layer = DollLayer::kNecklace,
     .first_image = "dressup_necklace_1.png",
     .worn_pattern = "dressup_necklace_%d.png",
     .bone = "neckless",
     .offset = {5, -34},
     .z = 2,
     .shows = DressupCategory::kNecklace,
     .makeup = false,
     .hue = DressupHueGroup::kNecklace,
     .item = LookVar::NeckLaceNo,
     .second_item = std::nullopt,
     .follows_bone_position = true},
    {.layer = DollLayer::kHandOn,
     .first_image = "hand_on_11.png",
     .worn_pattern = "hand_on_%d.png",
     .bone = "hand_on",
     .offset = {-38, 6},
     .z = 2,
     .shows = DressupCategory::kHandOn,
     .makeup = false,
     .hue = DressupHueGroup::kHandOn,
     .item = LookVar::HandsonNo,
     .second_item = std::nullopt,
     .follows_bone_position = true},
    {.layer = DollLayer::kBindi,
     .first_image = "dressup_bindi_1.png",
     .worn_pattern = "dressup_bindi_%d.png",
     .bone = "head",
     .offset = {0, -2},
     .z = 0,
     .shows = DressupCategory::kNone,
     .makeup = true,
     .hue = DressupHueGroup::kBindi,
     .item = LookVar::BindiNo,
     .second_item = std::nullopt,
     .first_item = 1,
     .last_item = 10,
     .follows_bone_position = true,
     .start = LayerStart::kHiddenUnlessChosen,
     .hue_at_start = HueAtStart::kWhenColoured},
    {.layer = DollLayer::kNoseRing,
     .first_image = "dressup_nose_ring_1.png",
     .worn_pattern = "dressup_nose_ring_%d.png",
     .bone = "head",
     .offset = {18, -15},
     .z = 0,
     .shows = DressupCategory::kNone,
     .makeup = true,
     .hue = DressupHueGroup::kNoseRing,
     .item = LookVar::NoseRingNo,
     .second_item = std::nullopt,
     .first_item = 1,
     .last_item = 15,
     .follows_bone_position = true,
     .start = LayerStart::kHiddenUnlessChosen,
     .hue_at_start = HueAtStart::kWhenColoured},
    {.layer = DollLayer::kHair,
     .first_image = "dressup_hair_1.png",
     .worn_pattern = "dressup_hair_%d.png",
     .bone = "head",
     .offset = {-3, -115},
     .z = 2,
     .shows = DressupCategory::kHairstyle,
     .makeup = false,
     .hue = DressupHueGroup::kHair,
     .item = LookVar::HairNo,
     .second_item = std::nullopt,
     .follows_bone_position = true},
    {.layer = DollLayer::kHairBack,
     .first_image = "dressup_hair_2_back.png",
     .worn_pattern = "dressup_hair_%d_back.png",
     .bone = "head",
     .offset = {-3, -115},
     .z = -1,
     .shows = DressupCategory::kHairstyle,
     .makeup = false,
     .hue = DressupHueGroup::kHairBack,
     .item = LookVar::HairNo,
     .second_item = std::nullopt,
     .follows_bone_position = true},
    {.layer = DollLayer::kEarrings,
     .first_image = "dressup_earrings_1.png",
     .worn_pattern = "dressup_earrings_%d.png",
     .bone = "head",
     .offset = {-5, -17},
     .z = 2,
     .shows = DressupCategory::kEarrings,
     .makeup = false,
     .hue = DressupHueGroup::kEarrings,
     .item = LookVar::EarringNo,
     .second_item = std::nullopt,
     .follows_bone_position = true},
    {.layer = DollLayer::kCrown,
     .first_image = "dressup_crown_1.png",
     .worn_pattern = "dressup_crown_%d.png",
     .bone = "head",
     .offset = {5, 55},
     .z = 2,
     .shows = DressupCategory::kCrown,
     .makeup = false,
     .hue = DressupHueGroup::kCrown,
     .item = LookVar::CrownNo,
     .second_item = std::nullopt,
     .follows_bone_position = true},
};

static_assert(std::size(kDollLayerRows) == static_cast<size_t>(DollLayer::kCrown) + 1,
              "one row per doll layer");
static_assert(RowsCarryTheirIndex(kDollLayerRows, &DollLayerInfo::layer), "row i carries layer i");

constexpr bool CategoryLayersLeaveTheirRangeToTheCategory() {
  for (const DollLayerInfo& l : kDollLayerRows) {
    if (l.shows == DressupCategory::kNone) continue;
    if (l.first_item != 0 || l.last_item != 0 || !IsDressupCategory(l.shows)) return false;
    if (l.item != DressupCategoryRow(l.shows).item) return false;
  }
  return true;
}
static_assert(CategoryLayersLeaveTheirRangeToTheCategory(),
              "a layer that shows a category states no item range and wears the category's item");

constexpr std::array<DollLayerInfo, std::size(kDollLayerRows)> WithWornRanges() {
  std::array<DollLayerInfo, std::size(kDollLayerRows)> rows{};
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i] = kDollLayerRows[i];
    if (IsDressupCategory(rows[i].shows)) {
      const DressupCategoryInfo& c = DressupCategoryRow(rows[i].shows);
      rows[i].first_item = c.first_item < 1 ? 1 : c.first_item;
      rows[i].last_item = c.last_item;
    }
  }
  return rows;
}
// Indexed by the layer.
inline constexpr std::array<DollLayerInfo, std::size(kDollLayerRows)> kDollLayers =
    WithWornRanges();

// The one doll layer that shows `category`, for a category worn on a single
// layer (the accessories and the sandal); nothing for the others.
constexpr std::optional<DollLayer> SingleWornLayer(DressupCategory category) {
  std::optional<DollLayer> found;
  for (const DollLayerInfo& l : kDollLayerRows) {
    if (l.shows != category) continue;
    if (found) return std::nullopt;
    found = l.layer;
  }
  return found;
}

constexpr bool DollLayersNameTheirItems() {
  for (const DollLayerInfo& l : kDollLayers) {
    for (const std::optional<LookVar>& item : {l.item, l.second_item}) {
      if (item && LookGroupOf(*item) != LookGroup::kItem) return false;
    }
  }
  return true;
}
static_assert(DollLayersNameTheirItems(), "a doll layer's pattern is filled by item numbers");

constexpr bool MakeupLayersStateTheirStart() {
  for (const DollLayerInfo& l : kDollLayers) {
    const bool needs_flag = l.start == LayerStart::kClearUnlessFlag;
    if (needs_flag != l.flag.has_value()) return false;
    if (l.flag && LookGroupOf(*l.flag) != LookGroup::kGlow) return false;
    const bool coloured = l.hue_at_start != HueAtStart::kNever;
    if (coloured && !kDressupHueGroups[static_cast<size_t>(l.hue)].percent) return false;
    if (!l.makeup && (l.start != LayerStart::kAsLook || coloured)) return false;
  }
  return true;
}
static_assert(MakeupLayersStateTheirStart(),
              "a glow layer names its flag, a layer coloured at start has a hue, and only "
              "make-up layers state a start");

constexpr const DollLayerInfo& GetDollLayer(DollLayer layer) {
  return kDollLayers[static_cast<int32_t>(layer)];
}

// Bones the skeleton must have for the layers above.
inline constexpr std::string_view kDollBones[] = {"dress",   "top",  "shoe",      "bottom",
                                                  "hand_on", "head", "waistband", "neckless"};

// Hairstyles with hair behind the body: the one set both activities and the
// asset generator read.
inline constexpr int kHairBackStyles[] = {2, 4, 5, 7, 9, 10, 11, 14, 16, 19, 20, 22, 24};

constexpr bool HasHairBack(int hair) {
  for (int style : kHairBackStyles) {
    if (style == hair) return true;
  }
  return false;
}

// Waistband z-order once an outfit has been fitted.
inline constexpr int kWaistbandZWithDress = 3;
inline constexpr int kWaistbandZWithTwoPiece = 1;

}  // namespace catalogue
