// The leave confirmation and the photo-saved popup laid over a small stand-in
// activity layer, as the activities add them.
#include <gtest/gtest.h>

#include "Classes/LevelScreen.h"
#include "Classes/LoadingScreenToLevel.h"
#include "Classes/SavePopup.h"
#include "engine/render/sprite.h"
#include "tests/game/screen_test_support.h"

namespace {

using game_testing::RunningScreen;

// Tap points in design units, which the driver converts to window positions. They have to lie on
// the buttons as the two overlays place them.
constexpr zk::Vec2 kYes{513, 49.5f};
constexpr zk::Vec2 kNo{255, 49.5f};
constexpr zk::Vec2 kOk{384, 154};

class OverlaysTest : public game_testing::ScreenTest {
 protected:
  // WHichLevel is a global that the overlays' behaviour depends on, so it is set before anything
  // is built. The activity layer is the scene's first child, so RunningScreen<LevelScreen> gives
  // nullptr until a tap really changes the scene.
  void SetUp() override {
    ScreenTest::SetUp();
    WHichLevel = 1;
    zk::Scene* scene = zk::Scene::Create();
    activity_ = zk::Layer::Create();
    scene->AddChild(activity_);
    Run(scene);
  }
  // A failed build is reported with EXPECT because ASSERT cannot be used in a function that
  // returns a value. Callers therefore have to check for null themselves. The step lets the
  // overlay enter before the test touches it.
  LoadingScreenToLevel* Confirm() {
    LoadingScreenToLevel* confirm = LoadingScreenToLevel::create();
    EXPECT_NE(confirm, nullptr) << "LoadingScreenToLevel::create() built no confirmation";
    if (confirm)
      activity_->AddChild(confirm, LoadingScreenToLevel::kZOrder, LoadingScreenToLevel::kTag);
    driver_.Step();
    return confirm;
  }
  SavePopup* Popup() {
    SavePopup* popup = SavePopup::create();
    EXPECT_NE(popup, nullptr) << "SavePopup::create() built no popup";
    if (popup) activity_->AddChild(popup, SavePopup::kZOrder);
    driver_.Step();
    return popup;
  }
  // Counts every recorded PlayEffect call since the start of the test, whatever sound it played.
  size_t Clicks() const { return AudioCalls("PlayEffect").size(); }

  zk::Layer* activity_ = nullptr;
};

TEST_F(OverlaysTest, ConfirmationOpensTheGateAndYesLeavesWithAFreshLook) {
  ASSERT_NE(Confirm(), nullptr);
  EXPECT_TRUE(IsLoadingPresent);
  EXPECT_EQ(host_.Methods(), (std::vector<std::string>{"hideMoreButton()"}));
  EXPECT_TRUE(GateOpen());
  // Both values are moved off their defaults so that the reset done by yes can be seen: 6 goes
  // back to 1 and 30 to 0.
  DressNo = 6;
  LipsPercent = 30;
  driver_.TapDesign(kYes);
  EXPECT_FALSE(IsLoadingPresent);
  EXPECT_EQ(Clicks(), 1u);
  ASSERT_NE(RunningScreen<LevelScreen>(), nullptr);
  EXPECT_EQ(DressNo, 1);
  EXPECT_EQ(LipsPercent, 0.0f);
  EXPECT_TRUE(GateOpen());  // the mode-select build opened it again
}

// The level to be in when no is tapped, and the exact host calls, in order, that the tap must
// cause.
struct NoCase {
  const char* name;
  int level;
  std::vector<std::string> host_calls_after_tap;
};

class ConfirmationNo : public OverlaysTest, public ::testing::WithParamInterface<NoCase> {};

TEST_P(ConfirmationNo, SlidesAwayIgnoresTapsMeanwhileAndShowsTheMoreButtonInALevel) {
  const NoCase& c = GetParam();
  WHichLevel = c.level;
  LoadingScreenToLevel* confirm = Confirm();
  ASSERT_NE(confirm, nullptr);
  // Opening the confirmation has already recorded a hideMoreButton() call. Clearing leaves only
  // the calls that come from the tap.
  host_.Clear();
  driver_.TapDesign(kNo);
  EXPECT_FALSE(IsLoadingPresent);
  EXPECT_EQ(host_.Methods(), c.host_calls_after_tap);
  // Two frames into the 0.1 s slide; yes must not react now.
  EXPECT_LT(confirm->GetPosition().y, 0);
  driver_.TouchDown(driver_.DesignToWindow(kYes));
  driver_.TouchUp(driver_.DesignToWindow(kYes));
  // The single click is that of no; a reaction to yes would have made it two.
  EXPECT_EQ(Clicks(), 1u);
  driver_.Advance(0.1);
  EXPECT_EQ(activity_->GetChildByTag(LoadingScreenToLevel::kTag), nullptr);
  // The old activity is still the first child of the running scene, so the tap on yes did not lead
  // to another screen.
  EXPECT_EQ(zk::Director::Get().GetRunningScene()->GetChildren().front(), activity_);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ConfirmationNo,
    ::testing::Values(NoCase{"Dressup", 1, {"hideMoreButton()", "showMoreButton(1)"}},
                      NoCase{"Makeup", 2, {"hideMoreButton()", "showMoreButton(1)"}},
                      NoCase{"ModeSelect", 0, {"hideMoreButton()"}}),
    [](const ::testing::TestParamInfo<NoCase>& p) { return std::string(p.param.name); });

TEST_F(OverlaysTest, PopupIsModalUntilOkAndOkWorksOnce) {
  SavePopup* popup = Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(IsPopupOpen);
  driver_.TapDesign({700, 900});  // outside OK
  EXPECT_TRUE(IsPopupOpen);
  EXPECT_EQ(Clicks(), 0u);
  // OK acts on the touch going down: the popup flag is already cleared before the finger lifts.
  driver_.TouchDown(driver_.DesignToWindow(kOk));
  EXPECT_FALSE(IsPopupOpen);
  EXPECT_EQ(popup->GetOkButton()->GetOpacity(), 254);
  driver_.TouchUp(driver_.DesignToWindow(kOk));
  driver_.TapDesign(kOk);  // during the fade
  EXPECT_EQ(Clicks(), 1u);
  driver_.Advance(0.1);
  // The popup has removed itself from the activity by now, so the popup pointer must not be used
  // past this point.
  EXPECT_TRUE(activity_->GetChildren().empty());
}

TEST_F(OverlaysTest, YesNoAndOkShowTheyArePressedWhileTheFingerIsDown) {
  using game_testing::ShowsPressed;
  SavePopup* popup = Popup();
  ASSERT_NE(popup, nullptr);
  driver_.TouchDown(driver_.DesignToWindow(kOk));
  EXPECT_TRUE(ShowsPressed(popup->GetOkButton()));
  driver_.TouchUp(driver_.DesignToWindow(kOk));
  EXPECT_FALSE(ShowsPressed(popup->GetOkButton()));
  // Time for the popup's fade to finish, so that it is gone before the confirmation is opened.
  driver_.Advance(0.2);
  LoadingScreenToLevel* confirm = Confirm();
  ASSERT_NE(confirm, nullptr);
  driver_.TouchDown(driver_.DesignToWindow(kYes));
  EXPECT_TRUE(ShowsPressed(confirm->GetYesButton()));
  EXPECT_FALSE(ShowsPressed(confirm->GetNoButton()));
  // A cancelled touch drops the pressed look without choosing yes, which is why the confirmation
  // is still there for the no button below.
  driver_.TouchCancel();
  EXPECT_FALSE(ShowsPressed(confirm->GetYesButton()));
  driver_.TouchDown(driver_.DesignToWindow(kNo));
  EXPECT_TRUE(ShowsPressed(confirm->GetNoButton()));
  driver_.TouchUp(driver_.DesignToWindow(kNo));
  EXPECT_FALSE(ShowsPressed(confirm->GetNoButton()));
  EXPECT_FALSE(IsLoadingPresent);  // no: the confirmation slides away as before
}

TEST_F(OverlaysTest, PopupLeavingWithItsActivityClearsTheFlag) {
  ASSERT_NE(Popup(), nullptr);
  ASSERT_NE(Confirm(), nullptr);
  ASSERT_TRUE(IsPopupOpen);
  // OK was not tapped, so the popup flag can only have been cleared by the popup leaving together
  // with its activity.
  driver_.TapDesign(kYes);
  ASSERT_NE(RunningScreen<LevelScreen>(), nullptr);
  EXPECT_FALSE(IsPopupOpen);
  EXPECT_FALSE(IsLoadingPresent);
}

}  // namespace
