// Repeat and RepeatForever: counts, carried-over time, no drift.
#include "engine/actions/actions.h"
#include "tests/actions/action_test.h"

namespace zk {
namespace {

using testing::ActionTest;

using RepeatTest = ActionTest;

// A cycle is 30 frames, so three end on frame 90. At frame 89 only two callbacks have run, and the
// third comes in the same step that ends the repeat.
TEST_F(RepeatTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
  Node* node = AddNode();
  int calls = 0;
  node->RunAction(Repeat::Create(
      Sequence::Create(MoveBy::Create(0.5f, {10, 0}), CallFunc::Create([&] { ++calls; })), 3));
  Frames(89);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(node->GetNumberOfRunningActions(), 1u);
  Frames(1);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(node->GetPosition().x, 30);
  EXPECT_EQ(node->GetNumberOfRunningActions(), 0u);
  Frames(60);
  EXPECT_EQ(calls, 3);
}

// 40 cycles of 0.25 s are 10 s, or 600 frames, and 40 * 4 = 160. Time lost or gained at a cycle's
// end would add up 40 times and move the finish off frame 600.
TEST_F(RepeatTest, ManyCyclesEndExactlyOnTime) {
  Node* node = AddNode();
  node->RunAction(Repeat::Create(MoveBy::Create(0.25f, {4, 0}), 40));
  Frames(599);
  EXPECT_EQ(node->GetNumberOfRunningActions(), 1u);
  Frames(1);
  EXPECT_EQ(node->GetPosition().x, 160);
  EXPECT_EQ(node->GetNumberOfRunningActions(), 0u);
}

// A count of 0 is valid: the action ends on its first step, and even an instant inside it is not
// run.
TEST_F(RepeatTest, ZeroTimesEndsAtOnceWithoutRunningTheAction) {
  Node* node = AddNode();
  int calls = 0;
  node->RunAction(Repeat::Create(CallFunc::Create([&] { ++calls; }), 0));
  Frames(1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(node->GetNumberOfRunningActions(), 0u);
}

// Each cycle takes no time, so all five fit in one step. RepeatForever cannot work this way, as
// its test with an instant shows.
TEST_F(RepeatTest, ZeroDurationActionRepeatsWithinOneStep) {
  Node* node = AddNode();
  int calls = 0;
  node->RunAction(Repeat::Create(CallFunc::Create([&] { ++calls; }), 5));
  Frames(1);
  EXPECT_EQ(calls, 5);
}

// The doll's blink: wait 3 s, hide, wait 0.2 s, show, forever. After a
// hundred cycles the eyes still close on the same frames as in the first.
TEST_F(RepeatTest, ForeverKeepsFrameExactTimingOverManyCycles) {
  Node* eye = AddNode();
  eye->RunAction(RepeatForever::Create(Sequence::Create(DelayTime::Create(3), Hide::Create(),
                                                        DelayTime::Create(0.2f), Show::Create())));
  for (int cycle = 0; cycle < 100; ++cycle) {
    SCOPED_TRACE(cycle);
    // One frame short of the 3 s wait. A cycle is 180 + 12 = 192 frames, so the frames before and
    // after each change are checked. ASSERT stops at the first cycle that drifts instead of
    // reporting all later ones.
    Frames(179);
    ASSERT_TRUE(eye->IsVisible());
    Frames(1);  // 3 s into the cycle
    ASSERT_FALSE(eye->IsVisible());
    Frames(11);
    ASSERT_FALSE(eye->IsVisible());
    Frames(1);  // 3.2 s: the next cycle's wait begins in the same step
    ASSERT_TRUE(eye->IsVisible());
  }
  EXPECT_EQ(eye->GetNumberOfRunningActions(), 1u);
}

TEST_F(RepeatTest, ForeverCarriesOvershootIntoTheNextCycle) {
  Node* node = AddNode();
  int calls = 0;
  // 0.3 s steps over 0.5 s cycles: callbacks at 0.6 s, 1.2 s, 1.5 s, 2.1 s...
  node->RunAction(RepeatForever::Create(
      Sequence::Create(DelayTime::Create(0.5f), CallFunc::Create([&] { ++calls; }))));
  // At 0.6 s the first cycle is over by 0.1 s, which counts towards the second, so 1.2 s completes
  // that one too. If the extra time were dropped, each cycle would take two steps and ten steps
  // would give 5 calls, not 6.
  const int expected[] = {0, 1, 1, 2, 3, 3, 4, 4, 5, 6};
  for (int i = 0; i < 10; ++i) {
    Director::Get().MainLoop(0.3f);
    EXPECT_EQ(calls, expected[i]) << "after step " << i + 1;
  }
}

// A loop that went on while time was left would not get out of a cycle of length 0, so the endless
// repeat must limit itself to one round a step.
TEST_F(RepeatTest, ForeverOfAnInstantRunsOncePerStep) {
  Node* node = AddNode();
  int calls = 0;
  node->RunAction(RepeatForever::Create(CallFunc::Create([&] { ++calls; })));
  Frames(4);
  EXPECT_EQ(calls, 4);
}

TEST_F(RepeatTest, ForeverScaleToLoopReturnsToItsValues) {
  Node* title = AddNode();
  title->SetScale(1);
  title->RunAction(RepeatForever::Create(
      Sequence::Create(ScaleTo::Create(0.2f, -0.1f, 1), ScaleTo::Create(0.2f, 1, 1))));
  Frames(12);
  EXPECT_EQ(title->GetScaleX(), -0.1f);
  // Together with the first 12 frames this makes 1200, or 50 full cycles of 24 frames, so the
  // second ScaleTo has just ended. The values are exact because each ScaleTo lands on its target
  // and leaves no error to the next cycle.
  Frames(12 * 99);
  EXPECT_EQ(title->GetScaleX(), 1.0f);
  EXPECT_EQ(title->GetScaleY(), 1.0f);
}

// Both kinds of repeat return null; the log line is checked for RepeatForever.
TEST_F(RepeatTest, NullActionIsRefused) {
  EXPECT_EQ(Repeat::Create(nullptr, 2), nullptr);
  EXPECT_EQ(RepeatForever::Create(nullptr), nullptr);
  EXPECT_TRUE(Logged("Assert failed: RepeatForever: action must be non-nil"));
}

}  // namespace
}  // namespace zk
