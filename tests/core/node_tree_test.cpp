/*
 * Checks the node tree: draw order, opacity cascading, entering and leaving the running scene,
 * child lookup, and the refusal of a second parent. Draw tests visit DrawProbe nodes that add
 * their names to a shared vector, while lifecycle tests attach nodes to a running scene and step
 * frames. A parent holds its children, so a test that takes a node out and puts it back keeps a
 * reference of its own in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "tests/core/test_support.h"

namespace zk {
namespace {

using testing::DrawProbe;
using testing::EngineTest;
using testing::SlideX;

class NodeTreeTest : public EngineTest {};

// Children with negative z are drawn before the parent itself and the others after it; within one
// z the order of adding decides.
TEST_F(NodeTreeTest, DrawOrderFollowsZThenArrival) {
  std::vector<std::string> order;
  DrawProbe* parent = DrawProbe::Create("parent", &order);
  parent->AddChild(DrawProbe::Create("a0", &order), 0);
  parent->AddChild(DrawProbe::Create("b-1", &order), -1);
  parent->AddChild(DrawProbe::Create("c0", &order), 0);
  parent->AddChild(DrawProbe::Create("d1", &order), 1);
  parent->AddChild(DrawProbe::Create("e-1", &order), -1);
  NullRenderer r;
  parent->Visit(r, Affine::Identity(), false);
  EXPECT_EQ(order, (std::vector<std::string>{"b-1", "e-1", "parent", "a0", "c0", "d1"}));
}

TEST_F(NodeTreeTest, ReorderingCountsAsNewArrivalAndHiddenSubtreesAreSkipped) {
  std::vector<std::string> order;
  DrawProbe* parent = DrawProbe::Create("p", &order);
  DrawProbe* a = DrawProbe::Create("a", &order);
  DrawProbe* b = DrawProbe::Create("b", &order);
  DrawProbe* hidden = DrawProbe::Create("hidden", &order);
  hidden->AddChild(DrawProbe::Create("under-hidden", &order));
  parent->AddChild(a, 2);
  parent->AddChild(b, 2);
  parent->AddChild(hidden, 5);
  hidden->SetVisible(false);
  // Passing through z 1 makes `a` arrive anew at z 2, behind `b`, although its final z equals its
  // first.
  a->SetLocalZOrder(1);
  a->SetLocalZOrder(2);  // back to 2, but now after b
  NullRenderer r;
  parent->Visit(r, Affine::Identity(), false);
  EXPECT_EQ(order, (std::vector<std::string>{"p", "b", "a"}));
}

TEST_F(NodeTreeTest, OpacityCascadesOnlyWhenEnabled) {
  Node* parent = Node::Create();
  Node* child = Node::Create();
  Node* grandchild = Node::Create();
  parent->AddChild(child);
  child->AddChild(grandchild);
  child->SetOpacity(128);
  parent->SetOpacity(128);
  EXPECT_EQ(child->GetDisplayedOpacity(), 128);  // no cascade yet

  parent->SetCascadeOpacityEnabled(true);
  // The displayed value is the product of both opacities: 128 * 128 / 255 is about 64.
  EXPECT_EQ(child->GetDisplayedOpacity(), 64);
  EXPECT_EQ(grandchild->GetDisplayedOpacity(), 255);  // child does not cascade

  child->SetCascadeOpacityEnabled(true);
  EXPECT_EQ(grandchild->GetDisplayedOpacity(), 64);

  parent->SetOpacity(0);
  EXPECT_EQ(grandchild->GetDisplayedOpacity(), 0);
  EXPECT_EQ(child->GetOpacity(), 128);  // own value kept

  parent->SetCascadeOpacityEnabled(false);
  // With the cascade off, the child shows its own 128 again, even though the parent is still at 0.
  EXPECT_EQ(child->GetDisplayedOpacity(), 128);

  // A child added to a cascading parent takes the parent's opacity at once.
  parent->SetCascadeOpacityEnabled(true);
  Node* late = Node::Create();
  parent->AddChild(late);
  EXPECT_EQ(late->GetDisplayedOpacity(), 0);
}

TEST_F(NodeTreeTest, EnterExitAndCleanupReachTheSubtree) {
  Scene* scene = RunScene();
  Node* parent = Node::Create();
  Node* child = Node::Create();
  parent->AddChild(child);
  // Having a parent is not enough to run; the whole branch has to hang from the running scene.
  EXPECT_FALSE(child->IsRunning());
  scene->AddChild(parent);
  EXPECT_TRUE(child->IsRunning());

  child->RunAction(SlideX::Create(1));
  int fired = 0;
  child->ScheduleOnce([&](float) { ++fired; }, 0.1f, "later");
  EXPECT_EQ(child->GetNumberOfRunningActions(), 1u);

  // Removal drops the parent's hold on the node, so this reference keeps the subtree alive until
  // the scene takes it back.
  parent->Retain();
  parent->RemoveFromParent(/*cleanup=*/true);
  // Cleanup is called on the parent, yet it also removes the action and the timer of the child
  // below it.
  EXPECT_FALSE(child->IsRunning());
  EXPECT_EQ(child->GetNumberOfRunningActions(), 0u);
  EXPECT_FALSE(child->IsScheduled("later"));
  scene->AddChild(parent);
  parent->Release();
  // Twenty frames are about 0.33 s, well past the 0.1 s delay, so a surviving timer would have
  // fired by now.
  Frames(20);
  EXPECT_EQ(fired, 0);
}

TEST_F(NodeTreeTest, RemovingWithoutCleanupKeepsActionsForLater) {
  Scene* scene = RunScene();
  Node* node = Node::Create();
  scene->AddChild(node);
  node->RunAction(SlideX::Create(1));
  node->Retain();
  node->RemoveFromParent(/*cleanup=*/false);
  Frames(30);
  EXPECT_FLOAT_EQ(node->GetPosition().x, 0);  // not running: frozen
  scene->AddChild(node);
  node->Release();
  Frames(30);
  // Only the 30 frames after the node returns count: half of the one-second slide, which puts x at
  // 50.
  EXPECT_NEAR(node->GetPosition().x, 50, 1e-3);
}

TEST_F(NodeTreeTest, ChildLookupByTagAndName) {
  Node* parent = Node::Create();
  Node* a = Node::Create();
  Node* b = Node::Create();
  b->SetName("b");
  parent->AddChild(a, 0, 9999);
  // The second argument is the z order, not a tag, so looking up tag 1 below finds nothing.
  parent->AddChild(b, 1);
  EXPECT_EQ(parent->GetChildByTag(9999), a);
  EXPECT_EQ(parent->GetChildByTag(1), nullptr);
  EXPECT_EQ(parent->GetChildByName("b"), b);
  parent->RemoveChildByTag(9999);
  EXPECT_EQ(parent->GetChildByTag(9999), nullptr);
  EXPECT_EQ(parent->GetChildren().size(), 1u);
}

TEST_F(NodeTreeTest, AddingAChildTwiceIsRefusedWithAnAssertLog) {
  std::vector<std::string> lines;
  LogSink previous = SetLogSink(
      [&](LogLevel, std::string_view, std::string_view line) { lines.emplace_back(line); });
  Node* p1 = Node::Create();
  Node* p2 = Node::Create();
  Node* child = Node::Create();
  p1->AddChild(child);
  p2->AddChild(child);
  // The temporary sink writes to the local `lines`, so the old one is put back before a failing
  // ASSERT could leave the test early.
  SetLogSink(std::move(previous));
  EXPECT_EQ(child->GetParent(), p1);
  EXPECT_TRUE(p2->GetChildren().empty());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Assert failed: child already added. It can't be added again");
}

}  // namespace
}  // namespace zk
