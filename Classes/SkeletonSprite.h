// A sprite pinned to one bone of a skeleton node: each frame it copies the
// bone's position (skeleton space), rotation and scale onto itself, so a plain
// picture moves with the animated doll. It is always a child of that skeleton.
#pragma once

#include <string>
#include <vector>

#include "engine/render/sprite.h"

namespace zk::skel {
class SkeletonAnimation;
struct Bone;
}  // namespace zk::skel

class SkeletonSprite : public zk::Sprite {
 public:
  // Added to `skeleton` with the sprite's own z-order (0): drawn over it.
  // nullptr (nothing added) when the image cannot be loaded.
  static SkeletonSprite* create(const std::string& file, zk::skel::SkeletonAnimation* skeleton);
  // Added with z-order -1: drawn under every part of the skeleton.
  static SkeletonSprite* createBack(const std::string& file, zk::skel::SkeletonAnimation* skeleton);
  static SkeletonSprite* create(const std::string& file, const zk::Rect& rect,
                                zk::skel::SkeletonAnimation* skeleton);
  // No image, no skeleton, no per-frame step; not added anywhere.
  static SkeletonSprite* create();

  const char* ClassName() const override { return "SkeletonSprite"; }

  virtual bool initWithFile(const std::string& file, zk::skel::SkeletonAnimation* skeleton);
  virtual bool initWithFile(const std::string& file, const zk::Rect& rect,
                            zk::skel::SkeletonAnimation* skeleton);

  // Looks the bone up once; a missing bone is logged and leaves the sprite still.
  void AttachBone(const std::string& bone_name);
  void AttachBone(const std::string& bone_name, float x, float y);
  void AttachBone(const std::string& bone_name, float x, float y, float scale_x, float scale_y,
                  float rotation);

  void SetOffsetPosition(float x, float y) {
    offset_x_ = x;
    offset_y_ = y;
  }
  void SetOffsetRotation(float degrees) { offset_rotation_ = degrees; }
  // Added to the bone's scale factors.
  void SetOffsetScaleX(float s) { offset_scale_x_ = s; }
  void SetOffsetScaleY(float s) { offset_scale_y_ = s; }
  void CanUpdateScaling(bool on) { update_scaling_ = on; }
  void CanUpdateRotation(bool on) { update_rotation_ = on; }
  void CanUpdatePosition(bool on) { update_position_ = on; }
  // Stored for callers; the per-frame step does not consult it.
  void SetForcedVisibility(bool on) { forced_visibility_ = on; }

  zk::skel::Bone* GetBone() const { return bone_; }
  const std::string& GetBoneName() const { return bone_name_; }
  bool GetAttachedScaling() const { return update_scaling_; }
  bool GetAttachedRotation() const { return update_rotation_; }
  bool GetAttachedPosition() const { return update_position_; }
  float GetOffsetX() const { return offset_x_; }
  float GetOffsetY() const { return offset_y_; }
  float GetOffsetRotation() const { return offset_rotation_; }
  float GetOffsetScaleX() const { return offset_scale_x_; }
  float GetOffsetScaleY() const { return offset_scale_y_; }
  bool GetForcedVisibility() const { return forced_visibility_; }
  zk::skel::SkeletonAnimation* getSkeletonNode() const { return skeleton_; }

  // Records `name` (logged when the skeleton has no such animation).
  void ExcludedAnimationInList(const std::string& name);
  const std::vector<std::string>& GetExcludedAnimations() const { return excluded_animations_; }

  void Update(float dt) override;

 public:
  SkeletonSprite() = default;
  ~SkeletonSprite() override = default;

 private:
  bool InitWithImage(const std::string& file, const zk::Rect* rect,
                     zk::skel::SkeletonAnimation* skeleton);

  zk::skel::SkeletonAnimation* skeleton_ = nullptr;  // parent, not owned
  std::string bone_name_;                            // a copy: callers pass temporaries
  float offset_x_ = 0, offset_y_ = 0;
  float offset_scale_x_ = 0, offset_scale_y_ = 0;
  float offset_rotation_ = 0;
  bool update_scaling_ = true;
  bool update_rotation_ = true;
  bool update_position_ = true;
  bool forced_visibility_ = false;
  std::vector<std::string> excluded_animations_;
  zk::skel::Bone* bone_ = nullptr;  // owned by the skeleton
};
