/*
 * Tests how the Director switches scenes, stops and restarts its loop, measures frame time and
 * runs work handed to it. Scene changes are requests that take effect in a later frame, so the
 * tests step with Frames and look at the state before and after. ProbeScene counts the
 * notifications that a scene receives, and DrawCounter counts how often it is drawn. Frames
 * advances by 1/60 s, which is how seconds turn into frame counts below.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/core/transition_fade.h"
#include "tests/core/test_support.h"

namespace zk {
namespace {

using testing::EngineTest;
using testing::SlideX;

// Counts its lifecycle notifications.
class ProbeScene : public Scene {
 public:
  static ProbeScene* Create() {
    return CreateWith<ProbeScene>([](ProbeScene* s) { return s->Init(); });
  }
  void OnEnter() override {
    ++entered;
    Scene::OnEnter();
  }
  void OnExit() override {
    ++exited;
    Scene::OnExit();
  }
  void Cleanup() override {
    ++cleaned;
    Scene::Cleanup();
  }
  int entered = 0, exited = 0, cleaned = 0;
};

class DirectorTest : public EngineTest {};

TEST_F(DirectorTest, ReplaceTakesEffectDuringTheNextFrame) {
  auto* first = ProbeScene::Create();
  // The test's own reference keeps the scene and its counters readable after the Director has let
  // go of it; the Release at the end matches it.
  first->Retain();
  Director::Get().RunWithScene(first);
  EXPECT_EQ(Director::Get().GetRunningScene(), nullptr);
  Frames(1);
  EXPECT_EQ(Director::Get().GetRunningScene(), first);
  EXPECT_EQ(first->entered, 1);

  int fired = 0;
  // Due after 60 frames, but the scene is replaced long before. The 120 frames run later would be
  // enough for it to fire if it had survived.
  first->ScheduleOnce([&](float) { ++fired; }, 1.0f, "late");
  auto* second = ProbeScene::Create();
  second->Retain();
  Director::Get().ReplaceScene(second);
  EXPECT_EQ(Director::Get().GetRunningScene(), first);
  Frames(1);
  EXPECT_EQ(Director::Get().GetRunningScene(), second);
  EXPECT_EQ(first->exited, 1);
  EXPECT_EQ(first->cleaned, 1);
  EXPECT_EQ(second->entered, 1);
  Frames(120);
  EXPECT_EQ(fired, 0);  // the old scene's timers went with it
  first->Release();
  second->Release();
}

TEST_F(DirectorTest, FadeTransitionBlocksInputAndSwapsAtHalfTime) {
  auto* first = ProbeScene::Create();
  first->Retain();
  Director::Get().RunWithScene(first);
  Frames(1);
  auto* second = ProbeScene::Create();
  second->Retain();
  // Half a second is 30 frames. The frame that installs the transition does not count towards
  // them, so the swap falls after 15 more and the end after 30.
  Director::Get().ReplaceSceneWithFade(second, 0.5f);
  Frames(1);  // the transition is now running
  // The running scene is now the transition itself, wrapped around the two probes; the cast gives
  // null for another kind of scene.
  auto* transition = dynamic_cast<TransitionFade*>(Director::Get().GetRunningScene());
  ASSERT_NE(transition, nullptr);
  EXPECT_FALSE(Director::Get().GetEventDispatcher().IsEnabled());
  EXPECT_EQ(second->entered, 1);  // the new scene enters at the start
  EXPECT_EQ(first->exited, 0);    // the old one still shows
  EXPECT_FALSE(second->IsVisible());

  Frames(15);  // 0.25 s into the transition
  EXPECT_TRUE(second->IsVisible());
  EXPECT_FALSE(first->IsVisible());
  EXPECT_EQ(Director::Get().GetRunningScene(), transition);

  Frames(15);  // 0.5 s: the transition hands over
  // The transition has ended and the test holds no reference to it, so its pointer is not used
  // from here on.
  EXPECT_EQ(Director::Get().GetRunningScene(), second);
  EXPECT_TRUE(Director::Get().GetEventDispatcher().IsEnabled());
  EXPECT_EQ(first->exited, 1);
  EXPECT_EQ(first->cleaned, 1);
  EXPECT_EQ(second->entered, 1);
  EXPECT_EQ(second->exited, 0);
  first->Release();
  second->Release();
}

TEST_F(DirectorTest, StoppedLoopFreezesTimersAndActionsAndResumesWhereItWas) {
  Scene* scene = RunScene();
  Node* node = Node::Create();
  scene->AddChild(node);
  node->RunAction(SlideX::Create(1.0f));
  int fired = 0;
  scene->ScheduleOnce([&](float) { ++fired; }, 1.0f, "k");
  Frames(30);
  const uint64_t frames_before = Director::Get().GetFrameCount();
  Director::Get().StopAnimation();
  // Ten seconds' worth of frames, far more than the timer and the slide need, must leave the frame
  // count, position and timer untouched.
  Frames(600);
  EXPECT_EQ(Director::Get().GetFrameCount(), frames_before);
  EXPECT_NEAR(node->GetPosition().x, 50, 1e-3);
  EXPECT_EQ(fired, 0);
  Director::Get().StartAnimation();
  // 30 frames before the stop and 29 after it make 59, one short of the 1 s that both the timer
  // and the slide need.
  Frames(29);
  EXPECT_EQ(fired, 0);
  Frames(1);
  EXPECT_EQ(fired, 1);
  EXPECT_FLOAT_EQ(node->GetPosition().x, 100);
}

TEST_F(DirectorTest, TimeSpentStoppedIsNeverDeliveredAsADelta) {
  Director& d = Director::Get();
  // The arguments are absolute times in seconds. Without an earlier time to subtract, the result
  // is one nominal frame.
  EXPECT_FLOAT_EQ(d.ComputeDelta(100.0), 1.0f / 60);  // first frame
  EXPECT_NEAR(d.ComputeDelta(100.02), 0.02, 1e-6);
  d.StopAnimation();
  d.StartAnimation();
  // The restart forgets the earlier time, so the gap of almost 400 s counts as a first frame and
  // not as a long one.
  EXPECT_FLOAT_EQ(d.ComputeDelta(500.0), 1.0f / 60);  // minutes later
  EXPECT_NEAR(d.ComputeDelta(500.01), 0.01, 1e-6);
  // The real gap is 9.99 s; the cap of 0.25 s keeps one slow frame from making timers and actions
  // leap ahead.
  EXPECT_NEAR(d.ComputeDelta(510.0), 0.25, 1e-6);  // a stall is capped
}

TEST_F(DirectorTest, PostedFunctionsFromOtherThreadsRunOnTheEngineThread) {
  RunScene();
  const std::thread::id engine = std::this_thread::get_id();
  std::atomic<int> ran{0};
  std::atomic<int> wrong_thread{0};
  std::vector<std::thread> threads;
  threads.reserve(4);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 100; ++i) {
        // The posted functions refer to locals of this test, so they must all have run before it
        // returns.
        Director::Get().Post([&] {
          if (std::this_thread::get_id() != engine) ++wrong_thread;
          ++ran;
        });
      }
    });
  }
  // Joining first ensures that all 4 * 100 functions are queued, so a single frame has to run all
  // 400.
  for (auto& th : threads) th.join();
  Frames(1);
  EXPECT_EQ(ran.load(), 400);
  EXPECT_EQ(wrong_thread.load(), 0);
}

TEST_F(DirectorTest, AfterDrawCallbacksRunOnceAtTheEndOfTheNextFrame) {
  RunScene();
  int runs = 0;
  Director::Get().RunAfterNextDraw([&] { ++runs; });
  EXPECT_EQ(runs, 0);
  // Three frames pass but the callback runs once: it is dropped after its call, not repeated per
  // frame.
  Frames(3);
  EXPECT_EQ(runs, 1);
}

// Counts how often the running scene is drawn.
class DrawCounter : public Node {
 public:
  static DrawCounter* Create() {
    return CreateWith<DrawCounter>([](DrawCounter* n) { return n->Init(); });
  }
  void Draw(Renderer& /*renderer*/, const Affine& /*world*/) override { ++draws; }
  int draws = 0;
};

TEST_F(DirectorTest, WithoutEveryFrameDrawnOnlyFramesWithAfterDrawWorkAreDrawn) {
  Scene* scene = RunScene();
  auto* counter = DrawCounter::Create();
  scene->AddChild(counter, 0);
  int fired = 0;
  // Due after about 6 frames, so it fires within the 10 undrawn ones.
  scene->ScheduleOnce([&](float) { ++fired; }, 0.1f, "timer");
  Director::Get().SetDrawsEveryFrame(false);
  Frames(10);
  EXPECT_EQ(counter->draws, 0);
  EXPECT_EQ(fired, 1) << "timers run in undrawn frames";
  // The 10 frames above plus one that ran before them: undrawn frames are counted too.
  EXPECT_EQ(Director::Get().GetFrameCount(), 11u);
  int runs = 0;
  // Stores the draw count at the moment the callback runs, so 1 proves that the drawing came
  // first; 0 would mean that it ran too early.
  Director::Get().RunAfterNextDraw([&] { runs = counter->draws; });
  Frames(3);
  EXPECT_EQ(runs, 1) << "the frame the work waited for was drawn before it ran";
  // Only the first of the three frames had work waiting, so the other two were not drawn.
  EXPECT_EQ(counter->draws, 1);
  Director::Get().SetDrawsEveryFrame(true);
  Frames(2);
  // One draw from before plus one for each of the two frames just run.
  EXPECT_EQ(counter->draws, 3);
}

}  // namespace
}  // namespace zk
