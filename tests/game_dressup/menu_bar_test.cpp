// The activity menu bar on the dress-up screen: unfolding and folding with
// their ignore windows, music volumes, preview, the back key, the popup's
// modality and the hue slider's table.
#include <gtest/gtest.h>

#include "Classes/HostNatives.h"
#include "Classes/LevelScreen.h"
#include "Classes/LoadingScreenToLevel.h"
#include "Classes/SavePopup.h"
#include "engine/audio/audio_engine.h"
#include "engine/platform/message_box.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "tests/game/widgets_reached.h"
#include "tests/game_dressup/dressup_fixture.h"

namespace {

using namespace dressup_testing;
using D = DollLayer;
using C = DressupCategory;
using Slider = zk::ui::Slider;

// The screen built in Base's window, with helpers that work the bar.
template <class Base>
class MenuBarFixture : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    ASSERT_NE(this->Open(), nullptr);
    bar_ = this->view_->GetMenuBar();
  }
  void TapSettings() { this->driver_.Tap(bar_->SettingsPlace()); }
  std::vector<zk::ui::MenuItem*> Folding() const {
    return {bar_->GetHome(), bar_->GetMusic(), bar_->GetPreview(), bar_->GetShare(),
            bar_->GetSave()};
  }
  void Unfold() {
    TapSettings();
    this->driver_.Advance(1.7);
    ASSERT_TRUE(bar_->IsOpen());
  }
  void Slide(int percent) {
    bar_->GetSlider()->SetPercent(percent);
    bar_->sliderEvent(bar_->GetSlider(), Slider::EventType::kPercentChanged);
  }
  bool ConfirmationOpen() const { return this->view_->GetChildByTag(LoadingScreenToLevel::kTag); }
  // Save from the open bar; once the picture is written and handed to the
  // host, the host reports `saved` as a device host does.
  void SaveAndHostReports(bool saved) {
    this->host_.Clear();
    this->driver_.Tap(bar_->Place(5));
    ASSERT_TRUE(this->driver_.StepUntil(
        [&] { return !this->host_.CallsOf("saveImageToLibrary").empty(); }, 1));
    EXPECT_EQ(Popup(), nullptr) << "no popup before the host's report";
    HostNatives::PictureSaved(saved);
    this->driver_.StepFrames(2);
  }
  // The photo-saved popup on the activity, or nullptr.
  SavePopup* Popup() const {
    for (zk::Node* child : this->view_->GetChildren()) {
      if (auto* popup = dynamic_cast<SavePopup*>(child)) return popup;
    }
    return nullptr;
  }

  ActivityMenuBar* bar_ = nullptr;
};

using MenuBarTest = MenuBarFixture<DressupTest>;
using MenuBarAtSize = MenuBarFixture<DressupAtSize>;

TEST_F(MenuBarTest, UnfoldsSaveFirstAndHomeLastThenFoldsBack) {
  TapSettings();
  EXPECT_TRUE(bar_->IsOpen());
  EXPECT_TRUE(bar_->GetSettings()->IsSelected());
  for (zk::ui::MenuItem* item : Folding()) EXPECT_TRUE(item->IsEnabled());
  // Save travels for 1.1 s (fade 0.1, no wait), home for 1.6 s.
  driver_.Advance(1.15);
  EXPECT_EQ(bar_->GetSave()->GetPosition(), bar_->Place(5));
  EXPECT_NE(bar_->GetHome()->GetPosition(), bar_->Place(1));
  driver_.Advance(0.5);
  const int places[] = {1, 2, 3, 4, 5};
  for (size_t i = 0; i < Folding().size(); ++i) {
    EXPECT_EQ(Folding()[i]->GetPosition(), bar_->Place(places[i]));
    EXPECT_EQ(Folding()[i]->GetOpacity(), 255);
  }
  TapSettings();
  EXPECT_FALSE(bar_->IsOpen());
  EXPECT_FALSE(bar_->GetSettings()->IsSelected());
  for (zk::ui::MenuItem* item : Folding()) EXPECT_FALSE(item->IsEnabled());
  driver_.Advance(1.75);
  for (zk::ui::MenuItem* item : Folding()) {
    EXPECT_EQ(item->GetPosition(), bar_->SettingsPlace());
    EXPECT_EQ(item->GetOpacity(), 0);
  }
}

TEST_F(MenuBarTest, SettingsIgnoredWhileAnyButtonStillMoves) {
  // Unfolding moves home last (1.6 s), folding moves save last (1.6 s).
  TapSettings();
  driver_.Advance(1.5);
  ASSERT_GT(bar_->GetHome()->GetNumberOfRunningActions(), 0u);
  TapSettings();
  EXPECT_TRUE(bar_->IsOpen());
  driver_.Advance(0.15);
  TapSettings();
  EXPECT_FALSE(bar_->IsOpen());
  driver_.Advance(1.5);
  ASSERT_GT(bar_->GetSave()->GetNumberOfRunningActions(), 0u);
  TapSettings();
  EXPECT_FALSE(bar_->IsOpen());
  driver_.Advance(0.15);
  TapSettings();
  EXPECT_TRUE(bar_->IsOpen());
}

TEST_F(MenuBarTest, SettingsBarAlwaysComesToRestAllOutOrAllFolded) {
  // Gaps between settings taps; the bar is left to settle after each row.
  const std::vector<std::vector<double>> rows = {
      {1.3, 1.3}, {1.25, 1.25, 1.25}, {1.45, 1.45}, {0.3, 1.0, 0.5, 1.3}};
  for (const std::vector<double>& gaps : rows) {
    SCOPED_TRACE(testing::Message()
                 << "first gap " << gaps.front() << ", " << gaps.size() << " gaps");
    TapSettings();
    for (double gap : gaps) {
      driver_.Advance(gap);
      TapSettings();
    }
    driver_.Advance(2.0);
    const bool open = bar_->IsOpen();
    EXPECT_EQ(bar_->GetSettings()->IsSelected(), open);
    const int places[] = {1, 2, 3, 4, 5};
    for (size_t i = 0; i < Folding().size(); ++i) {
      zk::ui::MenuItem* item = Folding()[i];
      EXPECT_EQ(item->GetNumberOfRunningActions(), 0u) << i;
      EXPECT_EQ(item->GetPosition(), open ? bar_->Place(places[i]) : bar_->SettingsPlace()) << i;
      EXPECT_EQ(item->GetOpacity(), open ? 255 : 0) << i;
      EXPECT_EQ(item->IsEnabled(), open) << i;
    }
  }
}

TEST_F(MenuBarTest, FoldedButtonsAreNotReachedByTapsAtTheirPlace) {
  audio_->Clear();
  // Home lies under the settings button while folded: only settings reacts.
  TapSettings();
  EXPECT_EQ(Effects(), (std::vector<std::string>{"PlayEffect:btn_click.mp3"}));
  EXPECT_FALSE(ConfirmationOpen());
  EXPECT_TRUE(Sound_flag);
  EXPECT_FALSE(isPreviewOn);
}

TEST_F(MenuBarTest, MusicToggleChangesVolumesOnlyAndShowsTheSetting) {
  Unfold();
  auto& audio = zk::audio::AudioEngine::Get();
  driver_.Tap(bar_->Place(2));
  EXPECT_FALSE(Sound_flag);
  EXPECT_EQ(audio.GetBackgroundMusicVolume(), 0.0f);
  EXPECT_EQ(audio.GetEffectsVolume(), 1.17549435e-38f);
  EXPECT_EQ(
      static_cast<zk::ui::MenuItemImage*>(bar_->GetMusic()->GetSelectedItem())->GetNormalImage(),
      "btn_game_music_off_normal.png");
  EXPECT_TRUE(AudioCalls("StopBackgroundMusic").empty());
  driver_.Tap(bar_->Place(2));
  EXPECT_TRUE(Sound_flag);
  EXPECT_EQ(audio.GetBackgroundMusicVolume(), 1.0f);
  EXPECT_EQ(audio.GetEffectsVolume(), 1.0f);
}

TEST_F(MenuBarTest, MusicToggleStartsOnTheOffPictureWhenSoundIsOff) {
  Sound_flag = false;
  ASSERT_NE(Open(), nullptr);
  auto* shown =
      static_cast<zk::ui::MenuItemImage*>(view_->GetMenuBar()->GetMusic()->GetSelectedItem());
  EXPECT_EQ(shown->GetNormalImage(), "btn_game_music_off_normal.png");
}

TEST_F(MenuBarTest, PreviewHidesTheInterfaceAndRestoresItWithoutTheHint) {
  Unfold();
  driver_.Tap(bar_->Place(3));
  EXPECT_TRUE(isPreviewOn);
  for (zk::Node* n : std::initializer_list<zk::Node*>{
           bar_->GetMusic(), bar_->GetSettings(), bar_->GetShare(), bar_->GetHome(),
           bar_->GetSave(), view_->Nodes().next_button, view_->Nodes().back_button,
           view_->Nodes().Page(1), view_->Nodes().Page(2), view_->Nodes().bottom_panel,
           view_->Nodes().hand}) {
    EXPECT_FALSE(n->IsVisible());
  }
  EXPECT_TRUE(bar_->GetPreview()->IsVisible());
  EXPECT_EQ(bar_->GetSlider()->GetPosition(), (zk::Vec2{50000, 50000}));
  EXPECT_EQ(view_->Nodes().panel_layer->GetPosition(), (zk::Vec2{50000, 50000}));
  // The doll's categories ignore taps meanwhile.
  TapNode(view_->Nodes().CategoryButton(C::kTop));
  EXPECT_EQ(view_->GetActiveCategory(), C::kDress);

  driver_.Tap(bar_->Place(3));
  EXPECT_FALSE(isPreviewOn);
  EXPECT_TRUE(view_->Nodes().bottom_panel->IsVisible());
  EXPECT_TRUE(view_->Nodes().Page(1)->IsVisible());
  EXPECT_TRUE(bar_->GetHome()->IsVisible());
  EXPECT_FALSE(view_->Nodes().hand->IsVisible());
  EXPECT_EQ(bar_->GetSlider()->GetPosition(), (zk::Vec2{55.409f, 582}));
  EXPECT_EQ(view_->Nodes().panel_layer->GetPosition(), (zk::Vec2{0, 0}));
}

TEST_F(MenuBarTest, GuardedToggleTapsLeaveTheTogglesAsTheyWere) {
  Unfold();
  auto music_image = [&] {
    return static_cast<zk::ui::MenuItemImage*>(bar_->GetMusic()->GetSelectedItem())
        ->GetNormalImage();
  };
  driver_.Tap(bar_->Place(1));  // home: the confirmation covers the activity
  ASSERT_TRUE(ConfirmationOpen());
  driver_.Tap(bar_->Place(2));
  driver_.Tap(bar_->Place(3));
  EXPECT_TRUE(Sound_flag);
  EXPECT_EQ(music_image(), "btn_game_music_on_normal.png");
  EXPECT_EQ(bar_->GetPreview()->GetSelectedIndex(), 0u);
  EXPECT_FALSE(isPreviewOn);
  // Back in the activity each toggle does what its picture says.
  auto* confirm =
      static_cast<LoadingScreenToLevel*>(view_->GetChildByTag(LoadingScreenToLevel::kTag));
  driver_.Tap(WorldCentre(confirm->GetNoButton()));
  driver_.Advance(0.2);
  ASSERT_FALSE(ConfirmationOpen());
  driver_.Tap(bar_->Place(3));
  EXPECT_TRUE(isPreviewOn);
  driver_.Tap(bar_->Place(3));
  EXPECT_FALSE(isPreviewOn);
  driver_.Tap(bar_->Place(2));
  EXPECT_FALSE(Sound_flag);
  EXPECT_EQ(music_image(), "btn_game_music_off_normal.png");
}

TEST_F(MenuBarTest, LeavingDuringAPreviewEndsItSoTheNextVisitAnswers) {
  Unfold();
  driver_.Tap(bar_->Place(3));
  ASSERT_TRUE(isPreviewOn);
  driver_.KeyPress(zk::KeyCode::kBack);
  driver_.Step();
  auto* confirm =
      static_cast<LoadingScreenToLevel*>(view_->GetChildByTag(LoadingScreenToLevel::kTag));
  ASSERT_NE(confirm, nullptr);
  driver_.Tap(WorldCentre(confirm->GetYesButton()));
  ASSERT_NE(
      dynamic_cast<LevelScreen*>(zk::Director::Get().GetRunningScene()->GetChildren().front()),
      nullptr);
  EXPECT_FALSE(isPreviewOn);
  ASSERT_NE(Open(), nullptr);
  OpenCategory(C::kTop);
}

TEST_F(MenuBarTest, HomeAndBackKeyOpenOneConfirmation) {
  Unfold();
  driver_.Tap(bar_->Place(1));
  ASSERT_TRUE(ConfirmationOpen());
  EXPECT_EQ(view_->GetChildByTag(LoadingScreenToLevel::kTag)->GetLocalZOrder(), 1111);
  EXPECT_TRUE(IsLoadingPresent);
  // With it open the back key and every menu handler do nothing.
  audio_->Clear();
  driver_.KeyPress(zk::KeyCode::kBack);
  bar_->menuMusicCallback();
  bar_->menuSettingsCallback();
  size_t confirmations = 0;
  for (zk::Node* child : view_->GetChildren()) {
    confirmations += child->GetTag() == LoadingScreenToLevel::kTag;
  }
  EXPECT_EQ(confirmations, 1u);
  EXPECT_TRUE(Sound_flag);
  EXPECT_TRUE(bar_->IsOpen());
  EXPECT_EQ(AudioCalls("PlayEffect"), std::vector<std::string>{});
  EXPECT_EQ(AudioCalls("StopAllEffects").size(), 1u);  // the key still silences effects
}

TEST_F(MenuBarTest, BackKeyOpensTheConfirmationWithoutAClick) {
  audio_->Clear();
  driver_.KeyPress(zk::KeyCode::kBack);
  EXPECT_TRUE(ConfirmationOpen());
  EXPECT_EQ(AudioCalls("PlayEffect"), std::vector<std::string>{});
}

TEST_F(MenuBarTest, WhilePhotoPopupIsOpenOnlyTheBackKeyWorks) {
  Unfold();
  view_->AddChild(SavePopup::create(), SavePopup::kZOrder);
  ASSERT_TRUE(IsPopupOpen);
  driver_.Step();
  EXPECT_FALSE(bar_->GetSlider()->IsEnabled());
  audio_->Clear();
  host_.Clear();
  const float dress_percent = DressPercent;
  bar_->menuSettingsCallback();
  bar_->menuChooseOptionCallback();
  bar_->menuMusicCallback();
  bar_->menuPreviewCallback();
  bar_->menuShareCallback();
  bar_->menuShareCallbackAndroid();
  Slide(40);
  EXPECT_TRUE(bar_->IsOpen());
  EXPECT_TRUE(Sound_flag);
  EXPECT_FALSE(isPreviewOn);
  EXPECT_FALSE(ConfirmationOpen());
  EXPECT_EQ(DressPercent, dress_percent);
  EXPECT_EQ(Effects(), std::vector<std::string>{});
  EXPECT_TRUE(host_.Calls().empty());
  // Thumbnail taps are dropped too.
  view_->onOptionButtonCallback(view_->Nodes().Thumbnails(C::kDress)[4]);
  EXPECT_EQ(DressNo, 1);
  driver_.KeyPress(zk::KeyCode::kBack);
  EXPECT_TRUE(ConfirmationOpen());
}

// Drags on the slider and the thumbnail list and a finger held on settings
// and on a thumbnail, first under the leave confirmation and then with it
// gone: only the second time does any widget answer.
TEST_F(MenuBarTest, LeaveConfirmationStopsEveryDragAndTapOnTheWidgetsBeneath) {
  OpenCategory(C::kCrown);
  auto gestures = [&] {
    return game_testing::ReachWidgets(driver_, *bar_, *view_->Nodes().scroll,
                                      view_->Nodes().Thumbnails(C::kCrown));
  };
  driver_.KeyPress(zk::KeyCode::kBack);
  driver_.Step();
  auto* confirm =
      static_cast<LoadingScreenToLevel*>(view_->GetChildByTag(LoadingScreenToLevel::kTag));
  ASSERT_NE(confirm, nullptr);
  const float crown_percent = CrownPercent;
  EXPECT_EQ(gestures(), game_testing::kNoWidgetReached);
  EXPECT_EQ(CrownPercent, crown_percent);
  // No: once it has gone the same gestures reach every widget.
  driver_.Tap(WorldCentre(confirm->GetNoButton()));
  driver_.Advance(0.2);
  ASSERT_FALSE(ConfirmationOpen());
  EXPECT_EQ(gestures(), game_testing::kEveryWidgetReached);
}

// Every button, arrow, thumbnail and bar button in turn: pressed while the
// finger is down, unpressed once it lifts, and the tap did what it does.
TEST_F(MenuBarTest, EveryButtonAndThumbnailShowsItIsPressedWhileTheFingerIsDown) {
  using game_testing::ShowsPressed;
  const DressupNodes& n = view_->Nodes();
  auto hold = [&](const zk::Node* button, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(ShowsPressed(button));
    driver_.TouchDown(WorldCentre(button));
    EXPECT_TRUE(ShowsPressed(button));
    driver_.TouchUp(WorldCentre(button));
    EXPECT_FALSE(ShowsPressed(button));
  };
  for (C category : catalogue::kDressupCreationOrder) {
    const zk::Sprite* button = n.CategoryButton(category);
    if (button->GetParent() != n.Page(1)) continue;
    hold(button, button->GetImageName().c_str());
    EXPECT_EQ(view_->GetActiveCategory(), category);
    driver_.Advance(0.6);
  }
  driver_.Advance(1.6);  // the last list has scrolled in
  const auto& thumbnails = n.Thumbnails(view_->GetActiveCategory());
  zk::ui::Button* shown = nullptr;
  for (zk::ui::Button* b : thumbnails) {
    if (!shown && n.scroll->ViewRectInWorld().Contains(WorldCentre(b))) shown = b;
  }
  ASSERT_NE(shown, nullptr);
  const int before = static_cast<int>(EffectCount("object_tap.mp3"));
  hold(shown, "a thumbnail");
  EXPECT_EQ(static_cast<int>(EffectCount("object_tap.mp3")), before + 1);
  driver_.Advance(0.6);
  hold(bar_->GetSettings(), "settings");
  driver_.Advance(1.7);
  ASSERT_TRUE(bar_->IsOpen());
  hold(bar_->GetMusic(), "music");
  EXPECT_FALSE(Sound_flag);
  hold(bar_->GetMusic(), "music again");
  EXPECT_TRUE(Sound_flag);
  hold(n.next_button, "next");
  EXPECT_EQ(view_->GetPageIndex(), 2);
  driver_.Advance(1.1);
  hold(n.back_button, "back");
  EXPECT_EQ(view_->GetPageIndex(), 1);
}

// --- the picture

TEST_F(MenuBarTest, ShareHandsThePictureToTheHostAfterItIsWritten) {
  host_.Clear();
  const std::filesystem::path picture = dir_ / "my_image.jpg";
  bar_->menuShareCallback();
  EXPECT_FALSE(IsPopupOpen);  // share shows no popup
  EXPECT_TRUE(host_.Calls().empty());
  ASSERT_TRUE(
      driver_.StepUntil([&] { return !host_.CallsOf("OpenShareActivityWithScore").empty(); }, 1));
  EXPECT_TRUE(std::filesystem::exists(picture));
  EXPECT_EQ(host_.CallsOf("OpenShareActivityWithScore").front().arg, "0");
  EXPECT_TRUE(zk::GetShownMessageBoxes().empty());
}

TEST_F(MenuBarTest, PictureGivesEveryNodeBackTheVisibilityItHad) {
  // The first thumbnail tap took the hint away; the page change hid the slider
  // and the side panel until a category of page 2 is opened.
  view_->onOptionButtonCallback(view_->Nodes().Thumbnails(C::kDress)[2]);
  driver_.Advance(0.6);
  TapNode(view_->Nodes().next_button);
  driver_.Advance(1.1);
  ASSERT_FALSE(view_->Nodes().hand->IsVisible());
  ASSERT_FALSE(bar_->GetSlider()->IsVisible());
  ASSERT_FALSE(view_->Nodes().panel_layer->IsVisible());
  const std::vector<zk::Node*> nodes = {bar_->GetHome(),
                                        bar_->GetSave(),
                                        bar_->GetMusic(),
                                        bar_->GetShare(),
                                        bar_->GetPreview(),
                                        bar_->GetSettings(),
                                        view_->Nodes().next_button,
                                        view_->Nodes().back_button,
                                        view_->Nodes().panel_layer,
                                        bar_->GetSlider(),
                                        view_->Nodes().hand,
                                        view_->Nodes().Page(1),
                                        view_->Nodes().Page(2),
                                        view_->Nodes().bottom_panel,
                                        view_->Nodes().title};
  auto shown = [&] {
    std::vector<bool> out;
    out.reserve(nodes.size());
    for (const zk::Node* node : nodes) out.push_back(node->IsVisible());
    return out;
  };
  const std::vector<bool> before = shown();
  bar_->menuShareCallback();
  EXPECT_EQ(shown(), before) << "share";
  bar_->menuShareCallbackAndroid();
  EXPECT_EQ(shown(), before) << "save";
  // Both pictures are written while the next frames are drawn.
  EXPECT_TRUE(driver_.StepUntil(
      [&] {
        return !host_.CallsOf("OpenShareActivityWithScore").empty() &&
               !host_.CallsOf("saveImageToLibrary").empty();
      },
      1));
}

TEST_F(MenuBarTest, PictureThatCannotBeWrittenIsNeverHandedToTheHost) {
  zk::ClearShownMessageBoxes();
  // The writable "folder" is a plain file, so nothing can be written inside it.
  WriteText("not_a_folder", "x");
  zk::FileUtils::Get().SetWritablePath((dir_ / "not_a_folder").string() + "/");
  host_.Clear();
  bar_->menuShareCallbackAndroid();
  driver_.StepFrames(10);
  EXPECT_FALSE(IsPopupOpen);
  EXPECT_FALSE(bar_->AwaitsSaveReport());
  EXPECT_TRUE(host_.CallsOf("saveImageToLibrary").empty());
  EXPECT_EQ(zk::GetShownMessageBoxes(),
            (std::vector<zk::MessageBoxRecord>{
                {"The picture could not be saved. Please try again.", ""}}));
  // The engine's write errors name the file; the game adds only the message.
  EXPECT_EQ(driver_.LogCount("The picture could not be saved"), 1u);
  for (const std::string& line : ErrorLines()) {
    if (line.find("cannot write") != std::string::npos) {
      EXPECT_NE(line.find("not_a_folder/my_image.jpg"), std::string::npos) << line;
    }
  }
}

TEST_F(MenuBarTest, PhotoSavedShowsOnlyAfterTheHostReportsTheGalleryCopySaved) {
  zk::ClearShownMessageBoxes();
  Unfold();
  // The host could not save it: it tells the player itself, and no popup says
  // otherwise.
  SaveAndHostReports(false);
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_FALSE(IsPopupOpen);
  EXPECT_TRUE(zk::GetShownMessageBoxes().empty());
  driver_.Advance(0.5);
  EXPECT_EQ(Popup(), nullptr);
  // Saved: the popup, once.
  SaveAndHostReports(true);
  ASSERT_NE(Popup(), nullptr);
  EXPECT_TRUE(IsPopupOpen);
  HostNatives::PictureSaved(true);  // a report nobody waits for
  driver_.StepFrames(2);
  size_t popups = 0;
  for (zk::Node* child : view_->GetChildren()) popups += dynamic_cast<SavePopup*>(child) != nullptr;
  EXPECT_EQ(popups, 1u);
}

// --- the hue slider

TEST_F(MenuBarTest, SliderRecoloursTheOpenCategoryWithAFreshManager) {
  Slide(25);
  EXPECT_EQ(DressPercent, 25.0f);
  EXPECT_FALSE(view_->Nodes().hand->IsVisible());
  EXPECT_EQ(bar_->GetLastSlider(), bar_->GetSlider());
  for (D layer : {D::kDress, D::kDressBack, D::kDressFront}) {
    EXPECT_NEAR(HueDegrees(Layer(layer)).value_or(-1), 90, 0.05);
  }
  for (D gold : {D::kDressGold, D::kDressBackGold, D::kDressFrontGold}) {
    EXPECT_EQ(Layer(gold)->GetProgramState(), nullptr);
  }
  HueManger* first = view_->GetHueManager();
  // Another category keeps the dress at its angle.
  OpenCategory(C::kHairstyle);
  EXPECT_EQ(bar_->GetSlider()->GetPercent(), 0);
  Slide(50);
  EXPECT_NE(view_->GetHueManager(), first);
  EXPECT_EQ(Hairpercent, 50.0f);
  EXPECT_NEAR(HueDegrees(Layer(D::kHair)).value_or(-1), 180, 0.05);
  EXPECT_NEAR(HueDegrees(Layer(D::kHairBack)).value_or(-1), 180, 0.05);
  EXPECT_NEAR(HueDegrees(Layer(D::kDress)).value_or(-1), 90, 0.05);
  OpenCategory(C::kDress);
  EXPECT_EQ(bar_->GetSlider()->GetPercent(), 25);
}

TEST_F(MenuBarTest, GuardedCategoriesStoreNothingUntilWorn) {
  // No necklace worn: its layer is at opacity 0.
  OpenCategory(C::kNecklace);
  Slide(30);
  EXPECT_EQ(NecklacePercent, 0.0f);
  EXPECT_EQ(Layer(D::kNecklace)->GetProgramState(), nullptr);
  view_->onOptionButtonCallback(view_->Nodes().Thumbnails(C::kNecklace)[3]);
  driver_.Advance(0.55);
  Slide(30);
  EXPECT_EQ(NecklacePercent, 30.0f);
  EXPECT_NEAR(HueDegrees(Layer(D::kNecklace)).value_or(-1), 108, 0.05);
  // The crown has no guard: stored even while none is worn.
  OpenCategory(C::kCrown);
  Slide(10);
  EXPECT_EQ(CrownPercent, 10.0f);
}

TEST_F(MenuBarTest, OnlyPercentChangesReachTheTable) {
  bar_->GetSlider()->SetPercent(60);
  for (auto type : {Slider::EventType::kSlideBallDown, Slider::EventType::kSlideBallUp,
                    Slider::EventType::kSlideBallCancel}) {
    bar_->sliderEvent(bar_->GetSlider(), type);
  }
  EXPECT_EQ(DressPercent, 0.0f);
  EXPECT_TRUE(view_->Nodes().hand->IsVisible());
}

// --- in every window size

TEST_P(MenuBarAtSize, PhotoPopupSwallowsEveryTouchUntilItHasLeft) {
  Unfold();
  SaveAndHostReports(true);
  SavePopup* popup = Popup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(IsPopupOpen);
  const zk::Vec2 ok = WorldCentre(popup->GetOkButton());
  const C category = view_->GetActiveCategory();
  audio_->Clear();
  // A category button of the activity lies under OK: neither the closing tap
  // nor a second one during the fade reaches it.
  driver_.Tap(ok);
  EXPECT_FALSE(IsPopupOpen);
  ASSERT_EQ(Popup(), popup) << "still fading";
  driver_.Tap(ok);
  EXPECT_EQ(Effects(), (std::vector<std::string>{"PlayEffect:btn_click.mp3"}));
  EXPECT_EQ(view_->GetActiveCategory(), category);
  driver_.Advance(0.2);
  ASSERT_EQ(Popup(), nullptr);
  // Once it has gone the same place answers again.
  driver_.Tap(ok);
  EXPECT_NE(view_->GetActiveCategory(), category);
}

TEST_P(MenuBarAtSize, ConfirmationOverThePopupAnswersFirstAndYesLeadsToAnActiveModeSelect) {
  Unfold();
  SaveAndHostReports(true);
  ASSERT_NE(Popup(), nullptr);
  auto confirm = [&] {
    driver_.KeyPress(zk::KeyCode::kBack);
    driver_.Step();
    return static_cast<LoadingScreenToLevel*>(view_->GetChildByTag(LoadingScreenToLevel::kTag));
  };
  // No: the confirmation slides away and the popup is still up.
  LoadingScreenToLevel* first = confirm();
  ASSERT_NE(first, nullptr);
  audio_->Clear();
  driver_.Tap(WorldCentre(first->GetNoButton()));
  EXPECT_EQ(Effects(), (std::vector<std::string>{"PlayEffect:btn_click.mp3"}));
  driver_.Advance(0.2);
  EXPECT_FALSE(ConfirmationOpen());
  EXPECT_TRUE(IsPopupOpen);
  // Yes: the mode-select screen replaces the activity and answers taps.
  LoadingScreenToLevel* second = confirm();
  ASSERT_NE(second, nullptr);
  driver_.Tap(WorldCentre(second->GetYesButton()));
  auto* modes =
      dynamic_cast<LevelScreen*>(zk::Director::Get().GetRunningScene()->GetChildren().front());
  ASSERT_NE(modes, nullptr);
  EXPECT_FALSE(IsPopupOpen);
  EXPECT_FALSE(IsLoadingPresent);
  driver_.Advance(1.5);  // the mode buttons have grown in
  audio_->Clear();
  driver_.Tap(WorldCentre(modes->GetHomeButton()));
  EXPECT_EQ(Effects(), (std::vector<std::string>{"PlayEffect:btn_click.mp3"}));
}

INSTANTIATE_TEST_SUITE_P(Windows, MenuBarAtSize, ::testing::ValuesIn(game_testing::kWindowSizes),
                         game_testing::WindowSizeName);

}  // namespace
