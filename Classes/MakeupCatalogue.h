// The make-up catalogue: categories, tools and their pages, picture lists with
// tags, face layers with their anchors, hit regions, rubbing tools and effect
// anchors. Look-state values are named by their entry in the look list, as in
// the dress-up catalogue.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

#include "Classes/AssetCatalogue.h"
#include "Classes/DressupCatalogue.h"

namespace catalogue {

// Codes kept in `activeCategory`; 6 is never used.
enum class MakeupCategory : int32_t {
  kNone = 0,
  kHairstyle = 1,
  kLensColour = 2,
  kEyebrows = 3,
  kEyelashes = 4,
  kEyeShadow = 5,
  kUnused = 6,
  kBlush = 7,
  kLipColour = 8,
  kEarrings = 9,
  kNecklace = 10,
  kBindi = 11,
  kNoseRing = 12,
};

// Where a picture comes from: a frame of the four make-up sheets, or a file.
enum class ImageSource : int32_t { kSheetFrame, kImageFile };

// The portrait's layers, bottom to top.
enum class FaceLayer : int32_t {
  kBackHair,
  kBaseDoll,
  kBaseDress,
  kEyeShadow,
  kEyeGlow,
  kNaturalEyebrows,
  kEyebrows,
  kOpenEye,
  kLens,
  kNaturalLashes,
  kOpenLashes,
  kClosedLashes,
  kNaturalLips,
  kLips,
  kBlush,
  kCheekHighlight,
  kNecklace,
  kBindi,
  kNoseRing,
  kFrontHair,
  kEarrings,
};

// How a chosen item reaches the face (MakeUpView::ApplyItem).
enum class MakeupApply : int32_t {
  kPicture,  // the hair and the lens: the face layers take the picture
  kPainted,  // painted on: the slider shows, the layer shows in full over its natural layer
  kJewel,    // jewellery: shows in full; item 0 takes it off
};

// The portrait's hit regions (kEyelidRegion and the others below).
enum class HitRegion : int32_t { kEyelid, kCheek, kLip };

// Everything the make-up activity needs of one category (one tool, or the
// pencils or mascaras that share it). The face layers that show it are the
// rows of kFaceLayers that name it.
struct MakeupCategoryInfo {
  MakeupCategory code;
  std::string_view name;
  LookVar item;
  std::string_view image_pattern;
  std::string_view back_pattern;  // hairstyles only
  ImageSource source;
  LookVar percent;
  int first_item;  // face pictures drawn for these numbers
  int last_item;
  FaceLayer face;  // the layer a chosen item is applied to
  int page;        // where its tool stands
  MakeupApply apply;
  std::optional<FaceLayer> natural = std::nullopt;  // hidden under a painted item
  // Doll points: where the sparkle plays and where the trail flies (none:
  // the earrings and the necklace fly a copy of the piece instead).
  Point sparkle;
  std::optional<Point> travel = std::nullopt;
  std::optional<Point> second_sparkle = std::nullopt;  // the second earring
  // The cleaner on its page wipes it off where it covers this region (the
  // eyes close while the eyelid is rubbed).
  std::optional<HitRegion> cleaner_wipes = std::nullopt;
  bool pictures_need_page = false;            // its pictures count only while its page is on screen
  std::optional<LookVar> set = std::nullopt;  // the eyelash set that fills a two-number pattern
  // The slider leaves its hue alone while the category's face layer is clear.
  bool hue_needs_layer = false;
};

inline constexpr MakeupCategoryInfo kMakeupCategories[] = {
    {.code = MakeupCategory::kHairstyle,
     .name = "hairstyle",
     .item = LookVar::HairNo,
     .image_pattern = "makeup_hair_%d.png",
     .back_pattern = "makeup_hair_%d_back.png",
     .source = ImageSource::kSheetFrame,
     .percent = LookVar::Hairpercent,
     .first_item = 1,
     .last_item = 24,
     .face = FaceLayer::kFrontHair,
     .page = 1,
     .apply = MakeupApply::kPicture,
     .sparkle = {402, 697},
     .travel = Point{402, 697}},
    {.code = MakeupCategory::kLensColour,
     .name = "lens colour",
     .item = LookVar::LensNo,
     .image_pattern = "makeup_eyecolor_ (%d).png",
     .back_pattern = "",
     .source = ImageSource::kImageFile,
     .percent = LookVar::LensPercent,
     .first_item = 1,
     .last_item = 5,
     .face = FaceLayer::kLens,
     .page = 1,
     .apply = MakeupApply::kPicture,
     .sparkle = {424, 630},
     .travel = Point{424, 580}},
    {.code = MakeupCategory::kEyebrows,
     .name = "eyebrows",
     .item = LookVar::WhicheyeBrow,
     .image_pattern = "makeup_eyebrow_ (%d).png",
     .back_pattern = "",
     .source = ImageSource::kSheetFrame,
     .percent = LookVar::EyebrowPercent,
     .first_item = 1,
     .last_item = 5,
     .face = FaceLayer::kEyebrows,
     .page = 2,
     .apply = MakeupApply::kPainted,
     .natural = FaceLayer::kNaturalEyebrows,
     .sparkle = {428, 658},
     .travel = Point{428, 658},
     .cleaner_wipes = HitRegion::kEyelid},
    {.code = MakeupCategory::kEyelashes,
     .name = "eyelashes",
     .item = LookVar::EyelashNo,
     .image_pattern = "makeup_ela_%d_(%d)_open.png",
     .back_pattern = "",
     .source = ImageSource::kImageFile,
     .percent = LookVar::LashesPercent,
     .first_item = 1,
     .last_item = 10,
     .face = FaceLayer::kOpenLashes,
     .page = 3,
     .apply = MakeupApply::kPainted,
     .natural = FaceLayer::kNaturalLashes,
     .sparkle = {424, 630},
     .travel = Point{424, 580},
     .cleaner_wipes = HitRegion::kEyelid,
     .pictures_need_page = true,
     .set = LookVar::WhichEyelash},
    {.code = MakeupCategory::kEyeShadow,
     .name = "eye shadow",
     .item = LookVar::EyeShadowNo,
     .image_pattern = "makeup_eyeshadow_ (%d).png",
     .back_pattern = "",
     .source = ImageSource::kImageFile,
     .percent = LookVar::EyeshadowPercent,
     .first_item = 1,
     .last_item = 10,
     .face = FaceLayer::kEyeShadow,
     .page = 4,
     .apply = MakeupApply::kPainted,
     .sparkle = {424, 630},
     .travel = Point{424, 580},
     .cleaner_wipes = HitRegion::kEyelid,
     .hue_needs_layer = true},
    {.code = MakeupCategory::kBlush,
     .name = "blush",
     .item = LookVar::GlowNo,
     .image_pattern = "makeup_cheekglow_ (%d).png",
     .back_pattern = "",
     .source = ImageSource::kSheetFrame,
     .percent = LookVar::GlowPercent,
     .first_item = 1,
     .last_item = 10,
     .face = FaceLayer::kBlush,
     .page = 5,
     .apply = MakeupApply::kPainted,
     .sparkle = {395, 515},
     .travel = Point{311, 515},
     .cleaner_wipes = HitRegion::kCheek,
     .hue_needs_layer = true},
    {.code = MakeupCategory::kLipColour,
     .name = "lip colour",
     .item = LookVar::LipsNo,
     .image_pattern = "makeup_lipstick_ (%d).png",
     .back_pattern = "",
     .source = ImageSource::kImageFile,
     .percent = LookVar::LipsPercent,
     .first_item = 1,
     .last_item = 20,
     .face = FaceLayer::kLips,
     .page = 6,
     .apply = MakeupApply::kPainted,
     .natural = FaceLayer::kNaturalLips,
     .sparkle = {395, 515},
     .travel = Point{395, 465},
     .cleaner_wipes = HitRegion::kLip},
    {.code = MakeupCategory::kEarrings,
     .name = "earrings",
     .item = LookVar::EarringNo,
     .image_pattern = "makeup_earrings_ (%d).png",
     .back_pattern = "",
     .source = ImageSource::kSheetFrame,
     .percent = LookVar::EarringPercent,
     .first_item = 1,
     .last_item = 15,
     .face = FaceLayer::kEarrings,
     .page = 7,
     .apply = MakeupApply::kJewel,
     .sparkle = {291, 571},
     .second_sparkle = Point{537, 571},
     .hue_needs_layer = true},
    {.code = MakeupCategory::kNecklace,
     .name = "necklace",
     .item = LookVar::NeckLaceNo,
     .image_pattern = "makeup_necklace_ (%d).png",
     .back_pattern = "",
     .source = ImageSource::kSheetFrame,
     .percent = LookVar::NecklacePercent,
     .first_item = 1,
     .last_item = 15,
     .face = FaceLayer::kNecklace,
     .page = 7,
     .apply = MakeupApply::kJewel,
     .sparkle = {343, 256},
     .hue_needs_layer = true},
    {.code = MakeupCategory::kBindi,
     .name = "bindi",
     .item = LookVar::BindiNo,
     .image_pattern = "makeup_bindi_ (%d).png",
     .back_pattern = "",
     .source = ImageSource::kSheetFrame,
     .percent = LookVar::BindiPercent,
     .first_item = 1,
     .last_item = 10,
     .face = FaceLayer::kBindi,
     .page = 8,
     .apply = MakeupApply::kJewel,
     .sparkle = {418, 639},
     .travel = Point{421, 643},
     .hue_needs_layer = true},
    {.code = MakeupCategory::kNoseRing,
     .name = "nose ring",
     .item = LookVar::NoseRingNo,
     .image_pattern = "makeup_nose_ring_ (%d).png",
     .back_pattern = "",
     .source = ImageSource::kSheetFrame,
     .percent = LookVar::NoseringPercent,
     .first_item = 1,
     .last_item = 15,
     .face = FaceLayer::kNoseRing,
     .page = 8,
     .apply = MakeupApply::kJewel,
     .sparkle = {425, 555},
     .travel = Point{421, 456},
     .hue_needs_layer = true},
};

constexpr bool MakeupCategoriesNameTheirLook() {
  for (const MakeupCategoryInfo& c : kMakeupCategories) {
    if (LookGroupOf(c.item) != LookGroup::kItem || LookGroupOf(c.percent) != LookGroup::kHue) {
      return false;
    }
  }
  return true;
}
static_assert(MakeupCategoriesNameTheirLook(), "a category names an item number and a hue");

constexpr bool CleanerPagesHoldOneCategory() {
  for (const MakeupCategoryInfo& a : kMakeupCategories) {
    for (const MakeupCategoryInfo& b : kMakeupCategories) {
      if (&a != &b && a.cleaner_wipes && b.cleaner_wipes && a.page == b.page) return false;
    }
  }
  return true;
}
static_assert(CleanerPagesHoldOneCategory(), "the cleaner wipes one category per page");

constexpr const MakeupCategoryInfo* FindMakeupCategory(MakeupCategory code) {
  for (const auto& info : kMakeupCategories) {
    if (info.code == code) return &info;
  }
  return nullptr;
}

// Eyelash sets: the closed pattern pairs with the open one of the category row.
inline constexpr char kEyelashClosedPattern[] = "makeup_ela_%d_(%d)_close.png";
struct EyelashSet {
  int set;    // `WhichEyelash`
  int items;  // pictures 1..items
};
inline constexpr EyelashSet kEyelashSets[] = {{.set = 1, .items = 5},
                                              {.set = 2, .items = 5},
                                              {.set = 3, .items = 5},
                                              {.set = 4, .items = 10}};

// Mascaras left to right; each opens an eyelash set.
struct MascaraTool {
  std::string_view image;
  int eyelash_set;
};
inline constexpr MascaraTool kMascaras[] = {
    {.image = "btn_makeup_maskara_4.png", .eyelash_set = 1},
    {.image = "btn_makeup_maskara_3.png", .eyelash_set = 2},
    {.image = "btn_makeup_maskara_2.png", .eyelash_set = 3},
    {.image = "btn_makeup_maskara_1.png", .eyelash_set = 4}};

// Pencil n applies eyebrow picture n.
inline constexpr char kEyebrowPencilPattern[] = "btn_makeup_eyebrow_pencil_%d.png";
inline constexpr int kEyebrowPencilCount = 5;

// Tools on their pages, at screen positions (design units).
enum class MakeupToolKind : int32_t {
  kHairstyle,
  kEyeColour,
  kCleaner,
  kEyebrowPencil,
  kMascara,
  kEyeShadow,
  kEyeGlowSponge,
  kBlush,
  kCheekSponge,
  kLipstick,
  kLipGloss,
  kEarrings,
  kNecklace,
  kBindi,
  kNoseRing,
};

// A screen position with three decimals, kept in double precision: its
// product with sx or sy is formed in double and rounded to single, so the
// tools stand on the same pixel at every window size.
struct PrecisePoint {
  double x = 0;
  double y = 0;
};

struct MakeupToolPlacement {
  int page;
  MakeupToolKind kind;
  std::string_view image;
  PrecisePoint position;
};

inline constexpr MakeupToolPlacement kMakeupTools[] = {
    {.page = 1,
     .kind = MakeupToolKind::kHairstyle,
     .image = "btn_makeup_hairstyle.png",
     .position = {192.5, 190.032}},
    {.page = 1,
     .kind = MakeupToolKind::kEyeColour,
     .image = "btn_makeup_eye_color.png",
     .position = {526.194, 170.032}},
    {.page = 2,
     .kind = MakeupToolKind::kCleaner,
     .image = "btn_makeup_cleaner.png",
     .position = {190.582, 180.032}},
    {.page = 2,
     .kind = MakeupToolKind::kEyebrowPencil,
     .image = "btn_makeup_eyebrow_pencil_1.png",
     .position = {325.852, 170.032}},
    {.page = 2,
     .kind = MakeupToolKind::kEyebrowPencil,
     .image = "btn_makeup_eyebrow_pencil_2.png",
     .position = {399.191, 170.032}},
    {.page = 2,
     .kind = MakeupToolKind::kEyebrowPencil,
     .image = "btn_makeup_eyebrow_pencil_3.png",
     .position = {473.087, 170.032}},
    {.page = 2,
     .kind = MakeupToolKind::kEyebrowPencil,
     .image = "btn_makeup_eyebrow_pencil_4.png",
     .position = {543.927, 170.032}},
    {.page = 2,
     .kind = MakeupToolKind::kEyebrowPencil,
     .image = "btn_makeup_eyebrow_pencil_5.png",
     .position = {621.99, 170.032}},
    {.page = 3,
     .kind = MakeupToolKind::kCleaner,
     .image = "btn_makeup_cleaner.png",
     .position = {190.582, 180.032}},
    {.page = 3,
     .kind = MakeupToolKind::kMascara,
     .image = "btn_makeup_maskara_4.png",
     .position = {323.799, 190.032}},
    {.page = 3,
     .kind = MakeupToolKind::kMascara,
     .image = "btn_makeup_maskara_3.png",
     .position = {401.681, 190.032}},
    {.page = 3,
     .kind = MakeupToolKind::kMascara,
     .image = "btn_makeup_maskara_2.png",
     .position = {479.564, 190.032}},
    {.page = 3,
     .kind = MakeupToolKind::kMascara,
     .image = "btn_makeup_maskara_1.png",
     .position = {557.448, 190.032}},
    {.page = 4,
     .kind = MakeupToolKind::kCleaner,
     .image = "btn_makeup_cleaner.png",
     .position = {190.582, 180.032}},
    {.page = 4,
     .kind = MakeupToolKind::kEyeShadow,
     .image = "btn_makeup_eyeshadow.png",
     .position = {392.2, 180.032}},
    {.page = 4,
     .kind = MakeupToolKind::kEyeGlowSponge,
     .image = "btn_makeup_cheekglow_glow.png",
     .position = {573.828, 180.032}},
    {.page = 5,
     .kind = MakeupToolKind::kCleaner,
     .image = "btn_makeup_cleaner.png",
     .position = {190.582, 180.032}},
    {.page = 5,
     .kind = MakeupToolKind::kBlush,
     .image = "btn_makeup_cheekglow.png",
     .position = {388.281, 180.032}},
    {.page = 5,
     .kind = MakeupToolKind::kCheekSponge,
     .image = "btn_makeup_cheekglow_glow.png",
     .position = {573.464, 180.032}},
    {.page = 6,
     .kind = MakeupToolKind::kCleaner,
     .image = "btn_makeup_cleaner.png",
     .position = {190.582, 170.032}},
    {.page = 6,
     .kind = MakeupToolKind::kLipstick,
     .image = "btn_makeup_lipstick.png",
     .position = {383.63, 170.032}},
    {.page = 6,
     .kind = MakeupToolKind::kLipGloss,
     .image = "btn_makeup_lipgloss.png",
     .position = {544.143, 190.032}},
    {.page = 7,
     .kind = MakeupToolKind::kEarrings,
     .image = "btn_makeup_earrings.png",
     .position = {245.294, 180.032}},
    {.page = 7,
     .kind = MakeupToolKind::kNecklace,
     .image = "btn_makeup_necklace.png",
     .position = {510.807, 180.032}},
    {.page = 8,
     .kind = MakeupToolKind::kBindi,
     .image = "btn_makeup_bindi.png",
     .position = {245.294, 180.032}},
    {.page = 8,
     .kind = MakeupToolKind::kNoseRing,
     .image = "btn_makeup_nose_ring.png",
     .position = {510.807, 180.032}},
};

inline constexpr int kMakeupPageCount = 8;
inline constexpr Point kFinishButtonPosition = {723, 159};  // on page 8
// Its own picture (a check mark), so it does not look like one more page.
inline constexpr char kFinishButtonImage[] = "btn_makeup_finish.png";
// The next page button stands on the finish button's place; while the last
// page is on screen it is parked off screen at this x (times sx).
inline constexpr float kNextButtonParkedX = 5000;

// Rubbing tools: the tool's picture, the picture while it is held, the sponge.
inline constexpr char kGlowToolImage[] = "btn_makeup_cheekglow_glow.png";
inline constexpr char kGlowToolHeldImage[] = "btn_makeup_cheekglow_glow_empty.png";
inline constexpr char kGlowSpongeImage[] = "cheekglow_glow_sponge_move.png";
inline constexpr char kCleanerImage[] = "btn_makeup_cleaner.png";
inline constexpr char kCleanerHeldImage[] = "btn_makeup_cleaner_empty.png";
inline constexpr char kRemoverSpongeImage[] = "makeup_remover_sponge.png";
// The eye-glow sponge is drawn this far left of the finger and its probe
// further still (design units, times sx), so the finger does not hide the lid.
inline constexpr float kEyeGlowSpongeLead = 70;
inline constexpr float kEyeGlowProbeLead = 110;

// Picture lists, in list order, in the one scroll list of the side panel.
enum class MakeupList : int32_t {
  kHairstyles,
  kLensColours,
  kEyelashSet1,
  kEyelashSet2,
  kEyelashSet3,
  kEyelashSet4,
  kEyeShadows,
  kBlushes,
  kLipsticks,
  kLipGlosses,
  kEarrings,
  kNecklaces,
  kBindis,
  kNoseRings,
};

struct MakeupPictureList {
  MakeupList list;
  std::string_view name;
  MakeupCategory category;
  std::string_view button_pattern;
  int first;
  int last;
  int tag_base;     // tag = base + picture number
  int item_offset;  // item set on tap = picture number + offset (lip glosses 10)
  int eyelash_set;  // 0 unless an eyelash list
  float spacing;    // times sy
  float height_factor;
};

inline constexpr MakeupPictureList kMakeupPictureLists[] = {
    {.list = MakeupList::kHairstyles,
     .name = "hairstyles",
     .category = MakeupCategory::kHairstyle,
     .button_pattern = "thumb_hair_ (%d).png",
     .first = 1,
     .last = 24,
     .tag_base = 100,
     .item_offset = 0,
     .eyelash_set = 0,
     .spacing = 155,
     .height_factor = 28.3f},
    {.list = MakeupList::kLensColours,
     .name = "lens colours",
     .category = MakeupCategory::kLensColour,
     .button_pattern = "thumb_eyecolor_ (%d).png",
     .first = 1,
     .last = 5,
     .tag_base = 200,
     .item_offset = 0,
     .eyelash_set = 0,
     .spacing = 105,
     .height_factor = 4.3f},
    {.list = MakeupList::kEyelashSet1,
     .name = "eyelash set 1",
     .category = MakeupCategory::kEyelashes,
     .button_pattern = "thumb_ela_1_ (%d).png",
     .first = 1,
     .last = 5,
     .tag_base = 400,
     .item_offset = 0,
     .eyelash_set = 1,
     .spacing = 105,
     .height_factor = 4.3f},
    {.list = MakeupList::kEyelashSet2,
     .name = "eyelash set 2",
     .category = MakeupCategory::kEyelashes,
     .button_pattern = "thumb_ela_2_ (%d).png",
     .first = 1,
     .last = 5,
     .tag_base = 1300,
     .item_offset = 0,
     .eyelash_set = 2,
     .spacing = 105,
     .height_factor = 4.3f},
    {.list = MakeupList::kEyelashSet3,
     .name = "eyelash set 3",
     .category = MakeupCategory::kEyelashes,
     .button_pattern = "thumb_ela_3_ (%d).png",
     .first = 1,
     .last = 5,
     .tag_base = 1400,
     .item_offset = 0,
     .eyelash_set = 3,
     .spacing = 105,
     .height_factor = 4.3f},
    {.list = MakeupList::kEyelashSet4,
     .name = "eyelash set 4",
     .category = MakeupCategory::kEyelashes,
     .button_pattern = "thumb_ela_4_ (%d).png",
     .first = 1,
     .last = 10,
     .tag_base = 1500,
     .item_offset = 0,
     .eyelash_set = 4,
     .spacing = 105,
     .height_factor = 8.4f},
    {.list = MakeupList::kEyeShadows,
     .name = "eye shadows",
     .category = MakeupCategory::kEyeShadow,
     .button_pattern = "thumb_eyeshadow_ (%d).png",
     .first = 1,
     .last = 10,
     .tag_base = 500,
     .item_offset = 0,
     .eyelash_set = 0,
     .spacing = 105,
     .height_factor = 8.3f},
    {.list = MakeupList::kBlushes,
     .name = "blushes",
     .category = MakeupCategory::kBlush,
     .button_pattern = "thumb_cheekglow_ (%d).png",
     .first = 1,
     .last = 10,
     .tag_base = 600,
     .item_offset = 0,
     .eyelash_set = 0,
     .spacing = 105,
     .height_factor = 8.3f},
    {.list = MakeupList::kLipsticks,
     .name = "lipsticks",
     .category = MakeupCategory::kLipColour,
     .button_pattern = "thumb_lipstick_ (%d).png",
     .first = 1,
     .last = 10,
     .tag_base = 700,
     .item_offset = 0,
     .eyelash_set = 0,
     .spacing = 105,
     .height_factor = 8.3f},
    {.list = MakeupList::kLipGlosses,
     .name = "lip glosses",
     .category = MakeupCategory::kLipColour,
     .button_pattern = "thumb_lipgloss_ (%d).png",
     .first = 1,
     .last = 10,
     .tag_base = 800,
     .item_offset = 10,
     .eyelash_set = 0,
     .spacing = 105,
     .height_factor = 8.3f},
    {.list = MakeupList::kEarrings,
     .name = "earrings",
     .category = MakeupCategory::kEarrings,
     .button_pattern = "thumb_earrings_ (%d).png",
     .first = 0,
     .last = 15,
     .tag_base = 900,
     .item_offset = 0,
     .eyelash_set = 0,
     .spacing = 105,
     .height_factor = 13.2f},
    {.list = MakeupList::kNecklaces,
     .name = "necklaces",
     .category = MakeupCategory::kNecklace,
     .button_pattern = "thumb_necklace_ (%d).png",
     .first = 0,
     .last = 15,
     .tag_base = 1000,
     .item_offset = 0,
     .eyelash_set = 0,
     .spacing = 105,
     .height_factor = 13.2f},
    {.list = MakeupList::kBindis,
     .name = "bindis",
     .category = MakeupCategory::kBindi,
     .button_pattern = "thumb_bindi_ (%d).png",
     .first = 1,
     .last = 10,
     .tag_base = 1100,
     .item_offset = 0,
     .eyelash_set = 0,
     .spacing = 105,
     .height_factor = 8.3f},
    {.list = MakeupList::kNoseRings,
     .name = "nose rings",
     .category = MakeupCategory::kNoseRing,
     .button_pattern = "thumb_nose_ring_ (%d).png",
     .first = 1,
     .last = 15,
     .tag_base = 1200,
     .item_offset = 0,
     .eyelash_set = 0,
     .spacing = 105,
     .height_factor = 12.3f},
};

static_assert(std::size(kMakeupPictureLists) == static_cast<size_t>(MakeupList::kNoseRings) + 1,
              "one row per picture list");
static_assert(RowsCarryTheirIndex(kMakeupPictureLists, &MakeupPictureList::list),
              "row i carries list i");

constexpr const MakeupPictureList& GetPictureList(MakeupList list) {
  return kMakeupPictureLists[static_cast<int32_t>(list)];
}

// The tools that open a picture list, in the order a touch tests them: the
// first ones before the pencils and mascaras, the others after them.
struct MakeupListTool {
  MakeupToolKind kind;
  MakeupList list;    // the list it opens, and so its category
  bool shows_slider;  // false: the slider only takes the category's percent
  bool before_pencils;
};

inline constexpr MakeupListTool kMakeupListTools[] = {
    {MakeupToolKind::kHairstyle, MakeupList::kHairstyles, true, true},
    {MakeupToolKind::kEyeColour, MakeupList::kLensColours, true, true},
    {MakeupToolKind::kEyeShadow, MakeupList::kEyeShadows, false, false},
    {MakeupToolKind::kBlush, MakeupList::kBlushes, true, false},
    {MakeupToolKind::kLipstick, MakeupList::kLipsticks, true, false},
    {MakeupToolKind::kLipGloss, MakeupList::kLipGlosses, true, false},
    {MakeupToolKind::kEarrings, MakeupList::kEarrings, true, false},
    {MakeupToolKind::kNecklace, MakeupList::kNecklaces, true, false},
    {MakeupToolKind::kBindi, MakeupList::kBindis, true, false},
    {MakeupToolKind::kNoseRing, MakeupList::kNoseRings, true, false},
};

// Whether a tool stands once (the cleaners, pencils and mascaras stand
// several times and are kept as rows of their own).
constexpr bool StandsOnce(MakeupToolKind kind) {
  int count = 0;
  for (const MakeupToolPlacement& tool : kMakeupTools) count += tool.kind == kind ? 1 : 0;
  return count == 1;
}

// One past the highest tool kind placed: the size of a table by kind.
constexpr size_t MakeupToolKindCount() {
  size_t count = 0;
  for (const MakeupToolPlacement& tool : kMakeupTools) {
    count = std::max(count, static_cast<size_t>(tool.kind) + 1);
  }
  return count;
}

// The page a tool stands on (its first placement); 0 when it has none.
constexpr int ToolPage(MakeupToolKind kind) {
  for (const MakeupToolPlacement& tool : kMakeupTools) {
    if (tool.kind == kind) return tool.page;
  }
  return 0;
}

constexpr bool ListToolsStandOnTheirCategoryPage() {
  for (const MakeupListTool& tool : kMakeupListTools) {
    bool found = false;
    for (const MakeupCategoryInfo& c : kMakeupCategories) {
      if (c.code != GetPictureList(tool.list).category) continue;
      found = true;
      if (ToolPage(tool.kind) != c.page) return false;
    }
    if (!found) return false;
  }
  return true;
}
static_assert(ListToolsStandOnTheirCategoryPage(),
              "a list tool stands on the page of the category its list belongs to");

// The first button of a list stands at (width / 2, height / kListFirstDivisor).
inline constexpr int kListFirstDivisor = 7;
// The view and a list's inner height are multiples of one cell (times sy).
inline constexpr float kListCellHeight = 130;
inline constexpr float kListViewHeightFactor = 3.8f;

// Decodes a picture-button tag; false when no list owns it.
constexpr bool DecodeMakeupTag(int tag, const MakeupPictureList** list, int* item) {
  for (const auto& entry : kMakeupPictureLists) {
    const int n = tag - entry.tag_base;
    if (n >= entry.first && n <= entry.last) {
      *list = &entry;
      *item = n + entry.item_offset;
      return true;
    }
  }
  return false;
}

// Anchors of face layers, in the pixel space of the reference background.
inline constexpr Point kFacePointA = {421.513f, 561.047f};
inline constexpr Point kFacePointB = {421.513f, 562.047f};
inline constexpr Point kNecklaceAnchor = {363.057f, 141.563f};
inline constexpr Point kNoseRingAnchor = {478.401f, 524.272f};
inline constexpr Point kEarringsAnchor = {400.632f, 506.863f};

enum class FaceAnchor : int32_t { kScreenCentre, kFacePoint };

struct FaceLayerInfo {
  FaceLayer layer;
  std::string_view start_image;  // item 1 where the layer has a pattern
  std::string_view pattern;      // empty: fixed picture
  ImageSource source;
  FaceAnchor anchor;
  Point point;  // the face point when anchor is kFacePoint
  MakeupCategory shows;
  // How the look starts it and when it takes its category's hue; the glow
  // flag that shows a fixed glow layer.
  LayerStart start = LayerStart::kAsLook;
  HueAtStart hue_at_start = HueAtStart::kNever;
  std::optional<LookVar> flag = std::nullopt;
  // Items that have a picture on this layer; nullptr: every item has one.
  bool (*has_picture)(int item) = nullptr;
};

inline constexpr FaceLayerInfo kFaceLayers[] = {
    {.layer = FaceLayer::kBackHair,
     .start_image = "makeup_hair_2_back.png",
     .pattern = "makeup_hair_%d_back.png",
     .source = ImageSource::kSheetFrame,
     .anchor = FaceAnchor::kScreenCentre,
     .point = {},
     .shows = MakeupCategory::kHairstyle,
     .hue_at_start = HueAtStart::kAlways,
     .has_picture = HasHairBack},
    {.layer = FaceLayer::kBaseDoll,
     .start_image = "makeup_default_char.png",
     .pattern = "",
     .source = ImageSource::kSheetFrame,
     .anchor = FaceAnchor::kScreenCentre,
     .point = {},
     .shows = MakeupCategory::kNone},
    {.layer = FaceLayer::kBaseDress,
     .start_image = "makeup_default_dress.png",
     .pattern = "",
     .source = ImageSource::kImageFile,
     .anchor = FaceAnchor::kScreenCentre,
     .point = {},
     .shows = MakeupCategory::kNone},
    {.layer = FaceLayer::kEyeShadow,
     .start_image = "makeup_eyeshadow_ (1).png",
     .pattern = "makeup_eyeshadow_ (%d).png",
     .source = ImageSource::kImageFile,
     .anchor = FaceAnchor::kFacePoint,
     .point = kFacePointA,
     .shows = MakeupCategory::kEyeShadow,
     .start = LayerStart::kClearUnlessChosen,
     .hue_at_start = HueAtStart::kWhenChosenAndColoured},
    {.layer = FaceLayer::kEyeGlow,
     .start_image = "makeup_eyeshadow_glow.png",
     .pattern = "",
     .source = ImageSource::kSheetFrame,
     .anchor = FaceAnchor::kFacePoint,
     .point = kFacePointA,
     .shows = MakeupCategory::kNone,
     .start = LayerStart::kClearUnlessFlag,
     .flag = LookVar::IsEyeGlow},
    {.layer = FaceLayer::kNaturalEyebrows,
     .start_image = "makeup_eyebrow_ (1).png",
     .pattern = "",
     .source = ImageSource::kSheetFrame,
     .anchor = FaceAnchor::kFacePoint,
     .point = kFacePointA,
     .shows = MakeupCategory::kNone,
     .start = LayerStart::kClear},
    {.layer = FaceLayer::kEyebrows,
     .start_image = "makeup_eyebrow_ (1).png",
     .pattern = "makeup_eyebrow_ (%d).png",
     .source = ImageSource::kSheetFrame,
     .anchor = FaceAnchor::kFacePoint,
     .point = kFacePointA,
     .shows = MakeupCategory::kEyebrows,
     .hue_at_start = HueAtStart::kWhenColoured},
    {.layer = FaceLayer::kOpenEye,
     .start_image = "makeup_default_char_eye.png",
     .pattern = "",
     .source = ImageSource::kSheetFrame,
     .anchor = FaceAnchor::kScreenCentre,
     .point = {},
     .shows = MakeupCategory::kNone},
    {.layer = FaceLayer::kLens,
     .start_image = "makeup_eyecolor_ (1).png",
     .pattern = "makeup_eyecolor_ (%d).png",
     .source = ImageSource::kImageFile,
     .anchor = FaceAnchor::kFacePoint,
     .point = kFacePointA,
     .shows = MakeupCategory::kLensColour,
     .hue_at_start = HueAtStart::kWhenColoured},
    {.layer = FaceLayer::kNaturalLashes,
     .start_image = "makeup_ela_1_(1)_open.png",
     .pattern = "",
     .source = ImageSource::kImageFile,
     .anchor = FaceAnchor::kFacePoint,
     .point = kFacePointB,
     .shows = MakeupCategory::kNone,
     .start = LayerStart::kClear},
    {.layer = FaceLayer::kOpenLashes,
     .start_image = "makeup_ela_1_(1)_open.png",
     .pattern = "makeup_ela_%d_(%d)_open.png",
     .source = ImageSource::kImageFile,
     .anchor = FaceAnchor::kFacePoint,
     .point = kFacePointB,
     .shows = MakeupCategory::kEyelashes,
     .hue_at_start = HueAtStart::kAlways},
    {.layer = FaceLayer::kClosedLashes,
     .start_image = "makeup_ela_1_(1)_close.png",
     .pattern = "makeup_ela_%d_(%d)_close.png",
     .source = ImageSource::kImageFile,
     .anchor = FaceAnchor::kFacePoint,
     .point = kFacePointB,
     .shows = MakeupCategory::kEyelashes,
     .hue_at_start = HueAtStart::kAlways},
    {.layer = FaceLayer::kNaturalLips,
     .start_image = "makeup_lipstick_ (1).png",
     .pattern = "",
     .source = ImageSource::kImageFile,
     .anchor = FaceAnchor::kFacePoint,
     .point = kFacePointA,
     .shows = MakeupCategory::kNone,
     .start = LayerStart::kClear},
    {.layer = FaceLayer::kLips,
     .start_image = "makeup_lipstick_ (1).png",
     .pattern = "makeup_lipstick_ (%d).png",
     .source = ImageSource::kImageFile,
     .anchor = FaceAnchor::kFacePoint,
     .point = kFacePointA,
     .shows = MakeupCategory::kLipColour,
     .hue_at_start = HueAtStart::kWhenChosenAndColoured},
    {.layer = FaceLayer::kBlush,
     .start_image = "makeup_cheekglow_ (1).png",
     .pattern = "makeup_cheekglow_ (%d).png",
     .source = ImageSource::kSheetFrame,
     .anchor = FaceAnchor::kFacePoint,
     .point = kFacePointA,
     .shows = MakeupCategory::kBlush,
     .start = LayerStart::kClearUnlessChosen,
     .hue_at_start = HueAtStart::kWhenChosenAndColoured},
    {.layer = FaceLayer::kCheekHighlight,
     .start_image = "makeup_cheekglow_glow.png",
     .pattern = "",
     .source = ImageSource::kSheetFrame,
     .anchor = FaceAnchor::kFacePoint,
     .point = kFacePointA,
     .shows = MakeupCategory::kNone,
     .start = LayerStart::kClearUnlessFlag,
     .flag = LookVar::IsCheekGlowApply},
    {.layer = FaceLayer::kNecklace,
     .start_image = "makeup_necklace_ (1).png",
     .pattern = "makeup_necklace_ (%d).png",
     .source = ImageSource::kSheetFrame,
     .anchor = FaceAnchor::kFacePoint,
     .point = kNecklaceAnchor,
     .shows = MakeupCategory::kNecklace,
     .start = LayerStart::kClearUnlessChosen,
     .hue_at_start = HueAtStart::kWhenChosenAndColoured},
    {.layer = FaceLayer::kBindi,
     .start_image = "makeup_bindi_ (1).png",
     .pattern = "makeup_bindi_ (%d).png",
     .source = ImageSource::kSheetFrame,
     .anchor = FaceAnchor::kFacePoint,
     .point = kFacePointA,
     .shows = MakeupCategory::kBindi,
     .start = LayerStart::kHiddenUnlessChosen,
     .hue_at_start = HueAtStart::kWhenColoured},
    {.layer = FaceLayer::kNoseRing,
     .start_image = "makeup_nose_ring_ (1).png",
     .pattern = "makeup_nose_ring_ (%d).png",
     .source = ImageSource::kSheetFrame,
     .anchor = FaceAnchor::kFacePoint,
     .point = kNoseRingAnchor,
     .shows = MakeupCategory::kNoseRing,
     .start = LayerStart::kHiddenUnlessChosen,
     .hue_at_start = HueAtStart::kWhenColoured},
    {.layer = FaceLayer::kFrontHair,
     .start_image = "makeup_hair_1.png",
     .pattern = "makeup_hair_%d.png",
     .source = ImageSource::kSheetFrame,
     .anchor = FaceAnchor::kScreenCentre,
     .point = {},
     .shows = MakeupCategory::kHairstyle,
     .hue_at_start = HueAtStart::kWhenColoured},
    {.layer = FaceLayer::kEarrings,
     .start_image = "makeup_earrings_ (1).png",
     .pattern = "makeup_earrings_ (%d).png",
     .source = ImageSource::kSheetFrame,
     .anchor = FaceAnchor::kFacePoint,
     .point = kEarringsAnchor,
     .shows = MakeupCategory::kEarrings,
     .start = LayerStart::kClearUnlessChosen,
     .hue_at_start = HueAtStart::kWhenChosenAndColoured},
};

static_assert(std::size(kFaceLayers) == static_cast<size_t>(FaceLayer::kEarrings) + 1,
              "one row per face layer");
static_assert(RowsCarryTheirIndex(kFaceLayers, &FaceLayerInfo::layer), "row i carries layer i");

constexpr const FaceLayerInfo& GetFaceLayer(FaceLayer layer) {
  return kFaceLayers[static_cast<int32_t>(layer)];
}

constexpr bool FaceLayersStateTheirStart() {
  for (const FaceLayerInfo& l : kFaceLayers) {
    if ((l.start == LayerStart::kClearUnlessFlag) != l.flag.has_value()) return false;
    if (l.flag && LookGroupOf(*l.flag) != LookGroup::kGlow) return false;
    // A layer that follows an item or a hue shows a category; a pattern of
    // two numbers takes the category's set first.
    bool shown = false, has_set = false;
    for (const MakeupCategoryInfo& c : kMakeupCategories) {
      if (c.code != l.shows) continue;
      shown = true;
      has_set = c.set.has_value();
    }
    if ((l.hue_at_start != HueAtStart::kNever || !l.pattern.empty()) && !shown) return false;
    if (PatternSlots(l.pattern) == 2 && !has_set) return false;
  }
  return true;
}
static_assert(FaceLayersStateTheirStart(),
              "a glow layer names its flag, a patterned or coloured layer shows a category, and "
              "a two-number pattern has a set");

constexpr bool CategoriesHaveTheirFaceLayer() {
  for (const MakeupCategoryInfo& c : kMakeupCategories) {
    if (GetFaceLayer(c.face).shows != c.code) return false;
    if (c.natural && GetFaceLayer(*c.natural).start != LayerStart::kClear) return false;
  }
  return true;
}
static_assert(CategoriesHaveTheirFaceLayer(),
              "a category's face layer shows it and its natural layer starts clear");

// The portrait's base picture is design-sized and centred like the reference
// background, so face points and doll points share one pixel space.
inline constexpr int kMakeupDollWidth = 768;
inline constexpr int kMakeupDollHeight = 1024;

// Hit regions, loaded as files only for their rectangles, and the probe.
inline constexpr char kEyelidRegion[] = "dummyGlow.png";
inline constexpr char kCheekRegion[] = "dummyCheekGlow.png";
inline constexpr char kLipRegion[] = "dummyLips.png";
inline constexpr char kProbe[] = "Yellow.png";
// Placement: offsets from the screen centre in design units (times sx, sy).
inline constexpr Point kEyelidRegionOffset = {30, 120};
inline constexpr Point kCheekRegionOffset = {0, 0};
inline constexpr Point kLipRegionOffset = {0, -40};

}  // namespace catalogue
