// Stopping actions mid-way, also from a callback of the running action, and
// actions started while the manager steps.
#include "engine/actions/actions.h"
#include "tests/actions/action_test.h"

namespace zk {
namespace {

using testing::ActionTest;

using StopTest = ActionTest;

// The first three parts of the timeline share one step, because the callbacks take no time. The
// sequence must notice after each part that it was stopped, or the second callback would still run
// in that step.
TEST_F(StopTest, CallbackStoppingItsOwnSequenceEndsItAtOnce) {
  Node* node = AddNode();
  int later = 0;
  node->RunAction(Sequence::Create(CallFunc::Create([node] { node->StopAllActions(); }),
                                   CallFunc::Create([&] { ++later; }), MoveBy::Create(1, {9, 0})));
  Frames(30);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(node->GetPosition().x, 0);
  EXPECT_EQ(node->GetNumberOfRunningActions(), 0u);
}

// The callback at 1 s ends the second cycle, and the loop would go straight on to the third in the
// same step. It has to see the stop first, so x stays at 2 * 10 = 20.
TEST_F(StopTest, CallbackStoppingAnEndlessLoopEndsItAfterThatCycle) {
  Node* node = AddNode();
  int cycles = 0;
  node->RunAction(
      RepeatForever::Create(Sequence::Create(MoveBy::Create(0.5f, {10, 0}), CallFunc::Create([&] {
                                               if (++cycles == 2) node->StopAllActions();
                                             }))));
  Frames(600);
  EXPECT_EQ(cycles, 2);
  EXPECT_EQ(node->GetPosition().x, 20);
  EXPECT_EQ(node->GetNumberOfRunningActions(), 0u);
}

TEST_F(StopTest, CallbackStoppingASpawnKeepsItsOtherPartsStill) {
  Node* node = AddNode();
  node->RunAction(Spawn::Create(Sequence::Create(DelayTime::Create(0.5f), CallFunc::Create([node] {
                                                   node->StopAllActions();
                                                 })),
                                MoveBy::Create(1, {60, 0})));
  // The stop comes on frame 30. The sequence stands before the move in the spawn, so the move is
  // not updated in that step and keeps its 29 frames of 1 unit each.
  Frames(60);
  // The move misses the step in which the spawn was stopped.
  EXPECT_NEAR(node->GetPosition().x, 29, 1e-3);
}

TEST_F(StopTest, StoppingFromOutsideMidWayIsSafe) {
  Node* node = AddNode();
  node->RunAction(RepeatForever::Create(
      Sequence::Create(MoveBy::Create(0.5f, {10, 0}),
                       Spawn::Create(FadeOut::Create(0.2f), ScaleTo::Create(0.3f, 2)))));
  // 40 frames are 30 of the move and 10 of the spawn, whose fade needs 12 and scale 18. The stop
  // thus hits two actions in progress, nested three levels deep.
  Frames(40);
  node->StopAllActions();
  // Values are taken after the stop, since the test is about nothing changing from here on and not
  // about where the stop fell.
  const Vec2 at = node->GetPosition();
  const float scale = node->GetScale();
  Frames(40);
  EXPECT_EQ(node->GetPosition(), at);
  EXPECT_EQ(node->GetScale(), scale);
  EXPECT_EQ(node->GetNumberOfRunningActions(), 0u);
}

// Two actions run side by side and only one has the tag. The turn stays at the 30 degrees of its
// first half second, while the move goes on to its full 60.
TEST_F(StopTest, StopActionByTagStopsOnlyThatAction) {
  Node* node = AddNode();
  Action* spin = RotateBy::Create(1, 60);
  spin->SetTag(7);
  node->RunAction(spin);
  node->RunAction(MoveBy::Create(1, {60, 0}));
  Frames(30);
  node->StopActionByTag(7);
  EXPECT_EQ(node->GetNumberOfRunningActions(), 1u);
  Frames(30);
  EXPECT_NEAR(node->GetRotation(), 30, 1e-3);
  EXPECT_EQ(node->GetPosition().x, 60);
}

// The callback adds a move while the manager is stepping this very node. The move must not get the
// current step's time, or x would already be 1 after the first frame.
TEST_F(StopTest, ActionStartedDuringAStepBeginsAtTheNextStep) {
  Node* node = AddNode();
  node->RunAction(CallFunc::Create([node] { node->RunAction(MoveBy::Create(1, {60, 0})); }));
  Frames(1);
  EXPECT_EQ(node->GetPosition().x, 0);
  // The callback action itself has ended in this step, so the one that is counted is the new move.
  EXPECT_EQ(node->GetNumberOfRunningActions(), 1u);
  Frames(1);
  EXPECT_NEAR(node->GetPosition().x, 1, 1e-4);
  // With the frame before, this makes the full 60 steps of the move, so waiting for the next step
  // has cost it no time.
  Frames(59);
  EXPECT_EQ(node->GetPosition().x, 60);
}

// Three actions with different ends: the delay goes after 30 frames, the sequence after 60 because
// Hide adds no time, and the endless one only with the stop. StopAllActions brings the count to 0
// without waiting for another frame.
TEST_F(StopTest, RunningActionCountFollowsStartsAndEnds) {
  Node* node = AddNode();
  EXPECT_EQ(node->GetNumberOfRunningActions(), 0u);
  node->RunAction(DelayTime::Create(0.5f));
  node->RunAction(RepeatForever::Create(RotateBy::Create(1, 10)));
  node->RunAction(Sequence::Create(DelayTime::Create(1), Hide::Create()));
  EXPECT_EQ(node->GetNumberOfRunningActions(), 3u);
  Frames(30);
  EXPECT_EQ(node->GetNumberOfRunningActions(), 2u);
  Frames(30);
  EXPECT_EQ(node->GetNumberOfRunningActions(), 1u);
  node->StopAllActions();
  EXPECT_EQ(node->GetNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace zk
