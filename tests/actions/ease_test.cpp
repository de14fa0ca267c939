// Easing curves against hand-computed values, and eased actions.
#include <cmath>
#include <functional>

#include "engine/actions/actions.h"
#include "tests/actions/action_test.h"

namespace zk {
namespace {

using testing::ActionTest;

// One sample of a curve. The curve takes only t, so curves with a power or a period are wrapped in
// lambdas that fix it, and one curve can have several rows.
struct CurvePoint {
  const char* name;
  std::function<float(float)> curve;
  float t;
  float expected;
};

// Worked out by hand from the equations: for example circle in at 0.5 is
// 1 - sqrt(0.75); elastic in-out (period 0.3) at 0.25 is
// -0.5 * 2^-5 * sin(-0.575 * 2pi / 0.3) = -0.5 * 2^-5 * sin(pi/6).
const CurvePoint kCurvePoints[] = {
    {"PowerIn", [](float t) { return easing::PowerIn(t, 2); }, 0.5f, 0.25f},
    {"PowerIn", [](float t) { return easing::PowerIn(t, 3); }, 0.5f, 0.125f},
    {"PowerOut", [](float t) { return easing::PowerOut(t, 2); }, 0.5f, 0.75f},
    {"PowerOut", [](float t) { return easing::PowerOut(t, 2); }, 0.25f, 0.4375f},
    {"SineIn", easing::SineIn, 0.5f, 0.29289322f},
    {"SineOut", easing::SineOut, 0.5f, 0.70710678f},
    {"SineInOut", easing::SineInOut, 0.25f, 0.14644661f},
    {"SineInOut", easing::SineInOut, 0.5f, 0.5f},
    {"CircleIn", easing::CircleIn, 0.5f, 0.13397460f},
    {"CircleIn", easing::CircleIn, 0.8f, 0.4f},
    {"CircleOut", easing::CircleOut, 0.2f, 0.6f},
    {"CircleInOut", easing::CircleInOut, 0.25f, 0.06698730f},
    {"CircleInOut", easing::CircleInOut, 0.5f, 0.5f},
    {"CircleInOut", easing::CircleInOut, 0.75f, 0.93301270f},
    {"ElasticInOut", [](float t) { return easing::ElasticInOut(t, 0.3f); }, 0.25f, -0.0078125f},
    {"ElasticInOut", [](float t) { return easing::ElasticInOut(t, 0.3f); }, 0.5f, 0.5f},
    {"ElasticInOut", [](float t) { return easing::ElasticInOut(t, 0.3f); }, 0.75f, 1.0078125f},
    // s = 2.5949095: 0.5 * 0.5^2 * (3.5949095 * 0.5 - 2.5949095).
    {"BackInOut", easing::BackInOut, 0.25f, -0.09968184f},
    {"BackInOut", easing::BackInOut, 0.5f, 0.5f},
    {"BackInOut", easing::BackInOut, 0.75f, 1.09968184f},
};

TEST(EasingCurveTest, KnownPoints) {
  for (const CurvePoint& p : kCurvePoints) {
    SCOPED_TRACE(::testing::Message() << p.name << " at " << p.t);
    EXPECT_NEAR(p.curve(p.t), p.expected, 2e-6f);
  }
}

// Reuses the table for its curves and ignores t and expected. Both ends matter to eased actions: a
// curve that missed 1 would leave the action short of its end value.
TEST(EasingCurveTest, EveryCurveRunsFromZeroToOne) {
  for (const CurvePoint& p : kCurvePoints) {
    SCOPED_TRACE(p.name);
    EXPECT_NEAR(p.curve(0), 0, 1e-6f);
    EXPECT_NEAR(p.curve(1), 1, 1e-6f);
  }
}

using EaseActionTest = ActionTest;

// Half way, the circle curve gives 1 - sqrt(0.75) = 0.13397, so a move of 100 has covered 13.397.
// The last frame is compared exactly, because the curve's rounding must not show in the final
// position.
TEST_F(EaseActionTest, EasedMoveFollowsTheCurveAndEndsExactly) {
  Node* node = AddNode();
  node->RunAction(EaseCircleIn::Create(MoveBy::Create(1, {100, 0})));
  Frames(30);
  EXPECT_NEAR(node->GetPosition().x, 13.397460f, 1e-3);
  Frames(30);
  EXPECT_EQ(node->GetPosition().x, 100);
  EXPECT_EQ(node->GetNumberOfRunningActions(), 0u);
}

// The title's grow-in: an elastic scale to 1 that swings past both ends.
TEST_F(EaseActionTest, ElasticScaleSwingsOutsideItsRange) {
  Node* title = AddNode();
  // Starting at 0 and ending at 1 makes the scale equal to the curve's own value, so the expected
  // numbers are those of the curve table at 0.25 and 0.75.
  title->SetScale(0);
  title->RunAction(EaseElasticInOut::Create(ScaleTo::Create(1, 1), 0.3f));
  Frames(15);
  EXPECT_NEAR(title->GetScale(), -0.0078125f, 1e-4);
  Frames(30);
  EXPECT_NEAR(title->GetScale(), 1.0078125f, 1e-4);
  Frames(15);
  EXPECT_EQ(title->GetScale(), 1);
}

// The ease bends the time of the whole sequence, not of each part. The callback sits at eased
// progress 0.5, between two moves of equal length.
TEST_F(EaseActionTest, EasedSequenceRunsItsPartsInOrder) {
  Node* node = AddNode();
  int calls = 0;
  node->RunAction(EaseSineInOut::Create(Sequence::Create(MoveBy::Create(0.5f, {50, 0}),
                                                         CallFunc::Create([&] { ++calls; }),
                                                         MoveBy::Create(0.5f, {0, 50}))));
  Frames(15);  // sine in-out at 0.25 is 0.1464: 0.146 s into the first move
  EXPECT_NEAR(node->GetPosition().x, 50 * 0.14644661f / 0.5f, 1e-2);
  EXPECT_EQ(calls, 0);
  // Frame 30 is exactly the boundary, where rounding could fall either way. Frame 31 is clearly
  // past it, with eased progress near 0.526, so the callback has run and the first move has
  // stopped at exactly 50.
  Frames(16);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(node->GetPosition().x, 50);
  Frames(29);
  EXPECT_EQ(node->GetPosition(), Vec2(50, 50));
  EXPECT_EQ(calls, 1);
}

// The back curve leaves 0..1 on both sides: at 0.25 it asks for about -25 and at 0.75 for about
// 280, neither of which fits an opacity. The steepest stretch, in the middle, changes by about 24
// a frame, so the limit of 40 passes real motion and catches a wrap.
TEST_F(EaseActionTest, FadeUnderABackEaseStaysInTheOpacityRange) {
  Node* node = AddNode();
  node->SetOpacity(0);
  node->RunAction(EaseBackInOut::Create(FadeIn::Create(1)));
  for (int frame = 0; frame < 60; ++frame) {
    const int before = node->GetOpacity();
    Frames(1);
    // A wrapped value would jump by more than a frame's worth.
    EXPECT_LE(std::abs(node->GetOpacity() - before), 40) << "frame " << frame;
  }
  EXPECT_EQ(node->GetOpacity(), 255);
}

// An ease maps progress through a fixed duration onto a curve, and an endless action has no such
// duration. Refusal means a null result plus a log line, for a missing action as well.
TEST_F(EaseActionTest, RefusesMissingAndEndlessActions) {
  EXPECT_EQ(EaseCircleIn::Create(nullptr), nullptr);
  EXPECT_TRUE(Logged("Assert failed: Ease: action must be non-nil"));
  EXPECT_EQ(EaseIn::Create(RepeatForever::Create(RotateBy::Create(1, 5)), 2), nullptr);
  EXPECT_TRUE(Logged("Assert failed: Ease: action must end"));
}

}  // namespace
}  // namespace zk
