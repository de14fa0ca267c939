// Show, Hide, CallFunc and RemoveSelf.
#include "engine/actions/actions.h"
#include "tests/actions/action_test.h"

namespace zk {
namespace {

using testing::ActionTest;

using InstantActionTest = ActionTest;

TEST_F(InstantActionTest, ShowAndHideActOnTheFirstStep) {
  Node* node = AddNode();
  node->RunAction(Hide::Create());
  // RunAction by itself changes nothing; the effect comes with the first frame, which also ends
  // the action.
  EXPECT_TRUE(node->IsVisible());
  Frames(1);
  EXPECT_FALSE(node->IsVisible());
  EXPECT_EQ(node->GetNumberOfRunningActions(), 0u);
  node->RunAction(Show::Create());
  Frames(1);
  EXPECT_TRUE(node->IsVisible());
}

// The two extra frames show that a finished callback is not called again. The lambda counts in a
// local by reference, so it must not outlive the test body.
TEST_F(InstantActionTest, CallFuncRunsOnceOnItsFirstStep) {
  Node* node = AddNode();
  int calls = 0;
  node->RunAction(CallFunc::Create([&] { ++calls; }));
  EXPECT_EQ(calls, 0);
  Frames(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(InstantActionTest, CallFuncWithoutFunctionIsRefused) {
  EXPECT_EQ(CallFunc::Create(nullptr), nullptr);
  EXPECT_TRUE(Logged("Assert failed: CallFunc needs a function"));
}

// A parent and a child both have unfinished actions when the removal comes, so the test can tell
// whether cleanup reaches the whole subtree and not just the sequence that asked for it.
TEST_F(InstantActionTest, RemoveSelfRemovesWithCleanup) {
  Node* node = AddNode();
  node->Retain();  // to look at it after its parent let go
  Node* child = Node::Create();
  node->AddChild(child);
  int later_calls = 0;
  node->RunAction(MoveBy::Create(1, {100, 0}));
  child->RunAction(RotateBy::Create(1, 90));
  node->RunAction(Sequence::Create(DelayTime::Create(0.5f), RemoveSelf::Create(),
                                   CallFunc::Create([&] { ++later_calls; })));
  // 30 frames are the 0.5 s delay, and the instant removal runs in the same step that ends it. The
  // move still has half its second left at that point.
  Frames(30);
  EXPECT_EQ(node->GetParent(), nullptr);
  EXPECT_FALSE(node->IsRunning());
  EXPECT_EQ(node->GetNumberOfRunningActions(), 0u) << "cleanup stops the other actions";
  EXPECT_EQ(child->GetNumberOfRunningActions(), 0u) << "and those of the subtree";
  // The position is remembered, not computed, because the test only needs it to stay put from here
  // on.
  const float x = node->GetPosition().x;
  Frames(30);
  EXPECT_EQ(node->GetPosition().x, x);
  EXPECT_EQ(later_calls, 0) << "nothing of the stopped sequence runs after the removal";
  // Balances the Retain above and must come after the last use of node.
  node->Release();
}

}  // namespace
}  // namespace zk
