/*
 * Checks which listeners the event dispatcher asks, in what order, and what coordinates they see.
 * The fixture runs a scene in a 200x200 window; AddBox places touchable nodes in it, and Send or
 * TapAt feeds touches to the Director's shared dispatcher. Box handlers append "name:phase" to
 * log_, so comparing that vector checks both who was called and in which order. Listeners tied to
 * a node follow the scene graph, while those with a fixed priority run before or after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "tests/core/test_support.h"

namespace zk {
namespace {

using testing::EngineTest;

class EventTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Director::Get().SetWinSize({200, 200});
    scene_ = RunScene();
  }

  // A 100x100 node at `pos` whose listener claims touches inside it.
  Node* AddBox(Node* parent, const std::string& name, Vec2 pos, int z, bool swallow) {
    // The box keeps its corner at `pos`, so one at {50, 50} covers 50 to 150 on both axes and
    // overlaps one at {0, 0} between 50 and 100.
    Node* box = Node::Create();
    box->SetContentSize({100, 100});
    box->SetPosition(pos);
    parent->AddChild(box, z);
    auto* l = EventListenerTouchOneByOne::Create();
    l->SetSwallowTouches(swallow);
    // The point is tested in the box's own space, so the check holds wherever the box or its
    // parent stands. Returning false declines the touch, and this listener then gets no moved or
    // ended call for it.
    l->on_touch_began = [this, box, name](zk::Touch* t, Event*) {
      Vec2 p = box->ConvertToNodeSpace(t->GetLocation());
      if (!Rect(0, 0, 100, 100).Contains(p)) return false;
      log_.push_back(name + ":began");
      return true;
    };
    l->on_touch_moved = [this, name](zk::Touch*, Event*) { log_.push_back(name + ":moved"); };
    l->on_touch_ended = [this, name](zk::Touch*, Event*) { log_.push_back(name + ":ended"); };
    Director::Get().GetEventDispatcher().AddListenerWithSceneGraphPriority(l, box);
    return box;
  }

  // Takes engine coordinates, origin bottom-left, and flips y for the dispatcher: (10, 10) is sent
  // as (10, 190). The 200 must match the window height set in SetUp.
  void Send(TouchPhase phase, Vec2 engine_point) {
    // The dispatcher takes view coordinates, origin top-left.
    Director::Get().GetEventDispatcher().DispatchTouch(phase, 0,
                                                       {engine_point.x, 200 - engine_point.y}, 200);
  }
  // The moved phase is sent at the same point and still reaches the claimers, so a claimed tap
  // logs three entries.
  void TapAt(Vec2 p) {
    Send(TouchPhase::kBegan, p);
    Send(TouchPhase::kMoved, p);
    Send(TouchPhase::kEnded, p);
  }

  Scene* scene_ = nullptr;
  std::vector<std::string> log_;
};

TEST_F(EventTest, TopmostNodeIsAskedFirstAndSwallowStopsTheRest) {
  AddBox(scene_, "low", {0, 0}, 0, true);
  AddBox(scene_, "high", {50, 50}, 1, true);
  TapAt({75, 75});
  EXPECT_EQ(log_, (std::vector<std::string>{"high:began", "high:moved", "high:ended"}));
  log_.clear();
  TapAt({25, 25});  // only the low box is there
  EXPECT_EQ(log_, (std::vector<std::string>{"low:began", "low:moved", "low:ended"}));
}

// The order is kept within each phase: both boxes get began before either gets moved.
TEST_F(EventTest, WithoutSwallowingEveryClaimerReceivesTheTouch) {
  AddBox(scene_, "low", {0, 0}, 0, false);
  AddBox(scene_, "high", {50, 50}, 1, false);
  TapAt({75, 75});
  EXPECT_EQ(log_, (std::vector<std::string>{"high:began", "low:began", "high:moved", "low:moved",
                                            "high:ended", "low:ended"}));
}

// Touch order is the reverse of draw order: a child with z 1 is drawn over its parent and asked
// first, one with z -1 is drawn beneath it and asked last.
TEST_F(EventTest, ChildrenOverTheParentComeFirstAndNegativeZChildrenAfter) {
  Node* parent = AddBox(scene_, "parent", {0, 0}, 0, false);
  AddBox(parent, "over", {0, 0}, 1, false);
  AddBox(parent, "under", {0, 0}, -1, false);
  Send(TouchPhase::kBegan, {10, 10});
  EXPECT_EQ(log_, (std::vector<std::string>{"over:began", "parent:began", "under:began"}));
}

// With equal z the later child lies on top, so it is asked first and its swallowing keeps "first"
// out of the log.
TEST_F(EventTest, ArrivalOrderDecidesAmongEqualZ) {
  AddBox(scene_, "first", {0, 0}, 0, true);
  AddBox(scene_, "second", {0, 0}, 0, true);
  Send(TouchPhase::kBegan, {10, 10});
  EXPECT_EQ(log_, (std::vector<std::string>{"second:began"}));
}

TEST_F(EventTest, GlobalSwitchOffDropsAllInput) {
  AddBox(scene_, "box", {0, 0}, 0, true);
  Director::Get().GetEventDispatcher().SetEnabled(false);
  TapAt({10, 10});
  EXPECT_TRUE(log_.empty());
  Director::Get().GetEventDispatcher().SetEnabled(true);
  TapAt({10, 10});
  EXPECT_EQ(log_.size(), 3u);
}

TEST_F(EventTest, NodesOutsideTheRunningSceneOrPausedGetNothing) {
  Node* detached = Node::Create();
  // The detached node has no parent to hold it, so the test keeps its own reference until the
  // Release at the end.
  detached->Retain();
  AddBox(detached, "detached", {0, 0}, 0, false);
  Node* paused = AddBox(scene_, "paused", {0, 0}, 0, false);
  paused->Pause();
  TapAt({10, 10});
  EXPECT_TRUE(log_.empty());
  paused->Resume();
  TapAt({10, 10});
  EXPECT_EQ(log_.front(), "paused:began");
  detached->Release();
}

// Negative priorities come before the scene graph and positive ones after it. The fixed handlers
// decline and the box does not swallow, so the touch passes through all three.
TEST_F(EventTest, FixedPriorityListenersBracketTheSceneGraph) {
  AddBox(scene_, "box", {0, 0}, 0, false);
  auto add_fixed = [&](int priority, const std::string& name) {
    auto* l = EventListenerTouchOneByOne::Create();
    l->on_touch_began = [this, name](zk::Touch*, Event*) {
      log_.push_back(name);
      return false;
    };
    Director::Get().GetEventDispatcher().AddListenerWithFixedPriority(l, priority);
  };
  add_fixed(5, "fixed+5");
  add_fixed(-5, "fixed-5");
  Send(TouchPhase::kBegan, {10, 10});
  EXPECT_EQ(log_, (std::vector<std::string>{"fixed-5", "box:began", "fixed+5"}));
}

TEST_F(EventTest, RemovingANodesListenerDuringDispatchIsSafe) {
  Node* box = AddBox(scene_, "box", {0, 0}, 0, false);
  auto* killer = EventListenerTouchOneByOne::Create();
  killer->on_touch_began = [&](zk::Touch*, Event*) {
    box->RemoveFromParent();
    Director::Get().GetEventDispatcher().RemoveListenersForTarget(box);
    return false;
  };
  // Priority -1 puts the killer ahead of the box in the same dispatch, so the box's listener is
  // already gone when its turn would come.
  Director::Get().GetEventDispatcher().AddListenerWithFixedPriority(killer, -1);
  Send(TouchPhase::kBegan, {10, 10});
  EXPECT_TRUE(log_.empty());
}

TEST_F(EventTest, TouchLocationsConvertFromViewToEngineCoordinates) {
  Vec2 began, start;
  auto* l = EventListenerTouchOneByOne::Create();
  l->on_touch_began = [&](zk::Touch* t, Event*) {
    began = t->GetLocation();
    return true;
  };
  l->on_touch_moved = [&](zk::Touch* t, Event*) { start = t->GetStartLocation(); };
  Director::Get().GetEventDispatcher().AddListenerWithFixedPriority(l, 1);
  Director::Get().GetEventDispatcher().DispatchTouch(TouchPhase::kBegan, 3, {20, 150}, 200);
  Director::Get().GetEventDispatcher().DispatchTouch(TouchPhase::kMoved, 3, {40, 100}, 200);
  // View y 150 in a height of 200 becomes engine y 50. The start location read during the move is
  // still that first point, not the new one at (40, 100).
  EXPECT_EQ(began, Vec2(20, 50));
  EXPECT_EQ(start, Vec2(20, 50));
}

TEST_F(EventTest, KeyboardListenersReceiveTheBackKey) {
  std::vector<int> released;
  auto* l = EventListenerKeyboard::Create();
  l->on_key_released = [&](KeyCode code, Event*) { released.push_back(static_cast<int>(code)); };
  Director::Get().GetEventDispatcher().AddListenerWithSceneGraphPriority(l, scene_);
  Director::Get().GetEventDispatcher().DispatchKey(KeyCode::kBack, true);
  Director::Get().GetEventDispatcher().DispatchKey(KeyCode::kBack, false);
  // Only the second dispatch, with false for released, reaches on_key_released; kBack has the
  // value 6.
  EXPECT_EQ(released, std::vector<int>{6});
  Director::Get().GetEventDispatcher().SetEnabled(false);
  Director::Get().GetEventDispatcher().DispatchKey(KeyCode::kBack, false);
  EXPECT_EQ(released.size(), 1u);
}

}  // namespace
}  // namespace zk
