/*
 * Works out which file names the game needs by walking the catalogue tables rather than looking at
 * generated output. ExpectedAssets starts from the fixed names, then adds the dress-up and make-up
 * names to one AssetList; FormatAssetList turns that into text. Names go into sets, so a picture
 * that several tables mention is listed once and the order of the steps does not affect the
 * result.
 */
#include "tools/assetgen/asset_list.h"

#include "Classes/AssetCatalogue.h"
#include "Classes/DressupCatalogue.h"
#include "Classes/MakeupCatalogue.h"

namespace assetgen {
namespace {

using catalogue::FormatPattern;

// Both bounds are included; nothing is added when first is greater than last.
void AddRange(std::set<std::string>& out, std::string_view pattern, int first, int last) {
  for (int n = first; n <= last; ++n) out.insert(FormatPattern(pattern, n));
}

void AddDressup(AssetList& list) {
  for (const auto& category : catalogue::kDressupCategories) {
    list.files.insert(std::string(category.button_image));
    AddRange(list.files, category.thumbnail_pattern, category.first_item, category.last_item);
  }
  for (const auto& layer : catalogue::kDollLayers) {
    list.files.insert(std::string(layer.first_image));
    // Such a layer has only its first image.
    if (layer.worn_pattern.empty()) continue;
    if (catalogue::PatternSlots(layer.worn_pattern) == 2) {
      for (const auto& set : catalogue::kEyelashSets) {
        for (int n = 1; n <= set.items; ++n) {
          list.files.insert(FormatPattern(layer.worn_pattern, {set.set, n}));
        }
      }
    } else if (layer.layer == catalogue::DollLayer::kHairBack) {
      // Back hair exists for certain styles only, so the layer's own item range would list names
      // that have no picture.
      for (int style : catalogue::kHairBackStyles) {
        list.files.insert(FormatPattern(layer.worn_pattern, style));
      }
    } else {
      AddRange(list.files, layer.worn_pattern, layer.first_item, layer.last_item);
    }
  }
  AddRange(list.files, catalogue::kBackgroundPattern, 1, catalogue::kBackgroundCount);
}

// Returns a reference into list, so inserting through it changes the caller's list directly.
std::set<std::string>& Target(AssetList& list, catalogue::ImageSource source) {
  return source == catalogue::ImageSource::kSheetFrame ? list.sheet_frames : list.files;
}

void AddMakeup(AssetList& list) {
  using catalogue::MakeupCategory;
  for (const auto& category : catalogue::kMakeupCategories) {
    auto& out = Target(list, category.source);
    // Lashes are numbered by set and item, and each pair needs an open and a closed picture. The
    // plain range below fills one number only, hence the continue.
    if (category.code == MakeupCategory::kEyelashes) {
      for (const auto& set : catalogue::kEyelashSets) {
        for (int n = 1; n <= set.items; ++n) {
          out.insert(FormatPattern(category.image_pattern, {set.set, n}));
          out.insert(FormatPattern(catalogue::kEyelashClosedPattern, {set.set, n}));
        }
      }
      continue;
    }
    AddRange(out, category.image_pattern, category.first_item, category.last_item);
    // The back pictures go to the same target as the category's front pictures.
    if (!category.back_pattern.empty()) {
      for (int style : catalogue::kHairBackStyles) {
        out.insert(FormatPattern(category.back_pattern, style));
      }
    }
  }
  for (const auto& layer : catalogue::kFaceLayers) {
    Target(list, layer.source).insert(std::string(layer.start_image));
  }
  for (const auto& tool : catalogue::kMakeupTools) list.files.insert(std::string(tool.image));
  for (const auto& list_entry : catalogue::kMakeupPictureLists) {
    AddRange(list.files, list_entry.button_pattern, list_entry.first, list_entry.last);
  }
  for (const char* name :
       {catalogue::kFinishButtonImage, catalogue::kGlowToolImage, catalogue::kGlowToolHeldImage,
        catalogue::kGlowSpongeImage, catalogue::kCleanerImage, catalogue::kCleanerHeldImage,
        catalogue::kRemoverSpongeImage, catalogue::kEyelidRegion, catalogue::kCheekRegion,
        catalogue::kLipRegion, catalogue::kProbe}) {
    list.files.insert(name);
  }
}

}  // namespace

AssetList ExpectedAssets() {
  AssetList list;
  for (std::string_view name : catalogue::kFixedAssets) list.files.insert(std::string(name));
  AddDressup(list);
  AddMakeup(list);
  return list;
}

// Sets iterate in sorted order, so equal lists give identical text.
std::string FormatAssetList(const AssetList& list) {
  std::string out =
      "# Files of the resource archive, generated from the catalogue tables by zk_assetgen.\n";
  for (const auto& name : list.files) out += name + "\n";
  out += "# sheet frames\n";
  for (const auto& name : list.sheet_frames) out += name + "\n";
  return out;
}

}  // namespace assetgen
