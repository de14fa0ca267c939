// Cost of one animation frame of a 40-bone skeleton (advance, sample every
// bone's rotate/translate/scale timelines, world transform), next to the
// world transform alone; and the same for the doll's own skeleton file
// ("Zelki_char_ps.json" of the generated pack) with its idle animation.
// Aims: at most 20 µs per frame, and at most 2x the world transform alone.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "skeleton/animation_state.h"
#include "skeleton/skeleton_json.h"

namespace {

constexpr int kBones = 40;

// A chain of five-bone limbs; every bone keyed on all three timelines, half
// of the segments Bezier curves.
std::string FortyBoneJson() {
  std::string bones = R"({"name": "b0"})", timelines;
  for (int i = 1; i < kBones; ++i) {
    const std::string parent = "b" + std::to_string(i % 5 == 0 ? 0 : i - 1);
    bones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": ")" + parent +
             R"(", "x": 12, "rotation": 7, "scaleX": 1.01})";
  }
  for (int i = 0; i < kBones; ++i) {
    if (i) timelines += ", ";
    timelines += R"("b)" + std::to_string(i) + R"(": {
      "rotate": [{"value": 0, "curve": [0.3, 0, 0.6, 20]}, {"time": 1, "value": 20}, {"time": 2, "value": 0}],
      "translate": [{"x": 0, "y": 0}, {"time": 1, "x": 4, "y": -3, "curve": [1.3, 4, 1.6, 2, 1.3, -3, 1.7, 0]}, {"time": 2}],
      "scale": [{"x": 1, "y": 1}, {"time": 1, "x": 1.1, "y": 0.9}, {"time": 2}]})";
  }
  return R"({"skeleton": {"spine": "4.1.0"}, "bones": [)" + bones +
         R"(], "animations": {"still": {"bones": {)" + timelines + "}}}}";
}

std::shared_ptr<zk::skel::SkeletonData> Load() {
  auto data = zk::skel::ReadSkeletonJson(FortyBoneJson(), "bench.json");
  if (!data || data->bones.size() != kBones) zk::LogError("bench skeleton failed to load");
  return data;
}

// The world transform alone, or a whole animation frame of the "still"
// animation, of `data`.
void WorldTransformOnly(benchmark::State& st, const std::shared_ptr<zk::skel::SkeletonData>& data) {
  if (!data) return st.SkipWithError("no skeleton");
  zk::skel::Skeleton skeleton(data);
  for (auto _ : st) {
    skeleton.UpdateWorldTransform();
    benchmark::DoNotOptimize(skeleton.Bones().back().world_x);
  }
  st.counters["bones"] = static_cast<double>(data->bones.size());
}

void AnimationFrame(benchmark::State& st, const std::shared_ptr<zk::skel::SkeletonData>& data) {
  if (!data) return st.SkipWithError("no skeleton");
  zk::skel::Skeleton skeleton(data);
  zk::skel::AnimationState state(data);
  state.SetAnimation(0, "still", true);
  for (auto _ : st) {
    state.Update(1.0f / 60);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    benchmark::DoNotOptimize(skeleton.Bones().back().world_x);
  }
  st.counters["bones"] = static_cast<double>(data->bones.size());
}

std::shared_ptr<zk::skel::SkeletonData> LoadDoll() {
  std::ifstream in(std::string(ZK_ASSET_DIR) + "/Zelki_char_ps.json");
  std::stringstream text;
  text << in.rdbuf();
  auto data = zk::skel::ReadSkeletonJson(text.str(), "Zelki_char_ps.json");
  if (!data || !data->FindAnimation("still")) {
    zk::LogError("the doll's skeleton failed to load (build zk_assets)");
    return nullptr;
  }
  return data;
}

void BM_WorldTransformOnly(benchmark::State& st) {
  WorldTransformOnly(st, Load());
}
BENCHMARK(BM_WorldTransformOnly)->Unit(benchmark::kMicrosecond);

void BM_AnimationFrame(benchmark::State& st) {
  AnimationFrame(st, Load());
}
BENCHMARK(BM_AnimationFrame)->Unit(benchmark::kMicrosecond);

void BM_DollWorldTransformOnly(benchmark::State& st) {
  WorldTransformOnly(st, LoadDoll());
}
BENCHMARK(BM_DollWorldTransformOnly)->Unit(benchmark::kMicrosecond);

void BM_DollAnimationFrame(benchmark::State& st) {
  AnimationFrame(st, LoadDoll());
}
BENCHMARK(BM_DollAnimationFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
