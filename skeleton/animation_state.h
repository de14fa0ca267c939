// Plays animations on numbered tracks. Each frame: Update(dt) advances the
// tracks' time, Apply(skeleton) poses the skeleton from the setup pose with
// every track in order (a higher track overrides what it keys), and the
// caller then recomputes the world transform.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "skeleton/skeleton.h"

namespace zk::skel {

// Poses `skeleton` with `animation` at `time` seconds. Timelines whose first
// key is later than `time` leave their values alone. Rotation and translation
// keys add to the setup values, scale keys multiply the setup scale.
void ApplyAnimation(const Animation& animation, Skeleton& skeleton, float time);

// Where each timeline of one animation was sampled last (see KeyCursor),
// kept between frames by whoever plays it: the same pose as above, found
// with fewer steps. Made for its animation on first use (and again for
// another animation), no allocation after.
struct KeyCursors {
  KeyCursors() = default;
  explicit KeyCursors(const Animation& animation) { Reset(animation); }
  // Fits the cursors and the order below to `animation`, all starting over.
  void Reset(const Animation& animation);

  const Animation* animation = nullptr;
  // One per timeline: the bone timelines in `bone_order`'s order, then the
  // attachment and colour timelines in the animation's order.
  std::vector<KeyCursor> timelines;
  // The bone timelines grouped by property (runs[p] to runs[p + 1] are the
  // ones of property p), so that each group is sampled in a loop of its
  // own with its channel count and target known. Grouping leaves the pose
  // as the animation's order gives it, as groups write distinct fields; an
  // animation where it would not (a bone keyed by "translate" after
  // "translatex", say) keeps its own order in one group of mixed properties.
  struct Keyed {
    const BoneTimeline* timeline;  // one of the animation's
    size_t bone;
  };
  std::vector<Keyed> bone_order;
  static constexpr size_t kGroups = 11;  // ten properties, then the mixed group
  std::array<uint32_t, kGroups + 1> runs{};
};
void ApplyAnimation(const Animation& animation, Skeleton& skeleton, float time,
                    KeyCursors& cursors);

struct TrackEntry {
  const Animation* animation = nullptr;
  bool loop = false;
  float time = 0;
  // Time within the animation: wrapped when looping, held at the end otherwise.
  float AnimationTime() const;
  // Only speeds up the next Apply; never changes a pose.
  mutable KeyCursors cursors;
};

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

  // Starts `name` on `track` from time 0, replacing what the track played.
  // Unknown names are logged and leave the track as it was (nullptr).
  TrackEntry* SetAnimation(size_t track, std::string_view name, bool loop);
  TrackEntry* GetCurrent(size_t track);
  void ClearTrack(size_t track);
  void ClearTracks() { tracks_.clear(); }

  void Update(float dt);
  void Apply(Skeleton& skeleton) const;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<TrackEntry> tracks_;
};

}  // namespace zk::skel
