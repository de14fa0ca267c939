#include "skeleton/animation_state.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace zk::skel {

namespace {

// Whether the property keys two values (x and y), else one.
bool IsPair(BoneProperty property) {
  return property == BoneProperty::kTranslate || property == BoneProperty::kScale ||
         property == BoneProperty::kShear;
}

void ApplyBoneTimeline(const BoneTimeline& tl, Skeleton& skeleton, float time, KeyCursor& cursor) {
  float v[2];
  const bool sampled = IsPair(tl.property) ? tl.keys.SampleChannels<2>(time, v, cursor)
                                           : tl.keys.SampleChannels<1>(time, v, cursor);
  if (!sampled) return;
  Bone& bone = skeleton.Bones()[static_cast<size_t>(tl.bone)];
  const BoneData& s = *bone.data;
  switch (tl.property) {
    case BoneProperty::kRotate:
      bone.rotation = s.rotation + v[0];
      break;
    case BoneProperty::kTranslate:
      bone.x = s.x + v[0];
      bone.y = s.y + v[1];
      break;
    case BoneProperty::kTranslateX:
      bone.x = s.x + v[0];
      break;
    case BoneProperty::kTranslateY:
      bone.y = s.y + v[0];
      break;
    case BoneProperty::kScale:
      bone.scale_x = s.scale_x * v[0];
      bone.scale_y = s.scale_y * v[1];
      break;
    case BoneProperty::kScaleX:
      bone.scale_x = s.scale_x * v[0];
      break;
    case BoneProperty::kScaleY:
      bone.scale_y = s.scale_y * v[0];
      break;
    case BoneProperty::kShear:
      bone.shear_x = s.shear_x + v[0];
      bone.shear_y = s.shear_y + v[1];
      break;
    case BoneProperty::kShearX:
      bone.shear_x = s.shear_x + v[0];
      break;
    case BoneProperty::kShearY:
      bone.shear_y = s.shear_y + v[0];
      break;
  }
}

void ApplyAttachmentTimeline(const AttachmentTimeline& tl, Skeleton& skeleton, float time,
                             KeyCursor& cursor) {
  if (tl.times.empty() || time < tl.times.front()) return;
  const size_t i = KeyAtOrBefore(tl.times.data(), tl.times.size(), time, cursor.key);
  Slot& slot = skeleton.Slots()[static_cast<size_t>(tl.slot)];
  slot.attachment = tl.names[i] ? skeleton.GetAttachment(tl.slot, *tl.names[i]) : nullptr;
}

void ApplyColorTimeline(const ColorTimeline& tl, Skeleton& skeleton, float time,
                        KeyCursor& cursor) {
  float v[4];
  if (!tl.keys.Sample(time, v, cursor)) return;
  Color4F& color = skeleton.Slots()[static_cast<size_t>(tl.slot)].color;
  switch (tl.kind) {
    case ColorTimeline::Kind::kRgba:
      color = {v[0], v[1], v[2], v[3]};
      break;
    case ColorTimeline::Kind::kRgb:
      color = {v[0], v[1], v[2], color.a};
      break;
    case ColorTimeline::Kind::kAlpha:
      color.a = v[0];
      break;
  }
}

size_t TimelineCount(const Animation& animation) {
  return animation.bone_timelines.size() + animation.attachment_timelines.size() +
         animation.color_timelines.size();
}

// `cursors` holds one per timeline, or is null: then every search starts at the first key.
void Apply(const Animation& animation, Skeleton& skeleton, float time, KeyCursor* cursors) {
  KeyCursor scratch;
  size_t next = 0;
  auto cursor = [&]() -> KeyCursor& {
    if (cursors == nullptr) return scratch = KeyCursor{};
    return cursors[next++];
  };
  for (const BoneTimeline& tl : animation.bone_timelines)
    ApplyBoneTimeline(tl, skeleton, time, cursor());
  for (const AttachmentTimeline& tl : animation.attachment_timelines)
    ApplyAttachmentTimeline(tl, skeleton, time, cursor());
  for (const ColorTimeline& tl : animation.color_timelines)
    ApplyColorTimeline(tl, skeleton, time, cursor());
}

}  // namespace

void ApplyAnimation(const Animation& animation, Skeleton& skeleton, float time) {
  Apply(animation, skeleton, time, nullptr);
}

void ApplyAnimation(const Animation& animation, Skeleton& skeleton, float time,
                    KeyCursors& cursors) {
  if (cursors.animation != &animation) {
    cursors.timelines.assign(TimelineCount(animation), KeyCursor{});
    cursors.animation = &animation;
  }
  Apply(animation, skeleton, time, cursors.timelines.data());
}

float TrackEntry::AnimationTime() const {
  const float duration = animation->duration;
  if (duration <= 0) return 0;
  if (!loop) return std::min(time, duration);
  return std::fmod(time, duration);
}

TrackEntry* AnimationState::SetAnimation(size_t track, std::string_view name, bool loop) {
  const Animation* animation = data_->FindAnimation(name);
  if (animation == nullptr) {
    Logf(LogLevel::kError, "skeleton", "animation not found: %s", std::string(name).c_str());
    return nullptr;
  }
  if (track >= tracks_.size()) tracks_.resize(track + 1);
  // The cursors are made here, so that no frame allocates them.
  tracks_[track] = {
      animation, loop, 0, {animation, std::vector<KeyCursor>(TimelineCount(*animation))}};
  return &tracks_[track];
}

TrackEntry* AnimationState::GetCurrent(size_t track) {
  return track < tracks_.size() && tracks_[track].animation ? &tracks_[track] : nullptr;
}

void AnimationState::ClearTrack(size_t track) {
  if (track < tracks_.size()) tracks_[track] = {};
}

void AnimationState::Update(float dt) {
  for (TrackEntry& entry : tracks_) {
    if (entry.animation == nullptr) continue;
    entry.time += dt;
    // Keep looping time small so float precision does not drift over hours.
    if (entry.loop && entry.animation->duration > 0 && entry.time >= entry.animation->duration) {
      entry.time = std::fmod(entry.time, entry.animation->duration);
    }
  }
}

void AnimationState::Apply(Skeleton& skeleton) const {
  skeleton.SetBonesToSetupPose();
  for (const TrackEntry& entry : tracks_) {
    if (entry.animation != nullptr)
      ApplyAnimation(*entry.animation, skeleton, entry.AnimationTime(), entry.cursors);
  }
}

}  // namespace zk::skel
