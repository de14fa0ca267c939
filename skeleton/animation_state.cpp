/*
 * Samples an animation's timelines at a given time and writes the results into a skeleton's bones
 * and slots. Two paths lead to the same pose: one takes the bone timelines in the animation's
 * order with fresh cursors, the other takes them grouped by property and keeps one cursor per
 * timeline between calls. KeyCursors::Reset builds that grouping, and the cursor overload of
 * ApplyAnimation calls it whenever it is handed a different animation. AnimationState keeps one
 * entry per track: Update moves the entries' times, and Apply resets the bones and then lays the
 * tracks over each other from track 0 up.
 */
#include "skeleton/animation_state.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace zk::skel {

namespace {

// Whether the property keys two values (x and y), else one.
constexpr bool IsPair(BoneProperty property) {
  return property == BoneProperty::kTranslate || property == BoneProperty::kScale ||
         property == BoneProperty::kShear;
}

// The fields a property writes: rotation, translation, scale or shear.
constexpr int FamilyOf(BoneProperty property) {
  switch (property) {
    case BoneProperty::kRotate:
      return 0;
    case BoneProperty::kTranslate:
    case BoneProperty::kTranslateX:
    case BoneProperty::kTranslateY:
      return 1;
    case BoneProperty::kScale:
    case BoneProperty::kScaleX:
    case BoneProperty::kScaleY:
      return 2;
    case BoneProperty::kShear:
    case BoneProperty::kShearX:
    case BoneProperty::kShearY:
      return 3;
  }
  return 0;
}
// One more than the highest number FamilyOf returns. Reset sizes and indexes its table with it, so
// a new family must raise it.
constexpr int kFamilies = 4;

// Sets the bone's field(s) of property P from its setup pose and the
// sampled values `v`.
template <BoneProperty P>
[[gnu::always_inline]] inline void Pose(Bone& bone, const float* v) {
  // The result is built from the setup pose, not from the bone's present value, so a later
  // timeline replaces an earlier one instead of adding to it. A setup rotation of 30 with a
  // sampled 15 gives 45 however often it is applied.
  const BoneData& s = *bone.data;
  if constexpr (P == BoneProperty::kRotate) {
    bone.rotation = s.rotation + v[0];
  } else if constexpr (P == BoneProperty::kTranslate) {
    bone.x = s.x + v[0];
    bone.y = s.y + v[1];
  } else if constexpr (P == BoneProperty::kTranslateX) {
    // The single-axis properties leave the other axis as it stands, so a bone can have separate
    // timelines for x and y.
    bone.x = s.x + v[0];
  } else if constexpr (P == BoneProperty::kTranslateY) {
    bone.y = s.y + v[0];
  } else if constexpr (P == BoneProperty::kScale) {
    bone.scale_x = s.scale_x * v[0];
    bone.scale_y = s.scale_y * v[1];
  } else if constexpr (P == BoneProperty::kScaleX) {
    bone.scale_x = s.scale_x * v[0];
  } else if constexpr (P == BoneProperty::kScaleY) {
    bone.scale_y = s.scale_y * v[0];
  } else if constexpr (P == BoneProperty::kShear) {
    bone.shear_x = s.shear_x + v[0];
    bone.shear_y = s.shear_y + v[1];
  } else if constexpr (P == BoneProperty::kShearX) {
    bone.shear_x = s.shear_x + v[0];
  } else {
    // The last branch takes whatever is left; the assertion stops a new property from silently
    // being posed as shear y.
    static_assert(P == BoneProperty::kShearY);
    bone.shear_y = s.shear_y + v[0];
  }
}

constexpr int ChannelsOf(BoneProperty property) {
  return IsPair(property) ? 2 : 1;
}

template <BoneProperty P>
[[gnu::always_inline]] inline void ApplyBoneTimelineOf(const BoneTimeline& tl, Bone* bones,
                                                       float time, KeyCursor& cursor) {
  // Room for two values, the most a bone property keys. When sampling reports nothing, the bone
  // keeps what it has.
  float v[2];
  if (tl.keys.SampleChannels<ChannelsOf(P)>(time, v, cursor))
    Pose<P>(bones[static_cast<size_t>(tl.bone)], v);
}

// Picks the typed version at run time, for loops whose timelines come in mixed properties;
// ApplyGroup makes this choice once for a whole group instead.
void ApplyBoneTimeline(const BoneTimeline& tl, Bone* bones, float time, KeyCursor& cursor) {
  switch (tl.property) {
    case BoneProperty::kRotate:
      return ApplyBoneTimelineOf<BoneProperty::kRotate>(tl, bones, time, cursor);
    case BoneProperty::kTranslate:
      return ApplyBoneTimelineOf<BoneProperty::kTranslate>(tl, bones, time, cursor);
    case BoneProperty::kTranslateX:
      return ApplyBoneTimelineOf<BoneProperty::kTranslateX>(tl, bones, time, cursor);
    case BoneProperty::kTranslateY:
      return ApplyBoneTimelineOf<BoneProperty::kTranslateY>(tl, bones, time, cursor);
    case BoneProperty::kScale:
      return ApplyBoneTimelineOf<BoneProperty::kScale>(tl, bones, time, cursor);
    case BoneProperty::kScaleX:
      return ApplyBoneTimelineOf<BoneProperty::kScaleX>(tl, bones, time, cursor);
    case BoneProperty::kScaleY:
      return ApplyBoneTimelineOf<BoneProperty::kScaleY>(tl, bones, time, cursor);
    case BoneProperty::kShear:
      return ApplyBoneTimelineOf<BoneProperty::kShear>(tl, bones, time, cursor);
    case BoneProperty::kShearX:
      return ApplyBoneTimelineOf<BoneProperty::kShearX>(tl, bones, time, cursor);
    case BoneProperty::kShearY:
      return ApplyBoneTimelineOf<BoneProperty::kShearY>(tl, bones, time, cursor);
  }
}

// One group of KeyCursors::bone_order, all of property P: a loop with
// nothing to decide per timeline but where its keys stand.
template <BoneProperty P>
void ApplyGroup(const KeyCursors& order, KeyCursor* cursors, Bone* bones, float time) {
  // The property's number is also its group's index. bone_order and the cursors run in parallel,
  // so both start at runs[g]: with runs[g] = 3 and runs[g + 1] = 5 the loop takes entries 3 and 4,
  // and equal bounds mean an empty group.
  constexpr size_t g = static_cast<size_t>(P);
  const KeyCursors::Keyed* keyed = order.bone_order.data() + order.runs[g];
  const KeyCursors::Keyed* const end = order.bone_order.data() + order.runs[g + 1];
  KeyCursor* cursor = cursors + order.runs[g];
  for (; keyed != end; ++keyed, ++cursor) {
    float v[2];
    // The group holds only timelines of P's channel count (see Reset).
    if (keyed->timeline->keys.template SampleKnownChannels<ChannelsOf(P)>(time, v, *cursor))
      Pose<P>(bones[keyed->bone], v);
  }
}

void ApplyAttachmentTimeline(const AttachmentTimeline& tl, Skeleton& skeleton, float time,
                             KeyCursor& cursor) {
  // Before the first key the slot keeps its attachment. Past this test there is at least one key
  // at or before `time`, so the search below has one to find.
  if (tl.times.empty() || time < tl.times.front()) return;
  const size_t i = KeyAtOrBefore(tl.times.data(), tl.times.size(), time, cursor.key);
  Slot& slot = skeleton.Slots()[static_cast<size_t>(tl.slot)];
  // Attachments switch at their key and are not blended. A key without a name empties the slot.
  // `names` must be as long as `times`, since one index serves both.
  slot.attachment = tl.names[i] ? skeleton.GetAttachment(tl.slot, *tl.names[i]) : nullptr;
}

void ApplyColorTimeline(const ColorTimeline& tl, Skeleton& skeleton, float time,
                        KeyCursor& cursor) {
  float v[4];
  if (!tl.keys.Sample(time, v, cursor)) return;
  Color4F& color = skeleton.Slots()[static_cast<size_t>(tl.slot)].color;
  // Sampled colours replace the slot's colour outright, unlike bone values, which build on the
  // setup pose. The kind must agree with the channel count of the keys: an alpha timeline has its
  // only value in v[0], not v[3].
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

// The slot timelines with their cursors in `cursors`, one each, or with
// none (null): then every search starts at the first key.
void ApplySlotTimelines(const Animation& animation, Skeleton& skeleton, float time,
                        KeyCursor* cursors) {
  KeyCursor scratch;
  // Hands out cursors in the order the two loops below ask for them, attachments before colours,
  // which is the layout KeyCursors::timelines has. Without an array, the one scratch cursor is
  // cleared on each call so that no timeline starts from another's position.
  auto cursor = [&]() -> KeyCursor& {
    if (cursors == nullptr) return scratch = KeyCursor{};
    return *cursors++;
  };
  for (const AttachmentTimeline& tl : animation.attachment_timelines)
    ApplyAttachmentTimeline(tl, skeleton, time, cursor());
  for (const ColorTimeline& tl : animation.color_timelines)
    ApplyColorTimeline(tl, skeleton, time, cursor());
}

}  // namespace

void ApplyAnimation(const Animation& animation, Skeleton& skeleton, float time) {
  Bone* bones = skeleton.Bones().data();
  // The animation's own order decides here: where two timelines write the same field of a bone,
  // the later one wins.
  for (const BoneTimeline& tl : animation.bone_timelines) {
    KeyCursor fresh;
    ApplyBoneTimeline(tl, bones, time, fresh);
  }
  ApplySlotTimelines(animation, skeleton, time, nullptr);
}

void ApplyAnimation(const Animation& animation, Skeleton& skeleton, float time,
                    KeyCursors& cursors) {
  // Animations are told apart by address, and bone_order points into the animation's own
  // timelines. The animation must therefore stay alive, with its timelines unchanged, for as long
  // as these cursors are used with it.
  if (cursors.animation != &animation) cursors.Reset(animation);
  KeyCursor* c = cursors.timelines.data();
  Bone* bones = skeleton.Bones().data();
  // Each call gets the whole cursor array and finds its part through `runs`. The calls must follow
  // the property numbers upwards, because the order check in Reset relies on that. If Reset kept
  // the animation's order, these groups are all empty and the loop below does the work.
  ApplyGroup<BoneProperty::kRotate>(cursors, c, bones, time);
  ApplyGroup<BoneProperty::kTranslate>(cursors, c, bones, time);
  ApplyGroup<BoneProperty::kTranslateX>(cursors, c, bones, time);
  ApplyGroup<BoneProperty::kTranslateY>(cursors, c, bones, time);
  ApplyGroup<BoneProperty::kScale>(cursors, c, bones, time);
  ApplyGroup<BoneProperty::kScaleX>(cursors, c, bones, time);
  ApplyGroup<BoneProperty::kScaleY>(cursors, c, bones, time);
  ApplyGroup<BoneProperty::kShear>(cursors, c, bones, time);
  ApplyGroup<BoneProperty::kShearX>(cursors, c, bones, time);
  ApplyGroup<BoneProperty::kShearY>(cursors, c, bones, time);
  constexpr size_t kMixed = KeyCursors::kGroups - 1;
  for (uint32_t j = cursors.runs[kMixed]; j < cursors.runs[kMixed + 1]; ++j) {
    ApplyBoneTimeline(*cursors.bone_order[j].timeline, bones, time, c[j]);
  }
  // The slot cursors start right after those of the bone timelines.
  ApplySlotTimelines(animation, skeleton, time, c + animation.bone_timelines.size());
}

void KeyCursors::Reset(const Animation& played) {
  animation = &played;
  timelines.assign(TimelineCount(played), KeyCursor{});
  const std::vector<BoneTimeline>& bone_timelines = played.bone_timelines;
  // Ties the group count to the enumeration: the highest property is number 9, so there are ten
  // properties, and the mixed group makes eleven.
  static_assert(static_cast<size_t>(BoneProperty::kShearY) + 2 == kGroups);
  // Grouping moves a timeline before those of lower properties, so it would
  // change the pose only where a bone's timeline follows one of a higher
  // property in the same family (both may write the same field).
  int bones = 0;
  for (const BoneTimeline& tl : bone_timelines) bones = std::max(bones, tl.bone + 1);
  // One cell per bone and family, holding the highest property number met so far, or -1 for none.
  // Bone 2 with family 1 uses cell 2 * 4 + 1 = 9.
  std::vector<int> highest(static_cast<size_t>(bones) * kFamilies, -1);
  bool keep_order = false;
  for (const BoneTimeline& tl : bone_timelines) {
    int& seen = highest[static_cast<size_t>(tl.bone) * kFamilies +
                        static_cast<size_t>(FamilyOf(tl.property))];
    const int property = static_cast<int>(tl.property);
    // Only a strictly lower number forces the old order. Two timelines of the same property on one
    // bone keep their sequence in the group, so the later one still wins.
    keep_order = keep_order || property < seen;
    seen = std::max(seen, property);
  }
  // A timeline of another channel count than its property's samples
  // nothing; the mixed group passes it by.
  auto group_of = [&](const BoneTimeline& tl) {
    const bool fits = tl.keys.Channels() == ChannelsOf(tl.property);
    return keep_order || !fits ? kGroups - 1 : static_cast<size_t>(tl.property);
  };
  runs.fill(0);
  // A counting sort. Each count goes one place up, so that the running sum turns runs[g] into the
  // start of group g and runs[g + 1] into its end: counts of 2, 0 and 3 become 0, 2, 2, 5.
  for (const BoneTimeline& tl : bone_timelines) ++runs[group_of(tl) + 1];
  for (size_t g = 0; g < kGroups; ++g) runs[g + 1] += runs[g];
  bone_order.assign(bone_timelines.size(), Keyed{});
  // The next free place in each group, copied so that `runs` keeps the starts. The last element of
  // `runs` is the total and starts no group, so it is left out.
  std::array<uint32_t, kGroups> next{};
  std::copy(runs.begin(), runs.end() - 1, next.begin());
  for (size_t i = 0; i < bone_timelines.size(); ++i)
    bone_order[next[group_of(bone_timelines[i])]++] = {&bone_timelines[i],
                                                       static_cast<size_t>(bone_timelines[i].bone)};
}

float TrackEntry::AnimationTime() const {
  const float duration = animation->duration;
  // An animation without length stays at its start; dividing by a zero duration in fmod would give
  // NaN.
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
  // Setting track 3 first creates tracks 0 to 2 as empty entries, which Update and Apply skip.
  // Growing can move the entries, so a TrackEntry pointer obtained earlier may no longer be valid
  // afterwards.
  if (track >= tracks_.size()) tracks_.resize(track + 1);
  // The cursors are made here, so that no frame allocates them.
  tracks_[track] = {animation, loop, 0, KeyCursors(*animation)};
  return &tracks_[track];
}

TrackEntry* AnimationState::GetCurrent(size_t track) {
  // A track beyond the end and one that is empty both give nullptr.
  return track < tracks_.size() && tracks_[track].animation ? &tracks_[track] : nullptr;
}

void AnimationState::ClearTrack(size_t track) {
  // The entry is emptied, not erased, so that higher tracks keep their numbers.
  if (track < tracks_.size()) tracks_[track] = {};
}

void AnimationState::Update(float dt) {
  for (TrackEntry& entry : tracks_) {
    if (entry.animation == nullptr) continue;
    entry.time += dt;
    // Keep looping time small so float precision does not drift over hours.
    if (entry.loop && entry.animation->duration > 0 && entry.time >= entry.animation->duration) {
      // With a duration of 2, a time of 2.2 becomes 0.2. A track that does not loop counts on past
      // the end, and AnimationTime holds it there.
      entry.time = std::fmod(entry.time, entry.animation->duration);
    }
  }
}

void AnimationState::Apply(Skeleton& skeleton) const {
  // Pose writes only fields that are keyed, so without this a field that no track keys any more
  // would keep last frame's value.
  skeleton.SetBonesToSetupPose();
  for (const TrackEntry& entry : tracks_) {
    // The entries' cursors move even though this method is const, so one state must not be applied
    // from two threads at once.
    if (entry.animation != nullptr)
      ApplyAnimation(*entry.animation, skeleton, entry.AnimationTime(), entry.cursors);
  }
}

}  // namespace zk::skel
