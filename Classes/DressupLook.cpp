#include "Classes/DressupLook.h"

#include "Classes/LookState.h"

namespace dressup_look {
namespace {

struct ItemEntry {
  std::string_view name;
  int32_t* value;
};
struct PercentEntry {
  std::string_view name;
  float* value;
};

const ItemEntry kItems[] = {
    {"DressNo", &DressNo},
    {"TopNo", &TopNo},
    {"BottomNo", &BottomNo},
    {"WaistbandNo", &WaistbandNo},
    {"SandalNo", &SandalNo},
    {"BraceletNo", &BraceletNo},
    {"HandsonNo", &HandsonNo},
    {"CrownNo", &CrownNo},
    {"BgNo", &BgNo},
    {"HairNo", &HairNo},
    {"EarringNo", &EarringNo},
    {"NeckLaceNo", &NeckLaceNo},
    {"LensNo", &LensNo},
    {"EyeShadowNo", &EyeShadowNo},
    {"GlowNo", &GlowNo},
    {"LipsNo", &LipsNo},
    {"WhicheyeBrow", &WhicheyeBrow},
    {"WhichEyelash", &WhichEyelash},
    {"EyelashNo", &EyelashNo},
    {"WhichLiner", &WhichLiner},
    {"BindiNo", &BindiNo},
    {"NoseRingNo", &NoseRingNo},
};

const PercentEntry kPercents[] = {
    {"Hairpercent", &Hairpercent},
    {"DressPercent", &DressPercent},
    {"TopPercent", &TopPercent},
    {"BottomPercent", &BottomPercent},
    {"WaistbandPercent", &WaistbandPercent},
    {"SandalPercent", &SandalPercent},
    {"BraceletPercent", &BraceletPercent},
    {"HandonPercent", &HandonPercent},
    {"CrownPercent", &CrownPercent},
    {"BgPercent", &BgPercent},
    {"EarringPercent", &EarringPercent},
    {"NecklacePercent", &NecklacePercent},
    {"LensPercent", &LensPercent},
    {"EyebrowPercent", &EyebrowPercent},
    {"LinerPercent", &LinerPercent},
    {"EyeshadowPercent", &EyeshadowPercent},
    {"LashesPercent", &LashesPercent},
    {"GlowPercent", &GlowPercent},
    {"LipsPercent", &LipsPercent},
    {"BindiPercent", &BindiPercent},
    {"NoseringPercent", &NoseringPercent},
    {"GlovesPercent", &GlovesPercent},
};

}  // namespace

int32_t* ItemNumber(std::string_view global_name) {
  for (const ItemEntry& e : kItems) {
    if (e.name == global_name) return e.value;
  }
  return nullptr;
}

float* HuePercent(std::string_view global_name) {
  for (const PercentEntry& e : kPercents) {
    if (e.name == global_name) return e.value;
  }
  return nullptr;
}

int32_t* ItemNumber(catalogue::DressupCategory category) {
  const catalogue::DressupCategoryInfo* info = catalogue::FindDressupCategory(category);
  return info ? ItemNumber(info->item_global) : nullptr;
}

float* HuePercent(catalogue::DressupCategory category) {
  const catalogue::DressupCategoryInfo* info = catalogue::FindDressupCategory(category);
  return info ? HuePercent(info->percent_global) : nullptr;
}

}  // namespace dressup_look
