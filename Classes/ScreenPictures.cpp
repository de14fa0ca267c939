/*
 * Turns the catalogue tables into flat lists of picture names, one list per screen, without
 * loading anything. The title and mode-select lists are fixed, while the dress-up and make-up
 * lists also read the look state during the call, so a list made before the look changes still
 * names the earlier choice. Names keep the order in which they are appended and repeats stay in: a
 * layer wearing item 1 gives the same name twice.
 */
#include "Classes/ScreenPictures.h"

#include <optional>
#include <string_view>

#include "Classes/AssetCatalogue.h"
#include "Classes/DressupCatalogue.h"
#include "Classes/LookState.h"
#include "Classes/MakeupCatalogue.h"

namespace screen_pictures {
namespace {

using catalogue::FormatPattern;

// The look's item number; 1 (the item a layer falls back to) when there is
// none or it is unset.
int ItemOrFirst(std::optional<LookVar> var) {
  // Null, 0 and negative numbers all end as 1, while 5 stays 5, so no pattern is filled with a
  // number below 1 from here.
  const int32_t* n = var ? LookItem(*var) : nullptr;
  return n && *n >= 1 ? *n : 1;
}

// The worn picture of `pattern` for the look and for item 1.
void AddWorn(std::vector<std::string>& out, std::string_view pattern, std::optional<LookVar> first,
             std::optional<LookVar> second) {
  // A layer without a pattern adds nothing here; the callers list its starting image themselves.
  if (pattern.empty()) return;
  const int slots = catalogue::PatternSlots(pattern);
  const int a = ItemOrFirst(first);
  const int b = ItemOrFirst(second);
  // The slot count picks the form: two slots take both numbers in order, any other count drops the
  // second. With first 3 and second unset, a two-slot pattern is filled with 3, 1 and a one-slot
  // pattern with 3.
  out.push_back(slots == 2 ? FormatPattern(pattern, {a, b}) : FormatPattern(pattern, a));
  out.push_back(slots == 2 ? FormatPattern(pattern, {1, 1}) : FormatPattern(pattern, 1));
}

void AddBackgrounds(std::vector<std::string>& out) {
  out.push_back(FormatPattern(catalogue::kBackgroundPattern, 1));
  // Background 1 is already listed, so an unset number needs no second name.
  if (BgNo >= 1) out.push_back(FormatPattern(catalogue::kBackgroundPattern, BgNo));
}

void AddParticleTextures(std::vector<std::string>& out) {
  out.emplace_back(catalogue::kParticleTexture);
  out.emplace_back(catalogue::kParticleSoftTexture);
}

// The panels, arrows, hint and menu bar both activities share.
void AddActivityFrame(std::vector<std::string>& out) {
  for (const char* picture :
       {catalogue::kTitleLogo, catalogue::kBottomOptionPanel, catalogue::kSidePanel,
        catalogue::kPageNextButton, catalogue::kPageBackButton, catalogue::kHandHint,
        catalogue::kHueSliderBar, catalogue::kHueSliderThumb, catalogue::kMenuSettingsButton,
        catalogue::kMenuHomeButton, catalogue::kMenuShareButton, catalogue::kMenuPreviewButton,
        catalogue::kMenuSaveButton, catalogue::kMenuMusicOnButton,
        catalogue::kMenuMusicOffButton}) {
    out.emplace_back(picture);
  }
}

}  // namespace

std::vector<std::string> Title() {
  // Background 1 is used whatever BgNo holds, which keeps this list independent of the look.
  std::vector<std::string> out = {FormatPattern(catalogue::kBackgroundPattern, 1)};
  AddParticleTextures(out);
  for (const char* picture :
       {catalogue::kTitlePlayButton, catalogue::kTitleRateButton, catalogue::kTitleMusicOnButton,
        catalogue::kTitleMusicOffButton, catalogue::kTitleDollBody, catalogue::kTitleDollDressBack,
        catalogue::kTitleDollHairBack, catalogue::kTitleDollEyeOpen, catalogue::kTitleDollEyeClose,
        catalogue::kTitleDollHairFront, catalogue::kTitleLogo}) {
    out.emplace_back(picture);
  }
  return out;
}

std::vector<std::string> ModeSelect() {
  std::vector<std::string> out = {catalogue::kModeSelectBackground};
  AddParticleTextures(out);
  for (const char* picture :
       {catalogue::kModeSelectDressupButton, catalogue::kModeSelectMakeupButton,
        catalogue::kModeSelectHomeButton}) {
    out.emplace_back(picture);
  }
  return out;
}

std::vector<std::string> Dressup() {
  std::vector<std::string> out;
  AddBackgrounds(out);
  AddParticleTextures(out);
  out.emplace_back(catalogue::kSkeletonAtlasPage);
  for (const catalogue::DollLayerInfo& info : catalogue::kDollLayers) {
    out.emplace_back(info.first_image);
    AddWorn(out, info.worn_pattern, info.item, info.second_item);
  }
  AddActivityFrame(out);
  for (catalogue::DressupCategory category : catalogue::kDressupCreationOrder) {
    // The result is used without a null check, so a category added to kDressupCreationOrder also
    // needs an entry that FindDressupCategory can find.
    const catalogue::DressupCategoryInfo& info = *catalogue::FindDressupCategory(category);
    out.emplace_back(info.button_image);
    // Both ends are included: 1 to 3 gives three thumbnails, and a last item below the first gives
    // none.
    for (int n = info.first_item; n <= info.last_item; ++n) {
      out.push_back(FormatPattern(info.thumbnail_pattern, n));
    }
  }
  return out;
}

std::vector<std::string> MakeUp() {
  std::vector<std::string> out;
  AddBackgrounds(out);
  // The sheets are the largest pictures: early, so that they decode first.
  for (int sheet = 0; sheet < catalogue::kMakeupSheetCount; ++sheet) {
    // Sheets count from 0, unlike the worn items, so the last one is kMakeupSheetCount - 1.
    out.push_back(FormatPattern(catalogue::kMakeupSheetTexturePattern, sheet));
  }
  AddParticleTextures(out);
  for (const catalogue::FaceLayerInfo& info : catalogue::kFaceLayers) {
    if (info.source != catalogue::ImageSource::kImageFile) continue;
    out.emplace_back(info.start_image);
    const catalogue::MakeupCategoryInfo* category = catalogue::FindMakeupCategory(info.shows);
    // Without a category there is no item number to fill a pattern, so the start image is the
    // layer's only name.
    if (!category) continue;
    const bool lashes = catalogue::PatternSlots(info.pattern) == 2;
    // A two-slot pattern is treated as the lashes: WhichEyelash fills the first slot and the
    // category's item the second. With 2 and 5 the names are those for 2, 5 and 1, 1; swapping the
    // arguments would name 5, 2 instead.
    AddWorn(out, info.pattern, lashes ? LookVar::WhichEyelash : category->item,
            lashes ? std::optional<LookVar>(category->item) : std::nullopt);
  }
  for (const char* picture :
       {catalogue::kEyelidRegion, catalogue::kCheekRegion, catalogue::kLipRegion, catalogue::kProbe,
        catalogue::kGlowToolImage, catalogue::kGlowToolHeldImage, catalogue::kGlowSpongeImage,
        catalogue::kCleanerImage, catalogue::kCleanerHeldImage, catalogue::kRemoverSpongeImage,
        catalogue::kFinishButtonImage}) {
    out.emplace_back(picture);
  }
  AddActivityFrame(out);
  for (const catalogue::MakeupToolPlacement& tool : catalogue::kMakeupTools) {
    out.emplace_back(tool.image);
  }
  for (const catalogue::MakeupPictureList& list : catalogue::kMakeupPictureLists) {
    for (int n = list.first; n <= list.last; ++n) {
      out.push_back(FormatPattern(list.button_pattern, n));
    }
  }
  return out;
}

}  // namespace screen_pictures
