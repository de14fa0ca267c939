/*
 * Finds the parts of a skeleton by exact name. Bones and slots use hash indexes filled by the Add
 * methods; skins and animations are scanned in order. In both cases the first of equal names wins.
 */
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

int Lookup(const auto& index, std::string_view name) {
  const auto it = index.find(name);
  return it == index.end() ? -1 : it->second;
}

}  // namespace

void SkeletonData::AddBone(BoneData bone) {
  // Indexed before the append, while size() is still the new bone's position and its name has not
  // been moved away.
  bone_index_.try_emplace(bone.name, static_cast<int>(bones.size()));
  bones.push_back(std::move(bone));
}

void SkeletonData::AddSlot(SlotData slot) {
  slot_index_.try_emplace(slot.name, static_cast<int>(slots.size()));
  slots.push_back(std::move(slot));
}

int SkeletonData::FindBoneIndex(std::string_view name) const {
  return Lookup(bone_index_, name);
}
int SkeletonData::FindSlotIndex(std::string_view name) const {
  return Lookup(slot_index_, name);
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
  const int i = IndexByName(skins, name);
  // Points into the vector, so adding skins later may invalidate it.
  return i < 0 ? nullptr : &skins[static_cast<size_t>(i)];
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  const int i = IndexByName(animations, name);
  return i < 0 ? nullptr : &animations[static_cast<size_t>(i)];
}

}  // namespace zk::skel
