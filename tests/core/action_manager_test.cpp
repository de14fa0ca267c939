/*
 * Exercises the action manager through nodes in a running scene, stepping time with Frames at 60
 * frames per second. SlideX serves as the measuring tool: it moves x from 0 to 100 over its
 * duration, so a position shows how much time an action has received. OnceAction runs a callback
 * from inside a step, which lets tests start or stop actions while the manager is at work.
 */
#include <gtest/gtest.h>

#include "engine/core/action_manager.h"
#include "engine/core/director.h"
#include "tests/core/test_support.h"

namespace zk {
namespace {

using testing::EngineTest;
using testing::SlideX;

// Runs `fn` on its first step and is then done.
class OnceAction : public ActionInterval {
 public:
  // Zero duration makes the action finish on its first step, so fn runs once. An empty fn is
  // allowed, as Update tests it before the call.
  static OnceAction* Create(std::function<void()> fn) {
    return CreateWith<OnceAction>([&](OnceAction* a) {
      a->fn_ = std::move(fn);
      return a->InitWithDuration(0);
    });
  }
  Action* Clone() const override { return Create(fn_); }
  void Update(float) override {
    if (fn_) fn_();
  }

 private:
  std::function<void()> fn_;
};

class ActionManagerTest : public EngineTest {};

TEST_F(ActionManagerTest, IntervalActionTimingWithFixedSteps) {
  Scene* scene = RunScene();
  Node* node = Node::Create();
  scene->AddChild(node);
  node->RunAction(SlideX::Create(1.0f));
  Frames(30);
  EXPECT_NEAR(node->GetPosition().x, 50, 1e-3);
  EXPECT_EQ(node->GetNumberOfRunningActions(), 1u);
  // After 59 of 60 frames the action is still registered; the next frame sets the end position and
  // removes it.
  Frames(29);
  EXPECT_EQ(node->GetNumberOfRunningActions(), 1u);
  Frames(1);
  EXPECT_FLOAT_EQ(node->GetPosition().x, 100);
  EXPECT_EQ(node->GetNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ZeroDurationCompletesOnItsFirstStep) {
  Scene* scene = RunScene();
  Node* node = Node::Create();
  scene->AddChild(node);
  node->RunAction(SlideX::Create(0));
  // Even an action without duration waits for a frame: RunAction only registers it.
  EXPECT_EQ(node->GetNumberOfRunningActions(), 1u);
  Frames(1);
  EXPECT_FLOAT_EQ(node->GetPosition().x, 100);
  EXPECT_EQ(node->GetNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ActionStartedDuringAStepBeginsAtTheNextStep) {
  Scene* scene = RunScene();
  Node* node = Node::Create();
  scene->AddChild(node);
  Node* other = Node::Create();
  scene->AddChild(other);
  node->RunAction(OnceAction::Create([&] {
    other->RunAction(SlideX::Create(1.0f));
    node->RunAction(SlideX::Create(1.0f));
  }));
  Frames(1);
  EXPECT_FLOAT_EQ(other->GetPosition().x, 0);
  EXPECT_FLOAT_EQ(node->GetPosition().x, 0);
  EXPECT_EQ(other->GetNumberOfRunningActions(), 1u);
  // Six frames of sixty give 100 * 6 / 60 = 10. Had the new actions also moved in the frame that
  // started them, x would be about 11.7.
  Frames(6);
  EXPECT_NEAR(other->GetPosition().x, 10, 1e-3);
  EXPECT_NEAR(node->GetPosition().x, 10, 1e-3);
}

TEST_F(ActionManagerTest, StoppingAllActionsFromInsideAStepIsSafe) {
  Scene* scene = RunScene();
  Node* node = Node::Create();
  scene->AddChild(node);
  node->RunAction(SlideX::Create(2.0f));
  // Added between two other actions, so the list is emptied while it has entries on both sides of
  // the running one. The second frame shows that stepping goes on normally afterwards.
  node->RunAction(OnceAction::Create([&] { node->StopAllActions(); }));
  node->RunAction(SlideX::Create(3.0f));
  Frames(2);
  EXPECT_EQ(node->GetNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, PausedTargetDoesNotAdvance) {
  Scene* scene = RunScene();
  Node* node = Node::Create();
  scene->AddChild(node);
  node->RunAction(SlideX::Create(1.0f));
  Frames(6);
  node->Pause();
  Frames(30);
  EXPECT_NEAR(node->GetPosition().x, 10, 1e-3);
  node->Resume();
  // Six frames before the pause and six after it make 12, hence x = 20; the 30 paused frames add
  // nothing.
  Frames(6);
  EXPECT_NEAR(node->GetPosition().x, 20, 1e-3);
}

TEST_F(ActionManagerTest, TargetStaysAliveWhileItRunsActions) {
  Scene* scene = RunScene();
  Node* node = Node::Create();
  scene->AddChild(node);
  node->RunAction(SlideX::Create(1.0f));
  Frames(1);  // drains the release pool
  // This reference keeps the node alive while it leaves its parent, so that the Release below
  // leaves just the manager's.
  node->Retain();
  node->RemoveFromParent(/*cleanup=*/false);
  node->Release();  // only the action manager holds it now
  EXPECT_EQ(node->RefCount(), 1u);
  // The node must not be touched after this call, so the check that follows asks the manager for
  // its total instead.
  Director::Get().GetActionManager().RemoveAllActionsFromTarget(node);  // frees it
  EXPECT_EQ(Director::Get().GetActionManager().NumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, TagsSelectActions) {
  Scene* scene = RunScene();
  Node* node = Node::Create();
  scene->AddChild(node);
  Action* a = SlideX::Create(1.0f);
  a->SetTag(7);
  node->RunAction(a);
  node->RunAction(SlideX::Create(1.0f));
  node->StopActionByTag(7);
  EXPECT_EQ(node->GetNumberOfRunningActions(), 1u);
}

}  // namespace
}  // namespace zk
