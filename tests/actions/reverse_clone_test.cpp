// Reverse and Clone of every action kind.
#include <array>
#include <functional>

#include "engine/actions/actions.h"
#include "tests/actions/action_test.h"

namespace zk {
namespace {

using testing::ActionTest;

using State = std::array<float, 8>;

// The order of the values is what the "field" number in a failure refers to: 0 and 1 position, 2
// rotation, 3 and 4 scale, 5 and 6 skew, 7 opacity. Visibility is not part of it, so the clone
// test compares that separately.
State Read(const Node* n) {
  return {n->GetPosition().x, n->GetPosition().y, n->GetRotation(), n->GetScaleX(),
          n->GetScaleY(),     n->GetSkewX(),      n->GetSkewY(),    float(n->GetOpacity())};
}

void ExpectNear(const State& got, const State& want, float tolerance) {
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "field " << i;
}

// One action to be run forwards and then undone. make must give an action of 1 s, because the test
// records exactly 60 frames.
struct ReverseCase {
  const char* name;
  std::function<FiniteTimeAction*()> make;  // lasts 1 s
  // The reverse retraces the path: at time s it is where the original was at 1 - s.
  bool retraces;
  // Steep curves magnify the rounding of the frame clock.
  float tolerance = 1e-2f;
};

const ReverseCase kReversible[] = {
    {"MoveBy",
     [] {
       return MoveBy::Create(1, {100, -40});
     },
     true},
    {"RotateBy", [] { return RotateBy::Create(1, 720); }, true},
    {"SkewBy", [] { return SkewBy::Create(1, 0, 2); }, true},
    {"ScaleBy", [] { return ScaleBy::Create(1, 2, 0.5f); }, false},
    {"Sequence",
     [] {
       // To retrace the path the reverse must swap the parts as well as reverse each: first rotate
       // back by 30, then move back by 10.
       return Sequence::Create(MoveBy::Create(0.5f, {10, 0}), RotateBy::Create(0.5f, 30));
     },
     true},
    {"SpawnOfUnequalParts",
     [] {
       // The rotation is done after 0.5 s and then rests. Its reverse must therefore rest first
       // and turn back in the second half; turning back at once would end in the right place but
       // leave the path.
       return Spawn::Create(MoveBy::Create(1, {60, 0}), RotateBy::Create(0.5f, 90));
     },
     true},
    {"Repeat",
     [] {
       // Four cycles of 0.25 s make the 1 s. Each part lasts 7.5 frames, so the change from move
       // to skew falls between two frames and its time has to be split.
       return Repeat::Create(
           Sequence::Create(MoveBy::Create(0.125f, {8, 0}), SkewBy::Create(0.125f, 1, 0)), 4);
     },
     true},
    {"EaseSineIn",
     [] {
       // Retracing needs the curve 1 - f(1 - t), which for sine in is sine out: at 0.5 they give
       // 0.2929 and 0.7071, which add up to 1. The in-out curves are their own counterpart.
       return EaseSineIn::Create(MoveBy::Create(1, {100, 0}));
     },
     true},
    {"EaseSineOut",
     [] {
       return EaseSineOut::Create(MoveBy::Create(1, {100, 0}));
     },
     true},
    {"EaseSineInOut",
     [] {
       return EaseSineInOut::Create(MoveBy::Create(1, {100, 0}));
     },
     true},
    {"EaseIn",
     [] {
       // The counterpart of a power in is the power out with the same exponent, so the 3 has to
       // carry over to the reverse.
       return EaseIn::Create(MoveBy::Create(1, {100, 0}), 3);
     },
     true},
    {"EaseOut", [] { return EaseOut::Create(RotateBy::Create(1, 90), 2); }, true},
    {"EaseCircleIn", [] { return EaseCircleIn::Create(RotateBy::Create(1, 720)); }, true},
    {"EaseCircleInOut", [] { return EaseCircleInOut::Create(RotateBy::Create(1, 720)); }, true,
     1.0f},
    {"EaseElasticInOut",
     [] {
       return EaseElasticInOut::Create(MoveBy::Create(1, {0, 80}), 0.3f);
     },
     true},
    {"EaseBackInOut", [] { return EaseBackInOut::Create(SkewBy::Create(1, 10, 0)); }, true},
};

class ReverseTest : public ActionTest {
 protected:
  // The start differs from a plain node in position, scale and rotation, so a reverse that went to
  // fixed values instead of undoing the change would be noticed.
  Node* PreparedNode() {
    Node* node = AddNode();
    node->SetPosition(10, 20);
    node->SetScaleXY(2, 3);
    node->SetRotation(15);
    return node;
  }
};

TEST_F(ReverseTest, ReverseUndoesTheActionAndRetracesItsPath) {
  for (const ReverseCase& c : kReversible) {
    SCOPED_TRACE(c.name);
    Node* node = PreparedNode();
    const State start = Read(node);
    FiniteTimeAction* action = c.make();
    // Kept past the frames below, which drain the release pool.
    RefPtr<FiniteTimeAction> reverse(dynamic_cast<FiniteTimeAction*>(action->Reverse()));
    // Fails both when Reverse gives null and when its result is not a FiniteTimeAction, since the
    // cast then gives null.
    ASSERT_TRUE(reverse);
    EXPECT_FLOAT_EQ(reverse->GetDuration(), action->GetDuration());
    std::array<State, 60> forward;
    node->RunAction(action);
    // forward[i] holds the state after frame i + 1; the state before the first frame is kept in
    // start.
    for (State& s : forward) {
      Frames(1);
      s = Read(node);
    }
    // The reverse may only start once the original has ended, or both would change the node at the
    // same time.
    ASSERT_EQ(node->GetNumberOfRunningActions(), 0u);
    node->RunAction(reverse.Get());
    for (int frame = 1; frame < 60; ++frame) {
      Frames(1);
      // After frame 1 of the reverse the node should be where it was after frame 59 of the
      // original, which is forward[58]. The loop stops at 59 because frame 60 leads back to start,
      // which is not in the array.
      if (c.retraces) ExpectNear(Read(node), forward[59 - frame], c.tolerance);
    }
    Frames(1);
    ExpectNear(Read(node), start, 1e-3f);
    EXPECT_EQ(node->GetNumberOfRunningActions(), 0u);
  }
}

// For these pairs the reverse is the opposite action, not an undo: the node starts at opacity 100
// but ends at 0, because the reverse of the fade in runs all the way out.
TEST_F(ReverseTest, PairedActionsReverseIntoEachOther) {
  Node* node = AddNode();
  node->SetOpacity(100);
  auto* fade_in = FadeIn::Create(0.5f);
  node->RunAction(Sequence::Create(fade_in, dynamic_cast<FiniteTimeAction*>(fade_in->Reverse())));
  Frames(30);
  EXPECT_EQ(node->GetOpacity(), 255);
  Frames(30);
  EXPECT_EQ(node->GetOpacity(), 0);
  auto* hide = Hide::Create();
  node->RunAction(dynamic_cast<FiniteTimeAction*>(hide->Reverse()));
  // Hidden by hand so that the reversed Hide has something to show. Doing this after RunAction is
  // fine, because the action waits for the next frame.
  node->SetVisible(false);
  Frames(1);
  EXPECT_TRUE(node->IsVisible());
  auto* delay = DelayTime::Create(0.7f);
  auto* delay_reverse = dynamic_cast<DelayTime*>(delay->Reverse());
  ASSERT_NE(delay_reverse, nullptr);
  EXPECT_FLOAT_EQ(delay_reverse->GetDuration(), 0.7f);
  EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::Create(1)->Reverse()), nullptr);
  EXPECT_NE(dynamic_cast<Hide*>(Show::Create()->Reverse()), nullptr);
}

TEST_F(ReverseTest, ActionsWithoutReverseGiveNullAndAnAssertionLog) {
  // The second half of the table wraps an action without a reverse in a container or an ease. One
  // such part must make the whole reverse null, not give a reverse with a part left out.
  const std::pair<const char*, std::function<Action*()>> cases[] = {
      {"MoveTo",
       [] {
         return MoveTo::Create(1, {1, 1});
       }},
      {"ScaleTo", [] { return ScaleTo::Create(1, 2); }},
      {"RotateTo", [] { return RotateTo::Create(1, 90); }},
      {"SkewTo", [] { return SkewTo::Create(1, 5, 5); }},
      {"FadeTo", [] { return FadeTo::Create(1, 9); }},
      {"CallFunc", [] { return CallFunc::Create([] {}); }},
      {"RemoveSelf", [] { return RemoveSelf::Create(); }},
      {"SequenceWithMoveTo",
       [] {
         return Sequence::Create(MoveBy::Create(1, {1, 0}), MoveTo::Create(1, {0, 0}));
       }},
      {"SpawnWithFadeTo",
       [] { return Spawn::Create(FadeTo::Create(1, 9), RotateBy::Create(1, 5)); }},
      {"RepeatOfScaleTo", [] { return Repeat::Create(ScaleTo::Create(1, 2), 2); }},
      {"EaseOfRotateTo", [] { return EaseCircleIn::Create(RotateTo::Create(1, 3)); }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    // Cleared for each case, so that a message from the case before cannot satisfy the check.
    log_.clear();
    EXPECT_EQ(make()->Reverse(), nullptr);
    EXPECT_TRUE(Logged("Assert failed: reverse() not implemented"));
  }
  log_.clear();
  // The reverse would have to scale by 1 / 0. This has its own message because ScaleBy can be
  // reversed for other factors.
  EXPECT_EQ(ScaleBy::Create(1, 0)->Reverse(), nullptr);
  EXPECT_TRUE(Logged("Assert failed: ScaleBy by zero has no reverse"));
}

using CloneTest = ActionTest;

// Compares a clone on one node with a newly made action on another, frame by frame. The clone is
// taken from a running original, so start values or elapsed time copied by mistake would show up
// as a difference.
TEST_F(CloneTest, CloneRunsLikeTheOriginalFromItsOwnStart) {
  const std::function<Action*()> cases[] = {
      [] {
        return MoveTo::Create(1, {50, 50});
      },
      [] { return ScaleBy::Create(0.5f, 2, 3); },
      [] { return RotateTo::Create(0.75f, -90); },
      [] { return SkewTo::Create(1, 4, 8); },
      [] { return FadeTo::Create(0.5f, 30); },
      [] {
        return Sequence::Create(FadeOut::Create(0.25f), Hide::Create(), FadeIn::Create(0.25f),
                                Show::Create());
      },
      [] {
        return Spawn::Create(MoveBy::Create(1, {5, 5}), RotateBy::Create(0.5f, 45));
      },
      [] { return Repeat::Create(SkewBy::Create(0.2f, 1, 2), 3); },
      [] {
        return RepeatForever::Create(
            Sequence::Create(ScaleTo::Create(0.3f, 2), ScaleTo::Create(0.3f, 1)));
      },
      [] { return EaseElasticInOut::Create(ScaleTo::Create(1, 3), 0.45f); },
      [] {
        return EaseBackInOut::Create(
            Sequence::Create(MoveBy::Create(0.5f, {20, 0}), DelayTime::Create(0.5f)));
      },
      [] { return EaseIn::Create(RotateBy::Create(1, 90), 2.5f); },
  };
  int index = 0;
  for (const auto& make : cases) {
    SCOPED_TRACE(index++);
    Node* a = AddNode();
    Node* b = AddNode();
    Action* original = make();
    a->RunAction(original);
    // 20 frames are a third of a second and the shortest case lasts 0.5 s, so each original is
    // still in progress and held by its node. Clone has to come before StopAllActions, which may
    // drop it.
    Frames(20);  // a running original clones into a fresh, unstarted copy
    Action* copy = original->Clone();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, original);
    a->StopAllActions();
    // Puts a back to the state of b, which has not been touched. A property that the cases change
    // but that is missing here would make the two nodes differ from the start.
    a->SetPosition({});
    a->SetScale(1);
    a->SetRotation(0);
    a->SetSkewX(0);
    a->SetSkewY(0);
    a->SetOpacity(255);
    a->SetVisible(true);
    a->RunAction(make());
    b->RunAction(copy);
    // 80 frames go past the end of the longest finite case, which is 1 s, so the rest after the
    // end is compared too. Both nodes do the same arithmetic with the same steps, so the states
    // must be equal without tolerance.
    for (int frame = 0; frame < 80; ++frame) {
      Frames(1);
      ASSERT_EQ(Read(a), Read(b)) << "frame " << frame;
      ASSERT_EQ(a->IsVisible(), b->IsVisible()) << "frame " << frame;
    }
  }
}

}  // namespace
}  // namespace zk
