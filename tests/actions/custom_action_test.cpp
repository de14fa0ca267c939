// Game code subclasses ActionInterval with its own start, copy and reverse.
#include "engine/actions/actions.h"
#include "engine/core/log.h"
#include "tests/actions/action_test.h"

namespace zk {
namespace {

using testing::ActionTest;

// Tints its target from the colour it has at the start to a given colour.
class TintTo : public ActionInterval {
 public:
  static TintTo* Create(float duration, Color3B to) {
    return CreateWith<TintTo>([&](TintTo* a) {
      a->to_ = to;
      return a->InitWithDuration(duration);
    });
  }
  // The copy is built from the duration and the end colour alone. from_ is left out because the
  // copy reads its own start colour when it starts.
  Action* Clone() const override { return Create(duration_, to_); }
  Action* Reverse() const override {
    ZK_ASSERT_LOG(false, "TintTo has no reverse");
    return nullptr;
  }
  // The start colour is read here, not in Create, so it is the one the target has when the action
  // begins, even late in a sequence. Keep the base call: Update works on target_, which this class
  // does not set itself.
  void StartWithTarget(Node* target) override {
    ActionInterval::StartWithTarget(target);
    from_ = target->GetColor();
  }
  void Update(float t) override {
    // b - a is an int, so a falling channel gives a negative difference instead of wrapping: 200
    // to 0 at t = 0.25 is 200 - 50 = 150. The cast drops the fraction.
    auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * t); };
    target_->SetColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
  }

 private:
  Color3B from_, to_;
};

using CustomActionTest = ActionTest;

TEST_F(CustomActionTest, SubclassRunsInsideCompositesAndEasings) {
  Node* node = AddNode();
  node->SetColor({0, 0, 0});
  int calls = 0;
  auto* tint = TintTo::Create(0.5f, {200, 100, 0});
  node->RunAction(Sequence::Create(EaseIn::Create(tint, 2), CallFunc::Create([&] { ++calls; })));
  // 15 frames are 0.25 s, half of the duration; 0.5 squared is 0.25, and a quarter of 200 is 50.
  Frames(15);  // eased progress 0.25
  EXPECT_EQ(node->GetColor().r, 50);
  Frames(15);
  EXPECT_EQ(node->GetColor().r, 200);
  EXPECT_EQ(node->GetColor().g, 100);
  EXPECT_EQ(calls, 1);
}

TEST_F(CustomActionTest, CloneCopiesAndReverseLogs) {
  Node* node = AddNode();
  node->SetColor({0, 0, 0});
  // Only the clone is run, so this reference keeps the original alive through the frames for the
  // Reverse calls below.
  RefPtr<TintTo> tint(TintTo::Create(0.5f, {0, 0, 250}));
  node->RunAction(tint->Clone());
  Frames(30);
  EXPECT_EQ(node->GetColor().b, 250);
  EXPECT_EQ(tint->Reverse(), nullptr);
  EXPECT_TRUE(Logged("Assert failed: TintTo has no reverse"));
  EXPECT_EQ(Sequence::Create(DelayTime::Create(1), tint.Get())->Reverse(), nullptr)
      << "a sequence holding it has no reverse either";
}

}  // namespace
}  // namespace zk
