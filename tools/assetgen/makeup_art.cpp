// The make-up activity's art rows: what each face layer, picture list and tool
// card shows, and which doll layer shares a face layer's drawing.
#include "tools/assetgen/makeup_art.h"

#include <iterator>

namespace assetgen {
namespace {

using catalogue::DollLayer;
using catalogue::FaceLayer;
using catalogue::MakeupCategory;
using catalogue::MakeupToolKind;

// --- face layers: the drawing of an item around the face ---------------------

void HairBack(cairo_t* cr, const FaceGeom& g, int a, int /*b*/) {
  // This and the functions below adapt the drawing calls to the FaceItemDraw signature, so the
  // table can hold them as plain pointers; a number that a drawing has no use for is dropped here.
  DrawHairBack(cr, g, a);
}
void HairFront(cairo_t* cr, const FaceGeom& g, int a, int /*b*/) {
  DrawHairFront(cr, g, a);
}
void EyeShadow(cairo_t* cr, const FaceGeom& g, int a, int /*b*/) {
  DrawEyeShadow(cr, g, a);
}
// The shine looks the same for each item, so both numbers are ignored.
void EyeShine(cairo_t* cr, const FaceGeom& g, int /*a*/, int /*b*/) {
  DrawEyeShine(cr, g);
}
void Eyebrows(cairo_t* cr, const FaceGeom& g, int a, int /*b*/) {
  DrawEyebrows(cr, g, a);
}
void Eyes(cairo_t* cr, const FaceGeom& g, int /*a*/, int /*b*/) {
  DrawEyes(cr, g);
}
void Lens(cairo_t* cr, const FaceGeom& g, int a, int /*b*/) {
  DrawLens(cr, g, a);
}
// The one kind of layer that needs both numbers: a is the eyelash set and b the item within it.
void LashesOpen(cairo_t* cr, const FaceGeom& g, int a, int b) {
  DrawLashesOpen(cr, g, a, b);
}
void LashesClosed(cairo_t* cr, const FaceGeom& g, int a, int b) {
  DrawLashesClosed(cr, g, a, b);
}
void Lips(cairo_t* cr, const FaceGeom& g, int a, int /*b*/) {
  DrawLips(cr, g, a);
}
void Blush(cairo_t* cr, const FaceGeom& g, int a, int /*b*/) {
  DrawBlush(cr, g, a);
}
void CheekShine(cairo_t* cr, const FaceGeom& g, int /*a*/, int /*b*/) {
  DrawCheekShine(cr, g);
}
void Bindi(cairo_t* cr, const FaceGeom& g, int a, int /*b*/) {
  DrawBindi(cr, g, a);
}
void NoseRing(cairo_t* cr, const FaceGeom& g, int a, int /*b*/) {
  DrawNoseRing(cr, g, a);
}
void Earrings(cairo_t* cr, const FaceGeom& g, int a, int /*b*/) {
  DrawEarrings(cr, g, a);
}

// In FaceLayer order; a natural layer draws as item 1 of its category.
constexpr FaceArt kFaceArt[] = {
    {.layer = FaceLayer::kBackHair, .draw = HairBack, .doll = DollLayer::kHairBack},
    {.layer = FaceLayer::kBaseDoll, .draw = DrawPortraitBase, .design_size = true},
    {.layer = FaceLayer::kBaseDress, .draw = DrawPortraitDress, .design_size = true},
    {.layer = FaceLayer::kEyeShadow, .draw = EyeShadow, .doll = DollLayer::kEyeShadow},
    {.layer = FaceLayer::kEyeGlow, .draw = EyeShine, .doll = DollLayer::kEyeShadowShine},
    {.layer = FaceLayer::kNaturalEyebrows, .draw = Eyebrows},
    {.layer = FaceLayer::kEyebrows, .draw = Eyebrows, .doll = DollLayer::kEyebrow},
    {.layer = FaceLayer::kOpenEye, .draw = Eyes, .doll = DollLayer::kEye},
    {.layer = FaceLayer::kLens, .draw = Lens, .doll = DollLayer::kEyeColour},
    {.layer = FaceLayer::kNaturalLashes, .draw = LashesOpen},
    {.layer = FaceLayer::kOpenLashes, .draw = LashesOpen, .doll = DollLayer::kLashesOpen},
    {.layer = FaceLayer::kClosedLashes, .draw = LashesClosed, .doll = DollLayer::kLashesClosed},
    {.layer = FaceLayer::kNaturalLips, .draw = Lips},
    {.layer = FaceLayer::kLips, .draw = Lips, .doll = DollLayer::kLipstick},
    {.layer = FaceLayer::kBlush, .draw = Blush, .doll = DollLayer::kCheekGlow},
    {.layer = FaceLayer::kCheekHighlight, .draw = CheekShine, .doll = DollLayer::kCheekGlowShine},
    {.layer = FaceLayer::kNecklace, .draw = DrawPortraitNecklace},
    {.layer = FaceLayer::kBindi, .draw = Bindi, .doll = DollLayer::kBindi},
    {.layer = FaceLayer::kNoseRing, .draw = NoseRing, .doll = DollLayer::kNoseRing},
    {.layer = FaceLayer::kFrontHair, .draw = HairFront, .doll = DollLayer::kHair},
    {.layer = FaceLayer::kEarrings, .draw = Earrings, .doll = DollLayer::kEarrings},
};
// Together with the next check this lets FaceArtOf use the layer's value as an index: a missing,
// extra or misplaced row stops the build instead of returning another layer's drawing.
static_assert(std::size(kFaceArt) == std::size(catalogue::kFaceLayers), "one row per face layer");
static_assert(catalogue::RowsCarryTheirIndex(kFaceArt, &FaceArt::layer), "row i carries layer i");

// Runs while compiling: for each doll layer marked as make-up it looks for a face row that names
// it, so for those layers DollFaceArt finds a row.
constexpr bool MakeupDollLayersHaveTheirArt() {
  for (const catalogue::DollLayerInfo& l : catalogue::kDollLayers) {
    if (!l.makeup) continue;
    bool found = false;
    // A row without a doll layer holds an empty optional, which equals no layer, so it cannot
    // count as a match.
    for (const FaceArt& art : kFaceArt) found = found || art.doll == l.layer;
    if (!found) return false;
  }
  return true;
}
static_assert(MakeupDollLayersHaveTheirArt(), "every make-up layer of the doll has a face drawing");

// --- thumbnails: the item drawn where it is worn ------------------------------

void LensThumb(cairo_t* cr, const FaceGeom& g, int item, int /*set*/) {
  // The lens lies over the eye, so the eye has to be painted first.
  DrawEyes(cr, g);
  DrawLens(cr, g, item);
}
// The item and set swap places here: a thumbnail passes the item first, the lash drawing wants the
// set first. Item 3 of set 2 arrives as (3, 2) and is drawn as (2, 3).
void LashesThumb(cairo_t* cr, const FaceGeom& g, int item, int set) {
  DrawLashesOpen(cr, g, set, item);
}
void EyeShadowThumb(cairo_t* cr, const FaceGeom& g, int item, int /*set*/) {
  DrawEyeShadow(cr, g, item);  // on the eyes, where it is worn
  DrawEyes(cr, g);
  // The lens is fixed at item 1, so thumbnails in this list differ only in their shadow.
  DrawLens(cr, g, 1);
}
void BlushThumb(cairo_t* cr, const FaceGeom& g, int item, int /*set*/) {
  DrawHead(cr, g);  // on the cheeks of a face
  DrawBlush(cr, g, item);
  // The second coat lies over the first, so see-through colour comes out stronger than on the
  // portrait, where Blush paints it once.
  DrawBlush(cr, g, item);
}
void LipsThumb(cairo_t* cr, const FaceGeom& g, int item, int /*set*/) {
  DrawLips(cr, g, item);
}
void BindiThumb(cairo_t* cr, const FaceGeom& g, int item, int /*set*/) {
  DrawBindi(cr, g, item);
}
void NoseRingThumb(cairo_t* cr, const FaceGeom& g, int item, int /*set*/) {
  DrawNoseRing(cr, g, item);
}

// Rows are found by category and not by position, so their order is free, unlike that of the face
// rows.
struct ThumbArt {
  MakeupCategory category;
  ThumbDraw draw;
};

// Hairstyles, earrings and necklaces share the dress-up lists' thumbnails.
constexpr ThumbArt kThumbArt[] = {
    {MakeupCategory::kLensColour, LensThumb},     {MakeupCategory::kEyelashes, LashesThumb},
    {MakeupCategory::kEyeShadow, EyeShadowThumb}, {MakeupCategory::kBlush, BlushThumb},
    {MakeupCategory::kLipColour, LipsThumb},      {MakeupCategory::kBindi, BindiThumb},
    {MakeupCategory::kNoseRing, NoseRingThumb},
};

// Two lists count as sharing thumbnails when their name patterns are the same text, because equal
// patterns name the same pictures.
constexpr bool DrawnByTheDressupLists(std::string_view button_pattern) {
  for (const catalogue::DressupCategoryInfo& c : catalogue::kDressupCategories) {
    if (c.thumbnail_pattern == button_pattern) return true;
  }
  return false;
}

// Stops the build when a picture list has neither a row above nor a dress-up list with its
// pattern. Without it ThumbArtOf would return nullptr for that category as if another list drew
// the pictures.
constexpr bool PictureListsHaveTheirThumbnails() {
  for (const catalogue::MakeupPictureList& list : catalogue::kMakeupPictureLists) {
    bool found = DrawnByTheDressupLists(list.button_pattern);
    for (const ThumbArt& art : kThumbArt) found = found || art.category == list.category;
    if (!found) return false;
  }
  return true;
}
static_assert(PictureListsHaveTheirThumbnails(),
              "a picture list's thumbnails are drawn here or by the dress-up lists");

// --- tool cards ---------------------------------------------------------------

constexpr ToolCardArt kToolCards[] = {
    {MakeupToolKind::kHairstyle, DrawHairbrush, "Hair"},
    {MakeupToolKind::kEyeColour, DrawEyeWithLens, "Eyes"},
    {MakeupToolKind::kCleaner, DrawCottonPad, "Clean"},
    {MakeupToolKind::kEyeShadow, DrawPalette, "Shadow"},
    {MakeupToolKind::kEyeGlowSponge, DrawGlowSponge, "Glow"},
    {MakeupToolKind::kCheekSponge, DrawGlowSponge, "Glow"},
    {MakeupToolKind::kBlush, DrawBlushBrush, "Blush"},
    {MakeupToolKind::kLipstick, DrawRedLipstick, "Lips"},
    {MakeupToolKind::kLipGloss, DrawGlossTube, "Gloss"},
    {MakeupToolKind::kEarrings, DrawEarringDrops, "Earrings"},
    {MakeupToolKind::kNecklace, DrawPendantNecklace, "Necklace"},
    {MakeupToolKind::kBindi, DrawBindiJewel, "Bindi"},
    {MakeupToolKind::kNoseRing, DrawNoseRingHoop, "Nose ring"},
};

// Checks that each placed tool has a row by its kind. The two sponges share one drawing and word
// but still need a row each, since the search goes by kind alone.
constexpr bool ToolsHaveTheirCards() {
  for (const catalogue::MakeupToolPlacement& tool : catalogue::kMakeupTools) {
    // These two kinds have no row, so ToolCardOf gives nullptr for them and its caller must handle
    // that.
    if (tool.kind == MakeupToolKind::kEyebrowPencil || tool.kind == MakeupToolKind::kMascara) {
      continue;
    }
    bool found = false;
    for (const ToolCardArt& card : kToolCards) found = found || card.kind == tool.kind;
    if (!found) return false;
  }
  return true;
}
static_assert(ToolsHaveTheirCards(), "every tool but the pencils and mascaras has a card");

}  // namespace

// Indexes without a range check, so layer must be a real row of the face layers. The row lives in
// a constant table, so the reference may be kept for as long as the program runs.
const FaceArt& FaceArtOf(FaceLayer layer) {
  return kFaceArt[static_cast<size_t>(layer)];
}

// Searches row by row, since the doll's layers follow an order of their own; a doll layer is named
// by at most one row, so the first match is the only one.
const FaceArt* DollFaceArt(DollLayer layer) {
  for (const FaceArt& art : kFaceArt) {
    if (art.doll == layer) return &art;
  }
  return nullptr;
}

// The result can be nullptr, so it has to be tested before it is called.
ThumbDraw ThumbArtOf(MakeupCategory category) {
  for (const ThumbArt& art : kThumbArt) {
    if (art.category == category) return art.draw;
  }
  return nullptr;
}

// Returns a pointer into the constant table, which the caller must not free.
const ToolCardArt* ToolCardOf(MakeupToolKind kind) {
  for (const ToolCardArt& card : kToolCards) {
    if (card.kind == kind) return &card;
  }
  return nullptr;
}

}  // namespace assetgen
