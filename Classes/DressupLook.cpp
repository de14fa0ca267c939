/*
 * Resolves a category through its catalogue row to a writable pointer to the look-state value.
 */
#include "DressupLook.h"

#include "LookState.h"

namespace dressup_look {

int32_t* ItemNumber(catalogue::DressupCategory category) {
  const catalogue::DressupCategoryInfo* info = catalogue::FindDressupCategory(category);
  // A category without a row yields nullptr, so callers must check before dereferencing.
  return info ? LookItem(info->item) : nullptr;
}

float* HuePercent(catalogue::DressupCategory category) {
  const catalogue::DressupCategoryInfo* info = catalogue::FindDressupCategory(category);
  return info ? LookPercent(info->percent) : nullptr;
}

}  // namespace dressup_look
