// Sequences and spawns: hand-over of time between actions, start values,
// nesting.
#include <vector>

#include "engine/actions/actions.h"
#include "tests/actions/action_test.h"

namespace zk {
namespace {

using testing::ActionTest;

using SequenceTest = ActionTest;

TEST_F(SequenceTest, EachActionEndsOnItsOwnLastStep) {
  Node* node = AddNode();
  node->RunAction(Sequence::Create(MoveBy::Create(1, {60, 0}), MoveBy::Create(0.5f, {0, 30})));
  Frames(60);
  EXPECT_EQ(node->GetPosition(), Vec2(60, 0));
  Frames(15);
  EXPECT_NEAR(node->GetPosition().y, 15, 1e-3);
  Frames(14);
  EXPECT_EQ(node->GetNumberOfRunningActions(), 1u);
  Frames(1);
  EXPECT_EQ(node->GetPosition(), Vec2(60, 30));
  EXPECT_EQ(node->GetNumberOfRunningActions(), 0u);
}

// When each callback of a sequence runs, counted in frames after RunAction.
struct HandOverCase {
  const char* name;
  float delay;
  int frames_until_call;
};

TEST_F(SequenceTest, CallbackAfterADelayRunsInTheStepThatEndsTheDelay) {
  const HandOverCase cases[] = {{"zero delay", 0, 1},
                                {"one frame", 1.0f / 60, 1},
                                {"half second", 0.5f, 30},
                                {"three seconds", 3, 180}};
  for (const HandOverCase& c : cases) {
    SCOPED_TRACE(c.name);
    Node* node = AddNode();
    int calls = 0;
    node->RunAction(
        Sequence::Create(DelayTime::Create(c.delay), CallFunc::Create([&] { ++calls; })));
    Frames(c.frames_until_call - 1);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->GetNumberOfRunningActions(), 0u);
  }
}

TEST_F(SequenceTest, InstantsAndZeroDurationsPassOnWithinOneStep) {
  Node* node = AddNode();
  std::vector<int> order;
  node->RunAction(Sequence::Create(CallFunc::Create([&] { order.push_back(1); }), Hide::Create(),
                                   DelayTime::Create(0), MoveBy::Create(0, {5, 0}),
                                   CallFunc::Create([&] { order.push_back(2); })));
  Frames(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_FALSE(node->IsVisible());
  EXPECT_EQ(node->GetPosition().x, 5);
  EXPECT_EQ(node->GetNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, LeftOverTimeGoesToTheNextAction) {
  Node* node = AddNode();
  // 0.1 s steps against a 0.25 s move: the third step ends the first move
  // 0.05 s early into the second one.
  node->RunAction(Sequence::Create(MoveBy::Create(0.25f, {25, 0}), MoveBy::Create(1, {0, 100})));
  for (int i = 0; i < 3; ++i) Director::Get().MainLoop(0.1f);
  EXPECT_FLOAT_EQ(node->GetPosition().x, 25);
  EXPECT_NEAR(node->GetPosition().y, 5, 1e-3);
}

TEST_F(SequenceTest, ToActionReadsItsStartWhenItsTurnComes) {
  Node* node = AddNode();
  node->RunAction(Sequence::Create(MoveBy::Create(0.5f, {40, 0}), MoveTo::Create(0.5f, {100, 0})));
  Frames(45);  // the MoveTo starts from 40, not from 0
  EXPECT_NEAR(node->GetPosition().x, 70, 1e-3);
  Frames(15);
  EXPECT_EQ(node->GetPosition().x, 100);
}

TEST_F(SequenceTest, NullActionIsRefusedWithAnAssertionLog) {
  EXPECT_EQ(Sequence::Create(DelayTime::Create(1), static_cast<FiniteTimeAction*>(nullptr)),
            nullptr);
  EXPECT_TRUE(Logged("Assert failed: Sequence: action must be non-nil"));
  EXPECT_EQ(Spawn::Create(static_cast<FiniteTimeAction*>(nullptr)), nullptr);
  EXPECT_TRUE(Logged("Assert failed: Spawn: action must be non-nil"));
}

TEST_F(SequenceTest, BuiltFromAVectorOrFromArgumentsTheSame) {
  Node* a = AddNode();
  Node* b = AddNode();
  a->RunAction(Sequence::Create(MoveBy::Create(0.5f, {10, 0}), RotateBy::Create(0.5f, 90)));
  b->RunAction(Sequence::Create(
      std::vector<FiniteTimeAction*>{MoveBy::Create(0.5f, {10, 0}), RotateBy::Create(0.5f, 90)}));
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    ASSERT_EQ(a->GetPosition(), b->GetPosition()) << "frame " << i;
    ASSERT_EQ(a->GetRotation(), b->GetRotation()) << "frame " << i;
  }
  EXPECT_EQ(a->GetRotation(), 90);
}

TEST_F(SequenceTest, EmptySequenceEndsOnItsFirstStep) {
  Node* node = AddNode();
  node->RunAction(Sequence::Create());
  Frames(1);
  EXPECT_EQ(node->GetNumberOfRunningActions(), 0u);
}

using SpawnTest = ActionTest;

TEST_F(SpawnTest, RunsSideBySideAndEndsWithTheLongest) {
  Node* node = AddNode();
  node->RunAction(
      Spawn::Create(RotateBy::Create(0.5f, 90), ScaleTo::Create(1, 3), FadeOut::Create(0)));
  Frames(1);
  EXPECT_EQ(node->GetOpacity(), 0);
  Frames(29);
  EXPECT_EQ(node->GetRotation(), 90);
  EXPECT_NEAR(node->GetScale(), 2, 1e-4);
  Frames(29);
  EXPECT_EQ(node->GetNumberOfRunningActions(), 1u);
  Frames(1);
  EXPECT_EQ(node->GetScale(), 3);
  EXPECT_EQ(node->GetNumberOfRunningActions(), 0u);
}

// The settings bar's button: a bob of four 0.25 s moves inside a spawn with
// a 1 s travel; it travels while bobbing and stops exactly at the goal.
TEST_F(SpawnTest, BobWhileTravellingEndsAtTheGoal) {
  Node* node = AddNode();
  node->SetPosition(100, 400);
  auto* bob = Sequence::Create(MoveBy::Create(0.25f, {0, -50}), MoveBy::Create(0.25f, {0, 50}),
                               MoveBy::Create(0.25f, {0, -50}), MoveBy::Create(0.25f, {0, 50}));
  node->RunAction(Spawn::Create(bob, MoveTo::Create(1, {300, 200})));
  Frames(15);
  EXPECT_NEAR(node->GetPosition().x, 150, 1e-3);
  EXPECT_NEAR(node->GetPosition().y, 400 - 50 - 50, 1e-3);
  Frames(15);
  EXPECT_NEAR(node->GetPosition().y, 300, 1e-3);
  Frames(30);
  EXPECT_EQ(node->GetPosition(), Vec2(300, 200));
  EXPECT_EQ(node->GetNumberOfRunningActions(), 0u);
}

// The same travel home from each place of the settings bar, after each
// button's wait. The bob's moves and the travel meet in one position, and the
// goal is reached bit for bit only when a * b + c rounds as two operations on
// every processor (GCC fuses it on ARM unless told not to).
TEST_F(SpawnTest, BobWhileTravellingHomeEndsExactlyAtTheGoalFromEveryPlace) {
  struct TravelCase {
    float start_x;
    float wait;
  };
  const TravelCase cases[] = {
      {145.372f, 0.1f}, {238.744f, 0.2f}, {332.115f, 0.3f}, {425.487f, 0.4f}, {518.859f, 0.5f}};
  const Vec2 goal(52, 966.931f);
  for (const TravelCase& c : cases) {
    SCOPED_TRACE(c.start_x);
    Node* node = AddNode();
    node->SetPosition(c.start_x, goal.y);
    auto* bob = Sequence::Create(MoveBy::Create(0.25f, {0, -50}), MoveBy::Create(0.25f, {0, 50}),
                                 MoveBy::Create(0.25f, {0, -50}), MoveBy::Create(0.25f, {0, 50}));
    node->RunAction(
        Sequence::Create(DelayTime::Create(c.wait), Spawn::Create(bob, MoveTo::Create(1, goal))));
    Frames(60 * 2);
    EXPECT_EQ(node->GetNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->GetPosition(), goal);
  }
}

TEST_F(SpawnTest, SpawnInsideASequenceHandsOnItsLeftOverTime) {
  Node* node = AddNode();
  int calls = 0;
  node->RunAction(
      Sequence::Create(Spawn::Create(DelayTime::Create(0.5f), MoveBy::Create(0.25f, {1, 0})),
                       CallFunc::Create([&] { ++calls; })));
  Frames(29);
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
}

// A sequence inside a repeat-forever inside a spawn, next to a plain move.
TEST_F(SpawnTest, NestedCompositesRunTogether) {
  Node* node = AddNode();
  int ticks = 0;
  auto* ticker = RepeatForever::Create(
      Sequence::Create(DelayTime::Create(0.25f), CallFunc::Create([&] { ++ticks; })));
  node->RunAction(Spawn::Create(ticker, MoveBy::Create(1, {60, 0})));
  Frames(60);
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(node->GetPosition().x, 60);
  Frames(60);
  EXPECT_EQ(ticks, 8);
  EXPECT_EQ(node->GetNumberOfRunningActions(), 1u) << "a spawn with an endless part never ends";
}

}  // namespace
}  // namespace zk
