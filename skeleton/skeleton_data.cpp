#include "skeleton/skeleton_data.h"

namespace zk::skel {

namespace {

template <class T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

int SkeletonData::FindBoneIndex(std::string_view name) const {
  return IndexByName(bones, name);
}
int SkeletonData::FindSlotIndex(std::string_view name) const {
  return IndexByName(slots, name);
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
  const int i = IndexByName(skins, name);
  return i < 0 ? nullptr : &skins[static_cast<size_t>(i)];
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  const int i = IndexByName(animations, name);
  return i < 0 ? nullptr : &animations[static_cast<size_t>(i)];
}

}  // namespace zk::skel
