// Skeleton JSON of any shape: loads or is rejected, and whatever loads can be
// posed and animated.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "skeleton/animation_state.h"
#include "skeleton/skeleton_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    zk::SetLogSink([](zk::LogLevel, std::string_view, std::string_view) {});
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto skeleton_data = zk::skel::ReadSkeletonJson(text, "fuzz.json");
  if (!skeleton_data) return 0;
  // One skeleton and one state serve all the animations, with no new objects in between, so later
  // ones also run on whatever the earlier ones left behind.
  zk::skel::Skeleton skeleton(skeleton_data);
  zk::skel::AnimationState state(skeleton_data);
  for (const zk::skel::Animation& animation : skeleton_data->animations) {
    state.SetAnimation(0, animation.name, true);
    // The zero step comes first, so the animation is applied before time moves; the steps then add
    // up to 0.1, 0.8 and 3.8.
    for (float dt : {0.0f, 0.1f, 0.7f, 3.0f}) {
      state.Update(dt);
      state.Apply(skeleton);
      skeleton.UpdateWorldTransform();
    }
  }
  return 0;
}
