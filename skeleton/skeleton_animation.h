// The scene-graph node of an animated skeleton. Each frame its update (run
// before its children's) advances the animation state, poses the skeleton
// and recomputes the world transform; drawing hands the region attachments,
// in draw order, to the renderer as quads in the node's space. Children with
// a negative z-order are drawn under the skeleton, the others over it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "skeleton/animation_state.h"
#include "skeleton/skeleton.h"

namespace zk {
class Texture;
}

namespace zk::skel {

class SkeletonAnimation : public Node {
 public:
  // Update priority: lower runs first, so followers reading bones see this frame's pose.
  static constexpr int kUpdatePriority = -1;

  // Loads through zk::FileUtils; page images are looked up beside the atlas.
  // nullptr when anything fails to load (one log line naming the file).
  static SkeletonAnimation* CreateWithFiles(const std::string& json_file,
                                            const std::string& atlas_file, float scale = 1);
  // Shares already loaded data; `textures` per page, may be shorter or null entries.
  static SkeletonAnimation* CreateWithData(std::shared_ptr<const SkeletonData> data,
                                           std::vector<RefPtr<Texture>> textures = {});

  const char* TypeName() const override { return "Skeleton"; }

  // Starts a looping or one-shot animation on a track and poses the skeleton
  // at its start. Unknown names are logged; nullptr then.
  TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
  Bone* FindBone(const std::string& name) { return skeleton_->FindBone(name); }
  Slot* FindSlot(const std::string& name) { return skeleton_->FindSlot(name); }
  const std::vector<Animation>& GetAnimations() const { return data_->animations; }
  const Animation* FindAnimation(const std::string& name) const {
    return data_->FindAnimation(name);
  }

  Skeleton& GetSkeleton() { return *skeleton_; }
  AnimationState& GetState() { return *state_; }
  const SkeletonData& GetData() const { return *data_; }
  void SetTimeScale(float scale) { time_scale_ = scale; }
  float GetTimeScale() const { return time_scale_; }

  void Update(float dt) override;
  void Draw(Renderer& renderer, const Affine& world) override;

  // How page images become textures. The default goes through the engine's
  // texture cache; tests and tools may replace it (an empty function restores it).
  using TextureLoader = std::function<RefPtr<Texture>(const std::string& image_path)>;
  static void SetTextureLoader(TextureLoader loader);

  SkeletonAnimation() = default;
  ~SkeletonAnimation() override;

 private:
  bool InitWithData(std::shared_ptr<const SkeletonData> data,
                    std::vector<RefPtr<Texture>> textures);
  const std::vector<Quad>& CellsOf(const RegionAttachment& att, const Texture* texture);
  void Pose();

  std::shared_ptr<const SkeletonData> data_;
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  std::vector<RefPtr<Texture>> textures_;
  // Each drawn attachment's picture without its clear cells, in the
  // attachment's own space, made on its first draw (empty: drawn whole).
  std::unordered_map<const RegionAttachment*, std::vector<Quad>> cells_;
  float time_scale_ = 1;
};

}  // namespace zk::skel
