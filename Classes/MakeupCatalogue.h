// The make-up catalogue: categories, tools and their pages, picture lists with
// tags, face layers with their anchors, hit regions, rubbing tools and effect
// anchors. Look-state globals are named as text, as in the dress-up catalogue.
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

#include "AssetCatalogue.h"
#include "DressupCatalogue.h"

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

struct MakeupCategoryInfo {
  MakeupCategory code;
  std::string_view name;
  std::string_view item_global;
  std::string_view image_pattern;
  std::string_view back_pattern;  // hairstyles only
  ImageSource source;
  std::string_view percent_global;
  int first_item;  // face pictures drawn for these numbers
  int last_item;
};

inline constexpr MakeupCategoryInfo kMakeupCategories[] = {
    {MakeupCategory::kHairstyle, "hairstyle", "HairNo", "makeup_hair_%d.png",
     "makeup_hair_%d_back.png", ImageSource::kSheetFrame, "Hairpercent", 1, 24},
    {MakeupCategory::kLensColour, "lens colour", "LensNo", "makeup_eyecolor_ (%d).png", "",
     ImageSource::kImageFile, "LensPercent", 1, 5},
    {MakeupCategory::kEyebrows, "eyebrows", "WhicheyeBrow", "makeup_eyebrow_ (%d).png", "",
     ImageSource::kSheetFrame, "EyebrowPercent", 1, 5},
    {MakeupCategory::kEyelashes, "eyelashes", "EyelashNo", "makeup_ela_%d_(%d)_open.png", "",
     ImageSource::kImageFile, "LashesPercent", 1, 10},
    {MakeupCategory::kEyeShadow, "eye shadow", "EyeShadowNo", "makeup_eyeshadow_ (%d).png", "",
     ImageSource::kImageFile, "EyeshadowPercent", 1, 10},
    {MakeupCategory::kBlush, "blush", "GlowNo", "makeup_cheekglow_ (%d).png", "",
     ImageSource::kSheetFrame, "GlowPercent", 1, 10},
    {MakeupCategory::kLipColour, "lip colour", "LipsNo", "makeup_lipstick_ (%d).png", "",
     ImageSource::kImageFile, "LipsPercent", 1, 20},
    {MakeupCategory::kEarrings, "earrings", "EarringNo", "makeup_earrings_ (%d).png", "",
     ImageSource::kSheetFrame, "EarringPercent", 1, 15},
    {MakeupCategory::kNecklace, "necklace", "NeckLaceNo", "makeup_necklace_ (%d).png", "",
     ImageSource::kSheetFrame, "NecklacePercent", 1, 15},
    {MakeupCategory::kBindi, "bindi", "BindiNo", "makeup_bindi_ (%d).png", "",
     ImageSource::kSheetFrame, "BindiPercent", 1, 10},
    {MakeupCategory::kNoseRing, "nose ring", "NoseRingNo", "makeup_nose_ring_ (%d).png", "",
     ImageSource::kSheetFrame, "NoseringPercent", 1, 15},
};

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
inline constexpr EyelashSet kEyelashSets[] = {{1, 5}, {2, 5}, {3, 5}, {4, 10}};

// Mascaras left to right; each opens an eyelash set.
struct MascaraTool {
  std::string_view image;
  int eyelash_set;
};
inline constexpr MascaraTool kMascaras[] = {{"btn_makeup_maskara_4.png", 1},
                                            {"btn_makeup_maskara_3.png", 2},
                                            {"btn_makeup_maskara_2.png", 3},
                                            {"btn_makeup_maskara_1.png", 4}};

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
    {1, MakeupToolKind::kHairstyle, "btn_makeup_hairstyle.png", {192.5, 190.032}},
    {1, MakeupToolKind::kEyeColour, "btn_makeup_eye_color.png", {526.194, 170.032}},
    {2, MakeupToolKind::kCleaner, "btn_makeup_cleaner.png", {190.582, 180.032}},
    {2, MakeupToolKind::kEyebrowPencil, "btn_makeup_eyebrow_pencil_1.png", {325.852, 170.032}},
    {2, MakeupToolKind::kEyebrowPencil, "btn_makeup_eyebrow_pencil_2.png", {399.191, 170.032}},
    {2, MakeupToolKind::kEyebrowPencil, "btn_makeup_eyebrow_pencil_3.png", {473.087, 170.032}},
    {2, MakeupToolKind::kEyebrowPencil, "btn_makeup_eyebrow_pencil_4.png", {543.927, 170.032}},
    {2, MakeupToolKind::kEyebrowPencil, "btn_makeup_eyebrow_pencil_5.png", {621.99, 170.032}},
    {3, MakeupToolKind::kCleaner, "btn_makeup_cleaner.png", {190.582, 180.032}},
    {3, MakeupToolKind::kMascara, "btn_makeup_maskara_4.png", {323.799, 190.032}},
    {3, MakeupToolKind::kMascara, "btn_makeup_maskara_3.png", {401.681, 190.032}},
    {3, MakeupToolKind::kMascara, "btn_makeup_maskara_2.png", {479.564, 190.032}},
    {3, MakeupToolKind::kMascara, "btn_makeup_maskara_1.png", {557.448, 190.032}},
    {4, MakeupToolKind::kCleaner, "btn_makeup_cleaner.png", {190.582, 180.032}},
    {4, MakeupToolKind::kEyeShadow, "btn_makeup_eyeshadow.png", {392.2, 180.032}},
    {4, MakeupToolKind::kEyeGlowSponge, "btn_makeup_cheekglow_glow.png", {573.828, 180.032}},
    {5, MakeupToolKind::kCleaner, "btn_makeup_cleaner.png", {190.582, 180.032}},
    {5, MakeupToolKind::kBlush, "btn_makeup_cheekglow.png", {388.281, 180.032}},
    {5, MakeupToolKind::kCheekSponge, "btn_makeup_cheekglow_glow.png", {573.464, 180.032}},
    {6, MakeupToolKind::kCleaner, "btn_makeup_cleaner.png", {190.582, 170.032}},
    {6, MakeupToolKind::kLipstick, "btn_makeup_lipstick.png", {383.63, 170.032}},
    {6, MakeupToolKind::kLipGloss, "btn_makeup_lipgloss.png", {544.143, 190.032}},
    {7, MakeupToolKind::kEarrings, "btn_makeup_earrings.png", {245.294, 180.032}},
    {7, MakeupToolKind::kNecklace, "btn_makeup_necklace.png", {510.807, 180.032}},
    {8, MakeupToolKind::kBindi, "btn_makeup_bindi.png", {245.294, 180.032}},
    {8, MakeupToolKind::kNoseRing, "btn_makeup_nose_ring.png", {510.807, 180.032}},
};

inline constexpr int kMakeupPageCount = 8;
inline constexpr Point kFinishButtonPosition = {723, 159};  // on page 8

// Rubbing tools: the tool's picture, the picture while it is held, the sponge.
inline constexpr char kGlowToolImage[] = "btn_makeup_cheekglow_glow.png";
inline constexpr char kGlowToolHeldImage[] = "btn_makeup_cheekglow_glow_empty.png";
inline constexpr char kGlowSpongeImage[] = "cheekglow_glow_sponge_move.png";
inline constexpr char kCleanerImage[] = "btn_makeup_cleaner.png";
inline constexpr char kCleanerHeldImage[] = "btn_makeup_cleaner_empty.png";
inline constexpr char kRemoverSpongeImage[] = "makeup_remover_sponge.png";

// Picture lists, in list order, in the one scroll list of the side panel.
struct MakeupPictureList {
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
    {"hairstyles", MakeupCategory::kHairstyle, "thumb_hair_ (%d).png", 1, 24, 100, 0, 0, 155,
     28.3f},
    {"lens colours", MakeupCategory::kLensColour, "thumb_eyecolor_ (%d).png", 1, 5, 200, 0, 0, 105,
     4.3f},
    {"eyelash set 1", MakeupCategory::kEyelashes, "thumb_ela_1_ (%d).png", 1, 5, 400, 0, 1, 105,
     4.3f},
    {"eyelash set 2", MakeupCategory::kEyelashes, "thumb_ela_2_ (%d).png", 1, 5, 1300, 0, 2, 105,
     4.3f},
    {"eyelash set 3", MakeupCategory::kEyelashes, "thumb_ela_3_ (%d).png", 1, 5, 1400, 0, 3, 105,
     4.3f},
    {"eyelash set 4", MakeupCategory::kEyelashes, "thumb_ela_4_ (%d).png", 1, 10, 1500, 0, 4, 105,
     8.4f},
    {"eye shadows", MakeupCategory::kEyeShadow, "thumb_eyeshadow_ (%d).png", 1, 10, 500, 0, 0, 105,
     8.3f},
    {"blushes", MakeupCategory::kBlush, "thumb_cheekglow_ (%d).png", 1, 10, 600, 0, 0, 105, 8.3f},
    {"lipsticks", MakeupCategory::kLipColour, "thumb_lipstick_ (%d).png", 1, 10, 700, 0, 0, 105,
     8.3f},
    {"lip glosses", MakeupCategory::kLipColour, "thumb_lipgloss_ (%d).png", 1, 10, 800, 10, 0, 105,
     8.3f},
    {"earrings", MakeupCategory::kEarrings, "thumb_earrings_ (%d).png", 0, 15, 900, 0, 0, 105,
     13.2f},
    {"necklaces", MakeupCategory::kNecklace, "thumb_necklace_ (%d).png", 0, 15, 1000, 0, 0, 105,
     13.2f},
    {"bindis", MakeupCategory::kBindi, "thumb_bindi_ (%d).png", 1, 10, 1100, 0, 0, 105, 8.3f},
    {"nose rings", MakeupCategory::kNoseRing, "thumb_nose_ring_ (%d).png", 1, 15, 1200, 0, 0, 105,
     12.3f},
};

// The first button of a list stands at (width / 2, height / kListFirstDivisor).
inline constexpr int kListFirstDivisor = 7;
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

struct FaceLayerInfo {
  FaceLayer layer;
  std::string_view start_image;  // item 1 where the layer has a pattern
  std::string_view pattern;      // empty: fixed picture
  ImageSource source;
  FaceAnchor anchor;
  Point point;  // the face point when anchor is kFacePoint
  MakeupCategory shows;
};

inline constexpr FaceLayerInfo kFaceLayers[] = {
    {FaceLayer::kBackHair,
     "makeup_hair_2_back.png",
     "makeup_hair_%d_back.png",
     ImageSource::kSheetFrame,
     FaceAnchor::kScreenCentre,
     {},
     MakeupCategory::kHairstyle},
    {FaceLayer::kBaseDoll,
     "makeup_default_char.png",
     "",
     ImageSource::kSheetFrame,
     FaceAnchor::kScreenCentre,
     {},
     MakeupCategory::kNone},
    {FaceLayer::kBaseDress,
     "makeup_default_dress.png",
     "",
     ImageSource::kImageFile,
     FaceAnchor::kScreenCentre,
     {},
     MakeupCategory::kNone},
    {FaceLayer::kEyeShadow, "makeup_eyeshadow_ (1).png", "makeup_eyeshadow_ (%d).png",
     ImageSource::kImageFile, FaceAnchor::kFacePoint, kFacePointA, MakeupCategory::kEyeShadow},
    {FaceLayer::kEyeGlow, "makeup_eyeshadow_glow.png", "", ImageSource::kSheetFrame,
     FaceAnchor::kFacePoint, kFacePointA, MakeupCategory::kNone},
    {FaceLayer::kNaturalEyebrows, "makeup_eyebrow_ (1).png", "", ImageSource::kSheetFrame,
     FaceAnchor::kFacePoint, kFacePointA, MakeupCategory::kNone},
    {FaceLayer::kEyebrows, "makeup_eyebrow_ (1).png", "makeup_eyebrow_ (%d).png",
     ImageSource::kSheetFrame, FaceAnchor::kFacePoint, kFacePointA, MakeupCategory::kEyebrows},
    {FaceLayer::kOpenEye,
     "makeup_default_char_eye.png",
     "",
     ImageSource::kSheetFrame,
     FaceAnchor::kScreenCentre,
     {},
     MakeupCategory::kNone},
    {FaceLayer::kLens, "makeup_eyecolor_ (1).png", "makeup_eyecolor_ (%d).png",
     ImageSource::kImageFile, FaceAnchor::kFacePoint, kFacePointA, MakeupCategory::kLensColour},
    {FaceLayer::kNaturalLashes, "makeup_ela_1_(1)_open.png", "", ImageSource::kImageFile,
     FaceAnchor::kFacePoint, kFacePointB, MakeupCategory::kNone},
    {FaceLayer::kOpenLashes, "makeup_ela_1_(1)_open.png", "makeup_ela_%d_(%d)_open.png",
     ImageSource::kImageFile, FaceAnchor::kFacePoint, kFacePointB, MakeupCategory::kEyelashes},
    {FaceLayer::kClosedLashes, "makeup_ela_1_(1)_close.png", "makeup_ela_%d_(%d)_close.png",
     ImageSource::kImageFile, FaceAnchor::kFacePoint, kFacePointB, MakeupCategory::kEyelashes},
    {FaceLayer::kNaturalLips, "makeup_lipstick_ (1).png", "", ImageSource::kImageFile,
     FaceAnchor::kFacePoint, kFacePointA, MakeupCategory::kNone},
    {FaceLayer::kLips, "makeup_lipstick_ (1).png", "makeup_lipstick_ (%d).png",
     ImageSource::kImageFile, FaceAnchor::kFacePoint, kFacePointA, MakeupCategory::kLipColour},
    {FaceLayer::kBlush, "makeup_cheekglow_ (1).png", "makeup_cheekglow_ (%d).png",
     ImageSource::kSheetFrame, FaceAnchor::kFacePoint, kFacePointA, MakeupCategory::kBlush},
    {FaceLayer::kCheekHighlight, "makeup_cheekglow_glow.png", "", ImageSource::kSheetFrame,
     FaceAnchor::kFacePoint, kFacePointA, MakeupCategory::kNone},
    {FaceLayer::kNecklace, "makeup_necklace_ (1).png", "makeup_necklace_ (%d).png",
     ImageSource::kSheetFrame, FaceAnchor::kFacePoint, kNecklaceAnchor, MakeupCategory::kNecklace},
    {FaceLayer::kBindi, "makeup_bindi_ (1).png", "makeup_bindi_ (%d).png", ImageSource::kSheetFrame,
     FaceAnchor::kFacePoint, kFacePointA, MakeupCategory::kBindi},
    {FaceLayer::kNoseRing, "makeup_nose_ring_ (1).png", "makeup_nose_ring_ (%d).png",
     ImageSource::kSheetFrame, FaceAnchor::kFacePoint, kNoseRingAnchor, MakeupCategory::kNoseRing},
    {FaceLayer::kFrontHair,
     "makeup_hair_1.png",
     "makeup_hair_%d.png",
     ImageSource::kSheetFrame,
     FaceAnchor::kScreenCentre,
     {},
     MakeupCategory::kHairstyle},
    {FaceLayer::kEarrings, "makeup_earrings_ (1).png", "makeup_earrings_ (%d).png",
     ImageSource::kSheetFrame, FaceAnchor::kFacePoint, kEarringsAnchor, MakeupCategory::kEarrings},
};

static_assert(std::size(kFaceLayers) == 21);

constexpr const FaceLayerInfo& GetFaceLayer(FaceLayer layer) {
  return kFaceLayers[static_cast<int32_t>(layer)];
}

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

// Effect anchors (doll points): where the sparkle plays and where the trail flies.
struct MakeupEffectAnchor {
  MakeupCategory code;
  Point sparkle;
  Point travel;
  bool has_travel;  // earrings and necklace fly a copy instead
};

inline constexpr MakeupEffectAnchor kMakeupEffectAnchors[] = {
    {MakeupCategory::kHairstyle, {402, 697}, {402, 697}, true},
    {MakeupCategory::kLensColour, {424, 630}, {424, 580}, true},
    {MakeupCategory::kEyebrows, {428, 658}, {428, 658}, true},
    {MakeupCategory::kEyelashes, {424, 630}, {424, 580}, true},
    {MakeupCategory::kEyeShadow, {424, 630}, {424, 580}, true},
    {MakeupCategory::kBlush, {395, 515}, {311, 515}, true},
    {MakeupCategory::kLipColour, {395, 515}, {395, 465}, true},
    {MakeupCategory::kEarrings, {291, 571}, {}, false},
    {MakeupCategory::kNecklace, {343, 256}, {}, false},
    {MakeupCategory::kBindi, {418, 639}, {421, 643}, true},
    {MakeupCategory::kNoseRing, {425, 555}, {421, 456}, true},
};
inline constexpr Point kSecondEarringSparkle = {537, 571};

}  // namespace catalogue
