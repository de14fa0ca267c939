// The outfit the doll wears when the dress-up screen is built, as an outcome
// table: what the look has chosen (a dress number, a top, a bottom, each
// chosen when it is at least 1) decides which outfit parts show. Every part
// is a layer with its gold layer and always carries the image of its
// category's number, or image 1 when nothing is chosen there.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>

#include "Classes/DressupCatalogue.h"

namespace catalogue {

enum class OutfitPart : int32_t {
  kDressBack,
  kTopBack,
  kDress,
  kBottom,
  kTop,
  kDressFront,
  kTopFront,
};
inline constexpr int kOutfitPartCount = 7;

struct OutfitPartInfo {
  OutfitPart part;
  DollLayer layer;
  DollLayer gold;
  DressupCategory category;  // whose item number is the part's image
};

// In the order the doll's layers are created; indexed by the part.
inline constexpr OutfitPartInfo kOutfitParts[] = {
    {.part = OutfitPart::kDressBack,
     .layer = DollLayer::kDressBack,
     .gold = DollLayer::kDressBackGold,
     .category = DressupCategory::kDress},
    {.part = OutfitPart::kTopBack,
     .layer = DollLayer::kTopBack,
     .gold = DollLayer::kTopBackGold,
     .category = DressupCategory::kTop},
    {.part = OutfitPart::kDress,
     .layer = DollLayer::kDress,
     .gold = DollLayer::kDressGold,
     .category = DressupCategory::kDress},
    {.part = OutfitPart::kBottom,
     .layer = DollLayer::kBottom,
     .gold = DollLayer::kBottomGold,
     .category = DressupCategory::kBottom},
    {.part = OutfitPart::kTop,
     .layer = DollLayer::kTop,
     .gold = DollLayer::kTopGold,
     .category = DressupCategory::kTop},
    {.part = OutfitPart::kDressFront,
     .layer = DollLayer::kDressFront,
     .gold = DollLayer::kDressFrontGold,
     .category = DressupCategory::kDress},
    {.part = OutfitPart::kTopFront,
     .layer = DollLayer::kTopFront,
     .gold = DollLayer::kTopFrontGold,
     .category = DressupCategory::kTop},
};

// Shown parts, by OutfitPart.
struct OutfitShows {
  bool dress_back, top_back, dress, bottom, top, dress_front, top_front;
  constexpr bool operator[](OutfitPart part) const {
    const bool by_part[] = {dress_back, top_back, dress, bottom, top, dress_front, top_front};
    return by_part[static_cast<int32_t>(part)];
  }
};

struct OutfitOutcome {
  bool dress_chosen, top_chosen, bottom_chosen;
  OutfitShows shows;
};

inline constexpr OutfitShows kDressShows = {.dress_back = true,
                                            .top_back = false,
                                            .dress = true,
                                            .bottom = false,
                                            .top = false,
                                            .dress_front = true,
                                            .top_front = false};
inline constexpr OutfitShows kTwoPieceShows = {.dress_back = false,
                                               .top_back = true,
                                               .dress = false,
                                               .bottom = true,
                                               .top = true,
                                               .dress_front = false,
                                               .top_front = true};
// A bottom alone wears the top's back and body (image 1) but not its front.
inline constexpr OutfitShows kBottomAloneShows = {.dress_back = false,
                                                  .top_back = true,
                                                  .dress = false,
                                                  .bottom = true,
                                                  .top = true,
                                                  .dress_front = false,
                                                  .top_front = false};
// A dress number beside a top or a bottom (a fitting still on its way) keeps
// the dress's front over the two-piece.
inline constexpr OutfitShows kTwoPieceUnderDressFrontShows = {.dress_back = false,
                                                              .top_back = true,
                                                              .dress = false,
                                                              .bottom = true,
                                                              .top = true,
                                                              .dress_front = true,
                                                              .top_front = false};

// Row i: dress chosen = bit 2, top = bit 1, bottom = bit 0.
inline constexpr OutfitOutcome kOutfitOutcomes[] = {
    // nothing chosen: the dress, image 1
    {.dress_chosen = false, .top_chosen = false, .bottom_chosen = false, .shows = kDressShows},
    // bottom alone
    {.dress_chosen = false, .top_chosen = false, .bottom_chosen = true, .shows = kBottomAloneShows},
    // top alone: the two-piece, the bottom with image 1
    {.dress_chosen = false, .top_chosen = true, .bottom_chosen = false, .shows = kTwoPieceShows},
    // top and bottom
    {.dress_chosen = false, .top_chosen = true, .bottom_chosen = true, .shows = kTwoPieceShows},
    // a dress
    {.dress_chosen = true, .top_chosen = false, .bottom_chosen = false, .shows = kDressShows},
    {.dress_chosen = true,
     .top_chosen = false,
     .bottom_chosen = true,
     .shows = kTwoPieceUnderDressFrontShows},
    {.dress_chosen = true,
     .top_chosen = true,
     .bottom_chosen = false,
     .shows = kTwoPieceUnderDressFrontShows},
    {.dress_chosen = true,
     .top_chosen = true,
     .bottom_chosen = true,
     .shows = kTwoPieceUnderDressFrontShows},
};

constexpr bool OutfitTablesInOrder() {
  for (int i = 0; i < kOutfitPartCount; ++i) {
    if (static_cast<int>(kOutfitParts[i].part) != i) return false;
  }
  for (int i = 0; i < static_cast<int>(std::size(kOutfitOutcomes)); ++i) {
    const OutfitOutcome& row = kOutfitOutcomes[i];
    const int bits =
        (row.dress_chosen ? 4 : 0) | (row.top_chosen ? 2 : 0) | (row.bottom_chosen ? 1 : 0);
    if (bits != i) return false;
  }
  return true;
}
static_assert(std::size(kOutfitParts) == kOutfitPartCount);
static_assert(std::size(kOutfitOutcomes) == 8);
static_assert(OutfitTablesInOrder(), "part i and outcome i stand in row i");

constexpr const OutfitOutcome& OutfitFor(int32_t dress, int32_t top, int32_t bottom) {
  return kOutfitOutcomes[(dress >= 1 ? 4 : 0) | (top >= 1 ? 2 : 0) | (bottom >= 1 ? 1 : 0)];
}

// Fitting a chosen dress, top or bottom: the parts that show afterwards (its
// own parts then wear the chosen number), where the waistband goes, and the
// categories whose choice the fitting clears.
struct OutfitFitting {
  DressupCategory category;
  OutfitShows shows;
  int waistband_z;
  DressupCategory clears[2];  // kNone: nothing more
};

inline constexpr OutfitFitting kOutfitFittings[] = {
    {.category = DressupCategory::kDress,
     .shows = kDressShows,
     .waistband_z = kWaistbandZWithDress,
     .clears = {DressupCategory::kTop, DressupCategory::kBottom}},
    {.category = DressupCategory::kTop,
     .shows = kTwoPieceShows,
     .waistband_z = kWaistbandZWithTwoPiece,
     .clears = {DressupCategory::kDress, DressupCategory::kNone}},
    {.category = DressupCategory::kBottom,
     .shows = kTwoPieceShows,
     .waistband_z = kWaistbandZWithTwoPiece,
     .clears = {DressupCategory::kDress, DressupCategory::kNone}},
};

constexpr const OutfitFitting* FindOutfitFitting(DressupCategory category) {
  for (const OutfitFitting& f : kOutfitFittings) {
    if (f.category == category) return &f;
  }
  return nullptr;
}

constexpr bool OutfitCategoriesHaveAFitting() {
  for (const DressupCategoryInfo& c : kDressupCategories) {
    bool has_fitting = false;
    for (const OutfitFitting& f : kOutfitFittings)
      has_fitting = has_fitting || f.category == c.code;
    if ((c.fit == DressupFit::kOutfit) != has_fitting) return false;
  }
  return true;
}
static_assert(OutfitCategoriesHaveAFitting(), "exactly the outfit categories have a fitting rule");

// A waistband put on sits over a two-piece's top or inside a dress.
constexpr int WaistbandZFor(int32_t top) {
  return top >= 1 ? kWaistbandZWithTwoPiece : kWaistbandZWithDress;
}

}  // namespace catalogue
