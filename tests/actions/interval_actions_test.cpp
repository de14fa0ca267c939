// Property actions at key times: first step, middle and end of a 1 s run.
#include <array>
#include <cmath>
#include <functional>

#include "engine/actions/actions.h"
#include "tests/actions/action_test.h"

namespace zk {
namespace {

using testing::ActionTest;

using Reading = std::array<float, 2>;

// A row of the table. make builds a new action on each call, so the tests can share the rows
// without sharing actions. read reduces the property to two floats, and start and end are in that
// same form.
struct IntervalCase {
  const char* name;
  std::function<ActionInterval*()> make;  // a 1 s action
  std::function<Reading(const Node*)> read;
  Reading start;
  Reading end;
  float tolerance = 1e-3f;  // opacity moves in whole steps
};

Reading Position(const Node* n) {
  return {n->GetPosition().x, n->GetPosition().y};
}
Reading Scale(const Node* n) {
  return {n->GetScaleX(), n->GetScaleY()};
}
// A property with a single value fills the second place with 0, which matches the 0 in its table
// rows, so the comparison needs no special case.
Reading Rotation(const Node* n) {
  return {n->GetRotation(), 0};
}
Reading Skew(const Node* n) {
  return {n->GetSkewX(), n->GetSkewY()};
}
Reading Opacity(const Node* n) {
  return {static_cast<float>(n->GetOpacity()), 0};
}

// Every node starts at position (10, 20), scale 2, rotation 30, skew (5, 0)
// and opacity 100.
const IntervalCase kIntervalCases[] = {
    {"MoveTo",
     [] {
       return MoveTo::Create(1, {110, 220});
     },
     Position,
     {10, 20},
     {110, 220}},
    {"MoveBy",
     [] {
       // The offset is added to the start: 10 + 100 = 110 and 20 - 20 = 0.
       return MoveBy::Create(1, {100, -20});
     },
     Position,
     {10, 20},
     {110, 0}},
    {"ScaleTo", [] { return ScaleTo::Create(1, 4); }, Scale, {2, 2}, {4, 4}},
    {"ScaleToXY", [] { return ScaleTo::Create(1, -0.1f, 3); }, Scale, {2, 2}, {-0.1f, 3}},
    {"ScaleBy", [] { return ScaleBy::Create(1, 1.5f, 0.5f); }, Scale, {2, 2}, {3, 1}},
    {"RotateTo", [] { return RotateTo::Create(1, 90); }, Rotation, {30, 0}, {90, 0}},
    // 30 to -170 is 200 degrees one way and 160 the other: the short way wins.
    {"RotateToShortWay", [] { return RotateTo::Create(1, -170); }, Rotation, {30, 0}, {190, 0}},
    {"RotateBy", [] { return RotateBy::Create(1, -720); }, Rotation, {30, 0}, {-690, 0}},
    {"SkewTo", [] { return SkewTo::Create(1, 25, 10); }, Skew, {5, 0}, {25, 10}},
    {"SkewBy", [] { return SkewBy::Create(1, 0, 2); }, Skew, {5, 0}, {5, 2}},
    {"FadeTo", [] { return FadeTo::Create(1, 200); }, Opacity, {100, 0}, {200, 0}, 0.5f},
    {"FadeIn", [] { return FadeIn::Create(1); }, Opacity, {100, 0}, {255, 0}, 0.5f},
    {"FadeOut", [] { return FadeOut::Create(1); }, Opacity, {100, 0}, {0, 0}, 0.5f},
};

class IntervalActionTest : public ActionTest {
 protected:
  // These values must agree with the start columns of the table; change one and the other has to
  // follow. Skew y is not set, and the table counts on it being 0.
  Node* PreparedNode() {
    Node* node = AddNode();
    node->SetPosition(10, 20);
    node->SetScale(2);
    node->SetRotation(30);
    node->SetSkewX(5);
    node->SetOpacity(100);
    return node;
  }
  // Expects a straight line between the two ends. For the y of MoveBy at t = 0.5 that is 20 + (0 -
  // 20) * 0.5 = 10.
  static void ExpectAt(const IntervalCase& c, const Node* node, float t, float tolerance) {
    const Reading got = c.read(node);
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(got[i], c.start[i] + (c.end[i] - c.start[i]) * t, tolerance)
          << "component " << i << " at t=" << t;
    }
  }
};

TEST_F(IntervalActionTest, KeyTimesOfEveryPropertyAction) {
  for (const IntervalCase& c : kIntervalCases) {
    SCOPED_TRACE(c.name);
    Node* node = PreparedNode();
    // Opacity rows allow 0.5, which is just enough for rounding to the nearest whole number:
    // FadeTo after one frame should be 101.67 and may read 102, but 101 would fail.
    const float tolerance = c.tolerance;
    node->RunAction(c.make());
    ExpectAt(c, node, 0, 0);  // nothing moves before the first step
    Frames(1);
    ExpectAt(c, node, 1.0f / 60, tolerance);
    Frames(29);
    ExpectAt(c, node, 0.5f, tolerance);
    // The 59th step. The action must still be running here, so an early finish through rounding of
    // the frame time is caught.
    Frames(29);
    EXPECT_EQ(node->GetNumberOfRunningActions(), 1u) << "ends on its 60th step, not before";
    Frames(1);
    EXPECT_EQ(node->GetNumberOfRunningActions(), 0u);
    // Compares both floats without tolerance, so the last step has to land on the end value
    // itself. For the short way round that is 190, which is -170 plus a full turn.
    EXPECT_EQ(c.read(node), c.end) << "the end value is exact";
  }
}

TEST_F(IntervalActionTest, ZeroDurationReachesTheEndOnItsFirstStep) {
  for (const IntervalCase& c : kIntervalCases) {
    SCOPED_TRACE(c.name);
    Node* node = PreparedNode();
    auto* action = c.make();
    // The factories make 1 s actions, so the duration is changed before the action is started.
    // With a duration of 0, progress cannot be found by dividing elapsed time by it, yet one frame
    // must still give the exact end.
    action->SetDuration(0);
    node->RunAction(action);
    Frames(1);
    EXPECT_EQ(c.read(node), c.end);
    EXPECT_EQ(node->GetNumberOfRunningActions(), 0u);
  }
}

// MoveTo aims at y = 0 while MoveBy lifts the node by 40. The lift has to survive, so a move may
// not simply write its own idea of the position: after 30 frames x is half of 100 and y is the
// full 40.
TEST_F(IntervalActionTest, MovesStackWithOtherMovesOfTheSameNode) {
  Node* node = AddNode();
  node->RunAction(MoveTo::Create(1, {100, 0}));
  node->RunAction(MoveBy::Create(0.5f, {0, 40}));
  Frames(30);
  EXPECT_NEAR(node->GetPosition().x, 50, 1e-3);
  EXPECT_NEAR(node->GetPosition().y, 40, 1e-3);
  Frames(30);
  EXPECT_EQ(node->GetPosition(), Vec2(100, 40));
}

// Checked on a move, a fade and a plain delay. The caller gets null, not an action with its
// duration corrected.
TEST_F(IntervalActionTest, NegativeDurationIsRefused) {
  EXPECT_EQ(MoveBy::Create(-1, {1, 1}), nullptr);
  EXPECT_EQ(FadeIn::Create(-0.5f), nullptr);
  EXPECT_EQ(DelayTime::Create(-2), nullptr);
}

TEST_F(IntervalActionTest, PausedTargetDoesNotAdvance) {
  Node* node = AddNode();
  node->RunAction(MoveBy::Create(1, {60, 0}));
  Frames(15);
  node->Pause();
  // The move covers 1 unit a frame and has 45 frames left, so 100 frames would finish it if the
  // pause did not hold. After Resume it needs exactly those 45, which shows that the paused time
  // is not counted.
  Frames(100);
  EXPECT_NEAR(node->GetPosition().x, 15, 1e-3);
  node->Resume();
  Frames(45);
  EXPECT_EQ(node->GetPosition().x, 60);
  EXPECT_EQ(node->GetNumberOfRunningActions(), 0u);
}

// The action is accepted while the node has no parent, but its clock stands still. The ten frames
// before AddChild leave x at 0, and the full second is run afterwards.
TEST_F(IntervalActionTest, NodeOffStageWaitsUntilItEnters) {
  Node* node = Node::Create();
  node->RunAction(MoveBy::Create(1, {60, 0}));
  Frames(10);
  EXPECT_EQ(node->GetPosition().x, 0);
  scene_->AddChild(node);
  Frames(60);
  EXPECT_EQ(node->GetPosition().x, 60);
}

}  // namespace
}  // namespace zk
