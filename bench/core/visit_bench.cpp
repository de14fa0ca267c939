// Transform upkeep of 5,000 nodes in one frame through Node::Visit with the
// null renderer: every node moved (aim: 50 ns per changed node), no node
// moved (next to nothing), and the bare affine products as the reference.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/core/renderer.h"

namespace {

constexpr int kGroups = 50;
constexpr int kPerGroup = 100;
constexpr int kNodes = kGroups * kPerGroup;

// A root with 50 groups of 100 leaves: the shape of a screen of buttons,
// items and their parts.
struct Tree {
  zk::Node* root = nullptr;
  std::vector<zk::Node*> leaves;
  Tree() {
    root = zk::Node::Create();
    root->Retain();
    for (int g = 0; g < kGroups; ++g) {
      zk::Node* group = zk::Node::Create();
      group->SetPosition(static_cast<float>(g), 0);
      root->AddChild(group);
      for (int i = 0; i < kPerGroup; ++i) {
        zk::Node* leaf = zk::Node::Create();
        leaf->SetPosition(static_cast<float>(i), static_cast<float>(g));
        leaf->SetRotation(static_cast<float>(i % 7));
        leaf->SetContentSize({10, 10});
        leaf->SetAnchorPoint({0.5f, 0.5f});
        group->AddChild(leaf);
        leaves.push_back(leaf);
      }
    }
    zk::ReleasePool::Drain();
  }
  ~Tree() { root->Release(); }
};

void SetPerNodeCounter(benchmark::State& state) {
  state.counters["per_node"] = benchmark::Counter(
      kNodes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_VisitAllNodesChanged(benchmark::State& state) {
  Tree tree;
  zk::NullRenderer renderer;
  tree.root->Visit(renderer, zk::Affine::Identity(), true);
  float wobble = 0;
  for (auto _ : state) {
    wobble = wobble > 0 ? 0 : 0.5f;
    for (zk::Node* leaf : tree.leaves) leaf->SetPositionX(leaf->GetPosition().x + wobble - 0.25f);
    tree.root->Visit(renderer, zk::Affine::Identity(), false);
  }
  benchmark::DoNotOptimize(tree.leaves.back()->CachedWorldTransform().tx);
  SetPerNodeCounter(state);
}
BENCHMARK(BM_VisitAllNodesChanged)->Unit(benchmark::kMicrosecond);

void BM_VisitNoNodeChanged(benchmark::State& state) {
  Tree tree;
  zk::NullRenderer renderer;
  tree.root->Visit(renderer, zk::Affine::Identity(), true);
  for (auto _ : state) {
    tree.root->Visit(renderer, zk::Affine::Identity(), false);
  }
  benchmark::DoNotOptimize(tree.leaves.back()->CachedWorldTransform().tx);
  SetPerNodeCounter(state);
}
BENCHMARK(BM_VisitNoNodeChanged)->Unit(benchmark::kMicrosecond);

// Reference: one local matrix build (rotation, scale, anchor) and one product
// with the parent per node, on plain values.
void BM_AffineProducts_Reference(benchmark::State& state) {
  std::vector<zk::Affine> world(kNodes);
  const zk::Affine parent{0.9f, 0.1f, -0.1f, 0.9f, 5, 7};
  float angle = 0;
  for (auto _ : state) {
    angle += 0.01f;
    for (int i = 0; i < kNodes; ++i) {
      const float rad = angle + static_cast<float>(i % 7);
      const float c = std::cos(rad), s = std::sin(rad);
      const zk::Affine local{c, -s, s, c, static_cast<float>(i) - 5 * c - 5 * s, 5 * s - 5 * c};
      world[i] = local.Then(parent);
    }
    benchmark::DoNotOptimize(world.data());
  }
  SetPerNodeCounter(state);
}
BENCHMARK(BM_AffineProducts_Reference)->Unit(benchmark::kMicrosecond);

}  // namespace
