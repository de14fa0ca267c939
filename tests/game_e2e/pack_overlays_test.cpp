// The leave confirmation and the photo-saved popup with the pack's pictures,
// laid over a small stand-in activity as the activities add them: their
// pictures load, their buttons answer exactly within the real pictures'
// bounds, and leaving through yes keeps only the mode-select screen's art.
#include <gtest/gtest.h>

#include "Classes/AssetCatalogue.h"
#include "Classes/LevelScreen.h"
#include "Classes/LoadingScreenToLevel.h"
#include "Classes/SavePopup.h"
#include "tests/game_e2e/pack_fixture.h"

namespace {

using game_e2e::RunningScreen;
namespace cat = catalogue;

// A layer with one picture of the pack, as an activity would show.
class StandInActivity : public game_e2e::PackTest {
 protected:
  void SetUp() override {
    PackTest::SetUp();
    UsePackPaths();
    WHichLevel = 1;
    zk::Scene* scene = zk::Scene::Create();
    activity_ = zk::Layer::Create();
    zk::Sprite* picture = zk::Sprite::Create(cat::FormatPattern(cat::kBackgroundPattern, 2));
    ASSERT_NE(picture, nullptr);
    picture->SetPosition({384, 512});
    activity_->AddChild(picture);
    scene->AddChild(activity_);
    zk::Director::Get().RunWithScene(scene);
    driver_.Step();
  }
  template <class T>
  T* AddOverlay(int tag) {
    T* overlay = T::create();
    EXPECT_NE(overlay, nullptr);
    if (overlay) activity_->AddChild(overlay, T::kZOrder, tag);
    driver_.Step();
    return overlay;
  }
  static std::multiset<std::string> Images(const zk::Node* node) {
    std::multiset<std::string> images;
    game_e2e::CollectImages(node, images);
    return images;
  }
  size_t Clicks() const { return AudioCalls("PlayEffect").size(); }

  zk::Layer* activity_ = nullptr;
};

TEST_F(StandInActivity, ConfirmationShowsItsPicturesAndYesKeepsOnlyTheModeSelectArt) {
  LoadingScreenToLevel* confirm = AddOverlay<LoadingScreenToLevel>(LoadingScreenToLevel::kTag);
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(Images(confirm), (std::multiset<std::string>{
                                 cat::FormatPattern(cat::kBackgroundPattern, 1), cat::kLeaveDialog,
                                 cat::kLeaveYesButton, cat::kLeaveNoButton}));
  driver_.TapDesign({384, 49.5f});  // between the buttons
  EXPECT_EQ(Clicks(), 0u);
  driver_.TapDesign({430, 10});  // the yes picture's lower left
  EXPECT_EQ(Clicks(), 1u);
  ASSERT_TRUE(Reach<LevelScreen>(0.1));
  // The activity's picture and the confirmation's went with the activity.
  const std::set<std::string> mode_select{
      cat::kModeSelectBackground, cat::kModeSelectDressupButton, cat::kModeSelectMakeupButton,
      cat::kModeSelectHomeButton, cat::kParticleTexture,         cat::kParticleSoftTexture};
  ExpectOnlyResident(mode_select);
  EXPECT_EQ(MissingFileLines(), std::vector<std::string>{});
}

TEST_F(StandInActivity, ConfirmationNoAnswersOnItsPictureAndSlidesAway) {
  AddOverlay<LoadingScreenToLevel>(LoadingScreenToLevel::kTag);
  driver_.TapDesign({160, 49.5f});  // just left of the no picture
  EXPECT_EQ(Clicks(), 0u);
  driver_.TapDesign({340, 90});  // its upper right
  EXPECT_EQ(Clicks(), 1u);
  driver_.Advance(0.15);
  EXPECT_EQ(activity_->GetChildByTag(LoadingScreenToLevel::kTag), nullptr);
  EXPECT_EQ(RunningScreen<zk::Layer>(), activity_);
  EXPECT_EQ(MissingFileLines(), std::vector<std::string>{});
}

struct OkCase {
  const char* name;
  friend void PrintTo(const OkCase& c, std::ostream* os) { *os << c.name; }
  zk::Vec2 tap;
  bool closes;
};

class PopupOk : public StandInActivity, public ::testing::WithParamInterface<OkCase> {};

// OK is 160 x 80 pixels centred at (384, 154).
TEST_P(PopupOk, ClosesOnlyWithinTheButtonPicture) {
  const OkCase& c = GetParam();
  SavePopup* popup = AddOverlay<SavePopup>(-1);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Images(popup), (std::multiset<std::string>{cat::kPopupOverlay, cat::kPopupPanel,
                                                       cat::kPopupOkButton}));
  EXPECT_TRUE(IsPopupOpen);
  driver_.TapDesign(c.tap);
  EXPECT_EQ(IsPopupOpen, !c.closes);
  EXPECT_EQ(Clicks(), c.closes ? 1u : 0u);
  driver_.Advance(0.15);
  // The stand-in's picture, and the popup until it has removed itself.
  EXPECT_EQ(activity_->GetChildren().size(), c.closes ? 1u : 2u);
  EXPECT_EQ(MissingFileLines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Taps, PopupOk,
                         ::testing::Values(OkCase{"Centre", {384, 154}, true},
                                           OkCase{"InsideTopRight", {462, 192}, true},
                                           OkCase{"InsideBottomLeft", {306, 116}, true},
                                           OkCase{"AboveTheButton", {384, 200}, false},
                                           OkCase{"RightOfTheButton", {470, 154}, false},
                                           OkCase{"OnThePanel", {384, 512}, false}),
                         [](const ::testing::TestParamInfo<OkCase>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
