// One frame of 10,000 running actions (a third each: a MoveBy looped forever,
// a looped sequence of ScaleTo and RotateBy, a long FadeTo), next to the same
// property writes done directly without actions. Aim: 100 ns per action step.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/actions.h"
#include "engine/core/action_manager.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"

namespace {

constexpr int kActions = 10000;
constexpr float kFrame = 1.0f / 60;

// Nodes kept alive for the benchmark; released with the fixture.
struct Nodes {
  std::vector<zk::Node*> nodes;
  explicit Nodes(int n) {
    for (int i = 0; i < n; ++i) {
      zk::Node* node = zk::Node::Create();
      node->Retain();
      nodes.push_back(node);
    }
    zk::ReleasePool::Drain();
  }
  ~Nodes() {
    for (zk::Node* node : nodes) node->Release();
  }
};

zk::Action* MixedAction(int i) {
  switch (i % 3) {
    case 0:
      return zk::RepeatForever::Create(zk::MoveBy::Create(0.5f, {3, 1}));
    case 1:
      return zk::RepeatForever::Create(
          zk::Sequence::Create(zk::ScaleTo::Create(0.4f, 1.5f), zk::RotateBy::Create(0.6f, 90)));
    default:
      return zk::FadeTo::Create(1e6f, 0);  // runs for the whole benchmark
  }
}

void SetPerActionCounter(benchmark::State& state) {
  state.counters["per_action_step"] = benchmark::Counter(
      kActions, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_StepMixedActions(benchmark::State& state) {
  Nodes nodes(kActions);
  zk::ActionManager manager;
  for (int i = 0; i < kActions; ++i) manager.AddAction(MixedAction(i), nodes.nodes[i], false);
  zk::ReleasePool::Drain();
  for (auto _ : state) {
    manager.Update(kFrame);
  }
  benchmark::DoNotOptimize(nodes.nodes.back()->GetOpacity());
  if (manager.NumberOfRunningActions() != kActions) state.SkipWithError("actions ended early");
  SetPerActionCounter(state);
  manager.RemoveAll();
}
BENCHMARK(BM_StepMixedActions)->Unit(benchmark::kMicrosecond);

// Reference: the same kinds of property writes with the interpolation done
// inline, no action objects.
void BM_DirectPropertyWrites_Reference(benchmark::State& state) {
  Nodes nodes(kActions);
  float t = 0;
  for (auto _ : state) {
    t = t >= 1 ? 0 : t + kFrame;
    for (int i = 0; i < kActions; ++i) {
      zk::Node* node = nodes.nodes[i];
      switch (i % 3) {
        case 0:
          node->SetPosition(3 * t, t);
          break;
        case 1:
          node->SetScale(1 + 0.5f * t);
          break;
        default:
          node->SetOpacity(static_cast<uint8_t>(255 * (1 - t)));
      }
    }
  }
  benchmark::DoNotOptimize(nodes.nodes.back()->GetOpacity());
  SetPerActionCounter(state);
}
BENCHMARK(BM_DirectPropertyWrites_Reference)->Unit(benchmark::kMicrosecond);

}  // namespace
