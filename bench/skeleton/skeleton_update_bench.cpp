// Cost of one animation frame of a 40-bone skeleton (advance, sample every
// bone's rotate/translate/scale timelines, world transform), next to the
// world transform alone; and the same for the doll's own skeleton file
// ("Zelki_char_ps.json" of the generated pack) with its idle animation.
// Aims: at most 20 µs per frame, and at most 2x the world transform alone
// (frame_per_world_transform of the "FrameBesideWorldTransform" rows).
#include <benchmark/benchmark.h>

#include <chrono>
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

// A frame beside the world transform alone in one benchmark: blocks of each
// alternate (which goes first turns every iteration), so that both figures
// see the same machine at the same moments, and the ratio holds on a busy
// machine where two separate benchmarks drift apart. Time is per block of
// frames; the counters are per frame.
void FrameBesideWorldTransform(benchmark::State& st,
                               const std::shared_ptr<zk::skel::SkeletonData>& data) {
  if (!data) return st.SkipWithError("no skeleton");
  using Clock = std::chrono::steady_clock;
  constexpr int kBlock = 200;
  zk::skel::Skeleton still(data), posed(data);
  zk::skel::AnimationState state(data);
  state.SetAnimation(0, "still", true);
  auto world_transforms = [&] {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBlock; ++i) {
      still.UpdateWorldTransform();
      benchmark::DoNotOptimize(still.Bones().back().world_x);
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
  };
  auto frames = [&] {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBlock; ++i) {
      state.Update(1.0f / 60);
      state.Apply(posed);
      posed.UpdateWorldTransform();
      benchmark::DoNotOptimize(posed.Bones().back().world_x);
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
  };
  double frame_s = 0, world_s = 0;
  bool frames_first = false;
  for (auto _ : st) {
    double frame = 0;
    if ((frames_first = !frames_first)) {
      frame = frames();
      world_s += world_transforms();
    } else {
      world_s += world_transforms();
      frame = frames();
    }
    frame_s += frame;
    st.SetIterationTime(frame);
  }
  const double n = static_cast<double>(st.iterations()) * kBlock;
  st.counters["bones"] = static_cast<double>(data->bones.size());
  st.counters["frame_us"] = frame_s / n * 1e6;
  st.counters["world_transform_us"] = world_s / n * 1e6;
  st.counters["frame_per_world_transform"] = world_s > 0 ? frame_s / world_s : 0;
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

void BM_FrameBesideWorldTransform(benchmark::State& st) {
  FrameBesideWorldTransform(st, Load());
}
BENCHMARK(BM_FrameBesideWorldTransform)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DollFrameBesideWorldTransform(benchmark::State& st) {
  FrameBesideWorldTransform(st, LoadDoll());
}
BENCHMARK(BM_DollFrameBesideWorldTransform)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
