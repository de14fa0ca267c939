// One posed instance of a SkeletonData: bones with local pose and world
// transform, slots with their colour and attachment, and the draw order.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "skeleton/skeleton_data.h"

namespace zk::skel {

struct Bone {
  const BoneData* data = nullptr;
  Bone* parent = nullptr;
  // Local pose relative to the parent; rotation in degrees counter-clockwise.
  float x = 0, y = 0, rotation = 0, scale_x = 1, scale_y = 1, shear_x = 0, shear_y = 0;
  // World transform in skeleton space: a point (px, py) of the bone maps to
  // (a·px + b·py + world_x, c·px + d·py + world_y).
  float a = 1, b = 0, c = 0, d = 1, world_x = 0, world_y = 0;

  // Inline: every frame starts from the setup pose, bone by bone.
  void SetToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scale_x = data->scale_x;
    scale_y = data->scale_y;
    shear_x = data->shear_x;
    shear_y = data->shear_y;
  }
  Vec2 LocalToWorld(Vec2 p) const {
    return {a * p.x + b * p.y + world_x, c * p.x + d * p.y + world_y};
  }
  // Degrees counter-clockwise of the bone's X axis in skeleton space.
  float WorldRotationX() const;
};

struct Slot {
  const SlotData* data = nullptr;
  Bone* bone = nullptr;
  Color4F color;
  const RegionAttachment* attachment = nullptr;

  void SetToSetupPose();
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  const SkeletonData& Data() const { return *data_; }
  std::vector<Bone>& Bones() { return bones_; }
  std::vector<Slot>& Slots() { return slots_; }
  const std::vector<Slot*>& DrawOrder() const { return draw_order_; }

  // Exact, case-sensitive name; nullptr when absent.
  Bone* FindBone(std::string_view name);
  Slot* FindSlot(std::string_view name);

  // Bones, slots and draw order back to the setup pose.
  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();
  // Parent-first, following each bone's inherit mode.
  void UpdateWorldTransform();

  // Selects a skin by name (false when absent); lookups fall back to "default".
  bool SetSkin(std::string_view name);
  // The attachment of that name for the slot in the current skin, else the default skin.
  const RegionAttachment* GetAttachment(int slot, std::string_view name) const;
  // Empty name clears the slot; false when the attachment is unknown.
  bool SetAttachment(std::string_view slot, std::string_view name);

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::vector<Slot*> draw_order_;
  const Skin* skin_ = nullptr;
};

}  // namespace zk::skel
