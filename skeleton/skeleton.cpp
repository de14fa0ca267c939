/*
 * Turns local bone poses into skeleton-space transforms and resolves slot attachments by skin. The
 * constructor links bones and slots to their setup data by pointer, then poses and computes world
 * transforms once; after any later change to a local pose, UpdateWorldTransform must run before
 * the world values are read. Parents, slots and the draw order point into bones_ and slots_, so
 * neither vector may be resized after construction.
 */
#include "skeleton/skeleton.h"

#include <cmath>

namespace zk::skel {

namespace {

constexpr float kRadToDeg = 180.0f / kPi;

struct Matrix {
  float a, b, c, d;
  Matrix operator*(const Matrix& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d};
  }
};

Matrix LocalMatrix(const Bone& bone) {
  const float rx = DegToRad(bone.rotation + bone.shear_x);
  // The Y axis stands 90 degrees ahead of the X axis, so with no rotation or shear and scale 1 the
  // result is the identity.
  const float ry = DegToRad(bone.rotation + 90 + bone.shear_y);
  return {std::cos(rx) * bone.scale_x, std::cos(ry) * bone.scale_y, std::sin(rx) * bone.scale_x,
          std::sin(ry) * bone.scale_y};
}

Matrix Rotation(float cs, float sn) {
  return {cs, -sn, sn, cs};
}

// The part of the parent's matrix a bone takes, by inherit mode. The parent
// is split as P = R(θ)·U (θ the angle of its X axis, U upper triangular:
// scale and shear); dropping rotation keeps U, dropping scale keeps R(θ).
Matrix Inherited(const Matrix& p, Inherit mode) {
  const float len = std::sqrt(p.a * p.a + p.c * p.c);
  const float det = p.a * p.d - p.b * p.c;
  // A parent whose X axis has collapsed to almost zero length counts as unrotated, which avoids
  // dividing by zero.
  const float cs = len > 1e-6f ? p.a / len : 1.0f, sn = len > 1e-6f ? p.c / len : 0.0f;
  switch (mode) {
    case Inherit::kNormal:
      return p;
    case Inherit::kOnlyTranslation:
      return {1, 0, 0, 1};
    case Inherit::kNoRotationOrReflection: {
      const Matrix u = Rotation(cs, -sn) * p;  // R(-θ)·P
      // Dividing the area by the X length gives the Y extent, and the absolute value removes a
      // reflection. P = {0, -3, 2, 0} has len 2 and det 6, giving {2, 0, 0, 3}.
      return {u.a, u.b, 0, len > 1e-6f ? std::fabs(det) / len : 0.0f};
    }
    case Inherit::kNoScale:
      // A reflected parent still mirrors its children's Y axis.
      return Rotation(cs, sn) * Matrix{1, 0, 0, det < 0 ? -1.0f : 1.0f};
    case Inherit::kNoScaleOrReflection:
      return Rotation(cs, sn);
  }
  return p;
}

}  // namespace

float Bone::WorldRotationX() const {
  // The first column (a, c) is the image of the X axis: a = 0, c = 2 gives 90.
  return std::atan2(c, a) * kRadToDeg;
}

void Slot::SetToSetupPose() {
  color = data->color;
  // The setup attachment is only a name here; SetSlotsToSetupPose resolves it, as that needs the
  // skins.
  attachment = nullptr;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  // Sized in full before any element's address is taken, so the parent pointers below stay valid.
  bones_.resize(data_->bones.size());
  for (size_t i = 0; i < bones_.size(); ++i) {
    const BoneData& bd = data_->bones[i];
    bones_[i].data = &bd;
    bones_[i].parent = bd.parent >= 0 ? &bones_[static_cast<size_t>(bd.parent)] : nullptr;
  }
  slots_.resize(data_->slots.size());
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].data = &data_->slots[i];
    slots_[i].bone = &bones_[static_cast<size_t>(data_->slots[i].bone)];
  }
  SetToSetupPose();
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
  const int i = data_->FindBoneIndex(name);
  return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
  const int i = data_->FindSlotIndex(name);
  return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)];
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& bone : bones_) bone.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
  draw_order_.clear();
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    slot.SetToSetupPose();
    // Resolved through the current skin; a name that no skin has leaves the slot empty.
    if (!slot.data->attachment.empty())
      slot.attachment = GetAttachment(static_cast<int>(i), slot.data->attachment);
    draw_order_.push_back(&slot);
  }
}

void Skeleton::UpdateWorldTransform() {
  // Bones are stored parents first, so one pass suffices.
  for (Bone& bone : bones_) {
    const Matrix l = LocalMatrix(bone);
    if (bone.parent == nullptr) {
      bone.a = l.a;
      bone.b = l.b;
      bone.c = l.c;
      bone.d = l.d;
      bone.world_x = bone.x;
      bone.world_y = bone.y;
      continue;
    }
    const Bone& p = *bone.parent;
    bone.world_x = p.a * bone.x + p.b * bone.y + p.world_x;
    bone.world_y = p.c * bone.x + p.d * bone.y + p.world_y;
    // The inherit mode affects only the axes; the origin above always uses the parent's full
    // matrix.
    const Matrix m = Inherited({p.a, p.b, p.c, p.d}, bone.data->inherit) * l;
    bone.a = m.a;
    bone.b = m.b;
    bone.c = m.c;
    bone.d = m.d;
  }
}

// Slots keep the attachments they hold; the new skin counts from the next lookup. An unknown name
// leaves the current skin in place.
bool Skeleton::SetSkin(std::string_view name) {
  const Skin* skin = data_->FindSkin(name);
  if (skin == nullptr) return false;
  skin_ = skin;
  return true;
}

const RegionAttachment* Skeleton::GetAttachment(int slot, std::string_view name) const {
  const std::pair<int, std::string> key{slot, std::string(name)};
  // skin_ is null until SetSkin succeeds, and then only the default skin is searched.
  for (const Skin* skin : {skin_, data_->skins.empty() ? nullptr : &data_->skins.front()}) {
    if (skin == nullptr) continue;
    const auto it = skin->attachments.find(key);
    if (it != skin->attachments.end()) return &data_->attachments[static_cast<size_t>(it->second)];
  }
  return nullptr;
}

bool Skeleton::SetAttachment(std::string_view slot_name, std::string_view name) {
  Slot* slot = FindSlot(slot_name);
  if (slot == nullptr) return false;
  if (name.empty()) {
    slot->attachment = nullptr;
    return true;
  }
  const RegionAttachment* att = GetAttachment(slot->data->index, name);
  if (att == nullptr) return false;
  slot->attachment = att;
  return true;
}

}  // namespace zk::skel
