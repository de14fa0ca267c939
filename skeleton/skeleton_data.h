// Shared, immutable description of a skeleton: bones, slots, skins with their
// region attachments, and animations. One SkeletonData serves any number of
// Skeleton instances.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "skeleton/timeline.h"

namespace zk::skel {

// How a bone takes its parent's world transform.
enum class Inherit {
  kNormal,
  kOnlyTranslation,
  kNoRotationOrReflection,
  kNoScale,
  kNoScaleOrReflection
};

enum class BlendMode { kNormal, kAdditive, kMultiply, kScreen };

struct BoneData {
  std::string name;
  int index = 0;
  int parent = -1;  // index of an earlier bone, -1 for a root
  float length = 0;
  float x = 0, y = 0;
  float rotation = 0;  // degrees, counter-clockwise
  float scale_x = 1, scale_y = 1;
  float shear_x = 0, shear_y = 0;
  Inherit inherit = Inherit::kNormal;
};

struct SlotData {
  std::string name;
  int index = 0;
  int bone = 0;
  Color4F color;
  std::string attachment;  // setup attachment, empty for none
  BlendMode blend = BlendMode::kNormal;
};

// A textured rectangle placed in its bone's space. `corners` and `uvs` are
// filled once the atlas region is bound (see BindAtlas), both in the order
// bottom-left, bottom-right, top-left, top-right.
struct RegionAttachment {
  std::string name;
  std::string path;  // atlas region name; the attachment name when not given
  float x = 0, y = 0, rotation = 0;
  float width = 0, height = 0;
  float scale_x = 1, scale_y = 1;
  Color4F color;
  int page = -1;  // atlas page index, -1 while unbound
  Vec2 corners[4];
  Vec2 uvs[4];
  bool premultiplied = false;

  // Corners from the attachment's own size, for an attachment without a region.
  void ComputeUnboundCorners();
};

struct Skin {
  std::string name;
  // (slot index, attachment name) -> index into SkeletonData::attachments.
  std::map<std::pair<int, std::string>, int, std::less<>> attachments;
};

struct Animation {
  std::string name;
  float duration = 0;
  std::vector<BoneTimeline> bone_timelines;
  std::vector<AttachmentTimeline> attachment_timelines;
  std::vector<ColorTimeline> color_timelines;
};

struct AtlasPageRef {
  std::string image;  // path of the page image, relative to the search paths
  bool premultiplied = false;
};

// More bones than any doll needs; a file with more is refused as hostile.
inline constexpr size_t kMaxBones = 1024;

struct SkeletonData {
  std::string hash;
  std::string version;
  float width = 0, height = 0;
  std::string images_path;

  std::vector<BoneData> bones;  // parents before children; add with AddBone
  std::vector<SlotData> slots;  // setup draw order; add with AddSlot
  std::vector<Skin> skins;      // skins[0] is "default" when present
  std::vector<RegionAttachment> attachments;
  std::vector<Animation> animations;
  std::vector<AtlasPageRef> pages;  // filled by BindAtlas

  // Appends and indexes by name, so that bones and slots are found in
  // constant time (a reader looks up every parent and every timeline's owner).
  // A name given twice keeps the first for lookups.
  void AddBone(BoneData bone);
  void AddSlot(SlotData slot);

  // Exact, case-sensitive lookups; -1 or nullptr when absent.
  int FindBoneIndex(std::string_view name) const;
  int FindSlotIndex(std::string_view name) const;
  const Skin* FindSkin(std::string_view name) const;
  const Animation* FindAnimation(std::string_view name) const;

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  using NameIndex = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;
  NameIndex bone_index_;
  NameIndex slot_index_;
};

}  // namespace zk::skel
