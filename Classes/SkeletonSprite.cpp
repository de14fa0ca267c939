/*
 * Makes sprites that follow a skeleton's bone. A factory loads the picture, stores the skeleton
 * and adds the sprite to it; AttachBone then finds the bone by name, and Update writes the bone's
 * pose plus the offsets onto the sprite. The skeleton has to be stored before AttachBone is
 * called, because the lookup goes through it. The bone pointer is kept between frames, so it must
 * stay valid for as long as the sprite is updated.
 */
#include "Classes/SkeletonSprite.h"

#include "engine/core/log.h"
#include "engine/render/texture_cache.h"
#include "skeleton/skeleton_animation.h"

namespace {

SkeletonSprite* AddedTo(zk::skel::SkeletonAnimation* skeleton, SkeletonSprite* sprite, int z) {
  // With a null skeleton the sprite is still returned, but without a parent.
  if (sprite && skeleton) skeleton->AddChild(sprite, z);
  return sprite;
}

}  // namespace

SkeletonSprite* SkeletonSprite::create(const std::string& file,
                                       zk::skel::SkeletonAnimation* skeleton) {
  SkeletonSprite* sprite = zk::CreateWith<SkeletonSprite>(
      [&](SkeletonSprite* s) { return s->initWithFile(file, skeleton); });
  // The 0 for a null sprite only avoids reading through it; AddedTo adds nothing in that case.
  return AddedTo(skeleton, sprite, sprite ? sprite->GetLocalZOrder() : 0);
}

SkeletonSprite* SkeletonSprite::createBack(const std::string& file,
                                           zk::skel::SkeletonAnimation* skeleton) {
  SkeletonSprite* sprite = zk::CreateWith<SkeletonSprite>(
      [&](SkeletonSprite* s) { return s->initWithFile(file, skeleton); });
  return AddedTo(skeleton, sprite, -1);
}

SkeletonSprite* SkeletonSprite::create(const std::string& file, const zk::Rect& rect,
                                       zk::skel::SkeletonAnimation* skeleton) {
  SkeletonSprite* sprite = zk::CreateWith<SkeletonSprite>(
      [&](SkeletonSprite* s) { return s->initWithFile(file, rect, skeleton); });
  return AddedTo(skeleton, sprite, sprite ? sprite->GetLocalZOrder() : 0);
}

SkeletonSprite* SkeletonSprite::create() {
  // This path skips InitWithImage, so AttachBone finds no bone on such a sprite unless
  // initWithFile is called first.
  return zk::CreateWith<SkeletonSprite>(
      [](SkeletonSprite* s) { return s->InitWithTexture(nullptr, {}, false); });
}

bool SkeletonSprite::initWithFile(const std::string& file, zk::skel::SkeletonAnimation* skeleton) {
  if (file.empty()) {
    ZK_ASSERT_LOG(false, "Invalid filename for sprite");
    return false;
  }
  return InitWithImage(file, nullptr, skeleton);
}

bool SkeletonSprite::initWithFile(const std::string& file, const zk::Rect& rect,
                                  zk::skel::SkeletonAnimation* skeleton) {
  if (file.empty()) {
    zk::Logf(zk::LogLevel::kError, "engine", "%s function:%s line:%d", __FILE__, __func__,
             __LINE__);
    return false;
  }
  return InitWithImage(file, &rect, skeleton);
}

bool SkeletonSprite::InitWithImage(const std::string& file, const zk::Rect* rect,
                                   zk::skel::SkeletonAnimation* skeleton) {
  zk::Texture* texture = zk::TextureCache::Get().AddImage(file);
  // Leaves before the skeleton is stored or the update scheduled, so a failed load changes nothing
  // in the sprite.
  if (!texture) return false;
  const zk::Size size = texture->GetContentSize();
  const zk::Rect whole(0, 0, size.width, size.height);
  skeleton_ = skeleton;
  ScheduleUpdate();
  if (!InitWithTexture(texture, rect ? *rect : whole, false)) return false;
  // Through the file name as well, so tools see which picture the layer shows.
  SetTexture(file);
  // Set again after SetTexture, so the sprite ends up showing the requested part whatever that
  // call did to the rectangle.
  if (rect) SetTextureRect(*rect);
  return true;
}

void SkeletonSprite::AttachBone(const std::string& bone_name) {
  bone_name_ = bone_name;
  // A later call replaces the earlier bone. If the new name is not found, bone_ becomes null and
  // the sprite stops following, although bone_name_ keeps the name.
  bone_ = skeleton_ ? skeleton_->FindBone(bone_name) : nullptr;
  ZK_ASSERT_LOG(bone_ != nullptr, "Argument must be non-NULL, Can not find Bone");
}

void SkeletonSprite::AttachBone(const std::string& bone_name, float x, float y) {
  AttachBone(bone_name);
  SetOffsetPosition(x, y);
}

void SkeletonSprite::AttachBone(const std::string& bone_name, float x, float y, float scale_x,
                                float scale_y, float rotation) {
  AttachBone(bone_name, x, y);
  // Scale offsets are added, not multiplied, so 0 is neutral: a bone scale of 1 with offset 0.2
  // gives 1.2, while an offset of 1 would give 2.
  offset_scale_x_ = scale_x;
  offset_scale_y_ = scale_y;
  // Counted in the node's clockwise sense: offset 10 with the bone at 30 gives 10 - 30 = -20.
  offset_rotation_ = rotation;
}

void SkeletonSprite::ExcludedAnimationInList(const std::string& name) {
  const bool known = skeleton_ && skeleton_->FindAnimation(name) != nullptr;
  ZK_ASSERT_LOG(known, "Invalid Animation Name");
  excluded_animations_.push_back(name);
}

void SkeletonSprite::Update(float /*dt*/) {
  if (bone_name_.empty() || !bone_) return;
  // A part that is switched off keeps the last value written to it, so a caller can then set it by
  // hand.
  if (update_scaling_) {
    SetScaleXY(bone_->scale_x + offset_scale_x_, bone_->scale_y + offset_scale_y_);
  }
  // The bone turns counter-clockwise, nodes clockwise.
  if (update_rotation_) SetRotation(offset_rotation_ - bone_->rotation);
  // The offset is not turned with the bone: a bone at (100, 50) with offset (5, -3) puts the
  // sprite at (105, 47) at any angle.
  if (update_position_) SetPosition(bone_->world_x + offset_x_, bone_->world_y + offset_y_);
}
