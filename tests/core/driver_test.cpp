/*
 * Runs a small application under HeadlessDriver and checks input mapping, frame counting,
 * background pauses and span limits. Each test starts a driver with a new TapApp, which builds its
 * scene and listeners at launch; the test then steps frames or injects input. The touch and key
 * handlers write to the engine log, and the tests read that log back through LogContains. Frame
 * count and total time are read from the shared Director, so Start has to succeed before anything
 * else is checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/driver/headless_driver.h"

namespace zk {
namespace {

// A tiny application with one layer that logs where touches end.
class TapApp : public Application {
 public:
  bool ApplicationDidFinishLaunching() override {
    Director& d = Director::Get();
    // A view the director already holds is kept; the factory is asked for one only when there is
    // none.
    if (!d.GetView()) d.SetView(GetViewFactory()("Test", GetContextAttributes()));
    Scene* scene = Scene::Create();
    Layer* layer = Layer::Create();
    scene->AddChild(layer);
    auto* l = EventListenerTouchOneByOne::Create();
    // Returning true claims the touch; without the claim the ended handler below would not be
    // called.
    l->on_touch_began = [](Touch*, Event*) { return true; };
    l->on_touch_ended = [layer](Touch* t, Event*) {
      Vec2 p = layer->ConvertToNodeSpace(t->GetLocation());
      Logf(LogLevel::kDebug, "test", "Vec2(%.0f,%.0f)", p.x, p.y);
    };
    d.GetEventDispatcher().AddListenerWithSceneGraphPriority(l, layer);
    auto* keys = EventListenerKeyboard::Create();
    keys->on_key_released = [](KeyCode code, Event*) {
      Logf(LogLevel::kDebug, "test", "key %d", static_cast<int>(code));
    };
    d.GetEventDispatcher().AddListenerWithSceneGraphPriority(keys, layer);
    d.SetAnimationInterval(1.0 / 60);
    d.RunWithScene(scene);
    return true;
  }
  // With the animation stopped no frames are counted, so Advance(10) in the background does not
  // add its 600 frames.
  void ApplicationDidEnterBackground() override { Director::Get().StopAnimation(); }
  void ApplicationWillEnterForeground() override { Director::Get().StartAnimation(); }
};

TEST(HeadlessDriverTest, TapsAtDesignPointsMapToTheWindow) {
  HeadlessDriver::Options options;
  options.window = {384, 512};  // half the design size
  HeadlessDriver driver(options);
  ASSERT_TRUE(driver.Start(std::make_unique<TapApp>()));
  driver.Step();
  EXPECT_EQ(Director::Get().GetWinSize(), Size(384, 512));
  // The far corner of the 768x1024 design area is halved on both axes to fit the window, giving
  // (384,512).
  driver.TapDesign({768, 1024});
  EXPECT_TRUE(driver.LogContains("Vec2(384,512)"));
  // Tap takes window points, so (10,20) arrives unscaled.
  driver.Tap({10, 20});
  EXPECT_TRUE(driver.LogContains("Vec2(10,20)"));
  driver.KeyPress(KeyCode::kBack);
  EXPECT_TRUE(driver.LogContains("key 6"));
}

TEST(HeadlessDriverTest, AdvanceStepsWholeFramesAndBackgroundFreezesTime) {
  HeadlessDriver driver;
  ASSERT_TRUE(driver.Start(std::make_unique<TapApp>()));
  driver.Advance(1.5);
  EXPECT_EQ(Director::Get().GetFrameCount(), 90u);
  driver.EnterBackground();
  driver.Advance(10);
  EXPECT_EQ(Director::Get().GetFrameCount(), 90u);
  driver.EnterForeground();
  driver.Advance(0.5);
  EXPECT_EQ(Director::Get().GetFrameCount(), 120u);
  // 120 counted frames of 1/60 s make 2 s; the 10 s spent in the background add nothing.
  EXPECT_NEAR(Director::Get().GetTotalTime(), 2.0, 1e-4);
}

TEST(HeadlessDriverTest, StepUntilStopsWhenThePredicateHolds) {
  HeadlessDriver driver;
  ASSERT_TRUE(driver.Start(std::make_unique<TapApp>()));
  EXPECT_TRUE(driver.StepUntil([] { return Director::Get().GetFrameCount() >= 10; }, 1.0));
  EXPECT_EQ(Director::Get().GetFrameCount(), 10u);
  EXPECT_FALSE(driver.StepUntil([] { return false; }, 0.5));
}

// Spans no frame count can hold step nothing and say so, rather than wrap
// to a count of their own.
TEST(HeadlessDriverTest, SpansBeyondAnyFrameCountStepNothingAndAreLogged) {
  HeadlessDriver driver;
  ASSERT_TRUE(driver.Start(std::make_unique<TapApp>()));
  for (const double seconds : {1e10, 1e17, 1e300, std::numeric_limits<double>::infinity()}) {
    driver.Advance(seconds);
    EXPECT_FALSE(driver.StepUntil([] { return false; }, seconds)) << seconds;
  }
  driver.Advance(std::nan(""));
  driver.Advance(-1);
  // Start counts no frame by itself, and the refused spans, NaN and the negative span add none
  // either.
  EXPECT_EQ(Director::Get().GetFrameCount(), 0u);
  EXPECT_TRUE(driver.LogContains("beyond any game"));
  driver.Advance(0.5);
  EXPECT_EQ(Director::Get().GetFrameCount(), 30u);
}

}  // namespace
}  // namespace zk
