// When the image-change action swaps the picture, how it cycles inside an
// endless sequence, and that stopping the target's actions cancels it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/ImageChangeAction.h"
#include "engine/actions/actions.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "tests/game/game_test_support.h"

namespace {

class ImageChangeActionTest : public game_testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Sizes tell the pictures apart.
    WritePng("one.png", 2, 2);
    WritePng("two.png", 3, 3);
    WritePng("three.png", 4, 4);
    scene_ = zk::Scene::Create();
    zk::Director::Get().RunWithScene(scene_);
    sprite_ = zk::Sprite::Create("one.png");
    ASSERT_NE(sprite_, nullptr);
    scene_->AddChild(sprite_);
    Frames(1);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) zk::Director::Get().MainLoop();
  }
  // Which picture the sprite shows: 2, 3 or 4 for one, two, three.
  int Shown() const { return static_cast<int>(sprite_->GetContentSize().width); }

  zk::Scene* scene_ = nullptr;
  zk::Sprite* sprite_ = nullptr;
};

TEST_F(ImageChangeActionTest, ZeroDurationChangesOnTheNextFrameAndLetsTheSequenceGoOn) {
  int shown_when_next_ran = 0;
  sprite_->RunAction(
      zk::Sequence::Create(ImageChangeAction::create("two.png", 0),
                           zk::CallFunc::Create([&] { shown_when_next_ran = Shown(); })));
  Frames(1);
  // The following action ran in the same step, before the change landed.
  EXPECT_EQ(shown_when_next_ran, 2);
  Frames(1);
  EXPECT_EQ(Shown(), 3);
  EXPECT_EQ(sprite_->GetTextureRect(), zk::Rect(0, 0, 3, 3));
}

TEST_F(ImageChangeActionTest, ChangesWhenItsDurationEndsAndKeepsTheNewImage) {
  ImageChangeAction* action = ImageChangeAction::create("three.png", 0.5f);
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->getFileName(), "three.png");
  sprite_->RunAction(action);
  Frames(29);
  EXPECT_EQ(Shown(), 2);
  Frames(2);
  EXPECT_EQ(Shown(), 4);
  // The one-frame animation ends 0.1 s later without putting the old image back.
  Frames(30);
  EXPECT_EQ(Shown(), 4);
  EXPECT_EQ(sprite_->GetNumberOfRunningActions(), 0u);
}

TEST_F(ImageChangeActionTest, ThreeImagesCycleHalfASecondEach) {
  std::vector<zk::FiniteTimeAction*> cycle;
  for (const char* file : {"one.png", "two.png", "three.png"}) {
    cycle.push_back(ImageChangeAction::create(file, 0));
    cycle.push_back(zk::DelayTime::Create(0.5f));
  }
  sprite_->RunAction(zk::RepeatForever::Create(zk::Sequence::Create(cycle)));
  // Runs of equal pictures over 4 s of frames.
  std::vector<std::pair<int, int>> runs;  // picture, frames
  for (int frame = 0; frame < 240; ++frame) {
    Frames(1);
    if (runs.empty() || runs.back().first != Shown()) {
      runs.push_back({Shown(), 0});
    }
    ++runs.back().second;
  }
  ASSERT_GE(runs.size(), 7u);
  const int order[] = {2, 3, 4};
  // The first run starts on the picture it had; all whole runs are 30 frames.
  for (size_t i = 1; i + 1 < runs.size(); ++i) {
    EXPECT_EQ(runs[i].second, 30) << "run " << i;
    EXPECT_EQ(runs[i].first, order[i % 3]) << "run " << i;
  }
}

TEST_F(ImageChangeActionTest, StoppingTheTargetsActionsCancelsThePendingChange) {
  sprite_->RunAction(ImageChangeAction::create("two.png", 0.5f));
  Frames(10);
  sprite_->StopAllActions();
  Frames(60);
  EXPECT_EQ(Shown(), 2);
}

TEST_F(ImageChangeActionTest, CopyKeepsFileAndDurationAndNegativeDurationIsRefused) {
  ImageChangeAction* action = ImageChangeAction::create("two.png", 0.25f);
  auto* copy = dynamic_cast<ImageChangeAction*>(action->Clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, action);
  EXPECT_EQ(copy->getFileName(), "two.png");
  EXPECT_FLOAT_EQ(copy->GetDuration(), 0.25f);
  EXPECT_EQ(ImageChangeAction::create("two.png", -1), nullptr);
}

}  // namespace
