// The menu bar's make-up side: the logged preview state, what share and save
// show again, the lashes that pictures always show, and the hue
// table with its guards.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "Classes/ActivityMenuBar.h"
#include "Classes/HostNatives.h"
#include "Classes/LevelScreen.h"
#include "Classes/LoadingScreenToLevel.h"
#include "Classes/SavePopup.h"
#include "engine/core/renderer.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "tests/game/widgets_reached.h"
#include "tests/game_makeup/makeup_fixture.h"

namespace {

using catalogue::FaceLayer;
using makeup_testing::HueDegrees;
using makeup_testing::MakeUpTest;
using Tool = catalogue::MakeupToolKind;

class MakeUpMenuBar : public MakeUpTest {
 protected:
  void SetUp() override {
    MakeUpTest::SetUp();
    ASSERT_NE(Build(), nullptr);
    bar_ = view_->GetMenuBar();
    ASSERT_NE(bar_, nullptr);
  }
  void Slide(int percent) {
    bar_->GetSlider()->SetPercent(percent);
    bar_->sliderEvent(bar_->GetSlider(), zk::ui::Slider::EventType::kPercentChanged);
  }
  // Closes the photo-saved popup as its tap would.
  void ClosePopup() {
    for (zk::Node* child : std::vector<zk::Node*>(view_->GetChildren())) {
      if (dynamic_cast<SavePopup*>(child)) child->RemoveFromParent();
    }
    IsPopupOpen = false;
  }
  ActivityMenuBar* bar_ = nullptr;
};

// Records, whenever it is drawn, what the picture's eye layers show.
class EyeProbe : public zk::Node {
 public:
  struct Seen {
    bool title, open_eye, open_lashes, lens, closed_lashes, natural_lashes;
  };
  std::function<Seen()> look;
  std::vector<Seen> seen;
  void Draw(zk::Renderer&, const zk::Affine&) override { seen.push_back(look()); }
};

TEST_F(MakeUpMenuBar, PicturesShowOpenEyesAndTheLashesWhateverTheBlinkThenRestoreWhatWasShown) {
  auto* probe = new EyeProbe;
  probe->look = [this] {
    return EyeProbe::Seen{N().title->IsVisible(),
                          Face(FaceLayer::kOpenEye)->IsVisible(),
                          Face(FaceLayer::kOpenLashes)->IsVisible(),
                          Face(FaceLayer::kLens)->IsVisible(),
                          Face(FaceLayer::kClosedLashes)->IsVisible(),
                          Face(FaceLayer::kNaturalLashes)->IsVisible()};
  };
  view_->AddChild(probe, 5000);
  probe->Release();

  // Share or save, the category the activity has open, and what is shown after.
  struct Row {
    ActivityMenuBar::Capture kind;
    int category;
    bool bottom_panel, side_panel;
  };
  using K = ActivityMenuBar::Capture;
  // Rows in page order: category 1 on page 1, 3 on page 2, 4 on page 3.
  // The page change hid the panel layer and the pencils leave it so; the
  // mascara showed it again. Share and save alike give each node back what it
  // showed before the picture.
  const Row rows[] = {{K::kShare, 1, true, true},  {K::kSave, 1, true, true},
                      {K::kShare, 3, true, false}, {K::kSave, 3, true, false},
                      {K::kShare, 4, true, true},  {K::kSave, 4, true, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << (row.kind == K::kShare ? "share" : "save") << " in category " << row.category);
    if (row.category == 3 && ActiveCode() != 3) {
      GoToPage(2);
      Touch(N().pencils[1]);
    }
    if (row.category == 4 && ActiveCode() != 4) {
      GoToPage(3);
      Touch(N().mascaras[0]);
      driver_.Tap({400, 800});  // the mascara stops pulsing; nothing else changes
    }
    ASSERT_EQ(ActiveCode(), row.category);
    // Mid-blink: the eye is closed on screen.
    driver_.StepUntil([&] { return Face(FaceLayer::kClosedLashes)->IsVisible(); }, 3.5);
    ASSERT_FALSE(Face(FaceLayer::kOpenEye)->IsVisible());
    probe->seen.clear();
    // The first page change hid the hint for good.
    const bool hand_shown = N().hand->IsVisible();
    EXPECT_EQ(hand_shown, row.category == 1);
    if (row.kind == K::kShare) {
      bar_->menuShareCallback();
    } else {
      bar_->menuShareCallbackAndroid();
    }
    ASSERT_EQ(probe->seen.size(), 1u) << "the picture draws the scene once";
    const EyeProbe::Seen& in_picture = probe->seen.front();
    EXPECT_TRUE(in_picture.title);
    EXPECT_TRUE(in_picture.open_eye && in_picture.open_lashes && in_picture.lens);
    EXPECT_FALSE(in_picture.closed_lashes);
    EXPECT_TRUE(in_picture.natural_lashes);

    EXPECT_FALSE(N().title->IsVisible());
    EXPECT_EQ(N().bottom_panel->IsVisible(), row.bottom_panel);
    EXPECT_EQ(N().panel_layer->IsVisible(), row.side_panel);
    EXPECT_EQ(N().hand->IsVisible(), hand_shown);
    EXPECT_TRUE(N().slider->IsVisible());
    EXPECT_TRUE(N().next_button->IsVisible());
    EXPECT_TRUE(bar_->GetSettings()->IsVisible());
    // The blink goes on from where it stood.
    EXPECT_GT(Face(FaceLayer::kOpenEye)->GetNumberOfRunningActions(), 0u);
    EXPECT_FALSE(Face(FaceLayer::kOpenEye)->IsPaused());
    driver_.Advance(0.3);
    EXPECT_TRUE(Face(FaceLayer::kOpenEye)->IsVisible());
    EXPECT_FALSE(Face(FaceLayer::kClosedLashes)->IsVisible());
    if (row.kind == K::kSave) {
      EXPECT_FALSE(IsPopupOpen) << "not before the host has reported the picture saved";
      HostNatives::PictureSaved(true);
      driver_.StepFrames(2);
      EXPECT_TRUE(IsPopupOpen);
      ClosePopup();
    }
  }
}

TEST_F(MakeUpMenuBar, LeavingDuringAPreviewEndsIt) {
  driver_.Tap(bar_->SettingsPlace());
  driver_.Advance(1.7);
  driver_.Tap(bar_->Place(3));
  ASSERT_TRUE(isPreviewOn);
  driver_.KeyPress(zk::KeyCode::kBack);
  driver_.Step();
  auto* confirm =
      static_cast<LoadingScreenToLevel*>(view_->GetChildByTag(LoadingScreenToLevel::kTag));
  ASSERT_NE(confirm, nullptr);
  Touch(confirm->GetYesButton());
  ASSERT_NE(game_e2e::RunningScreen<LevelScreen>(), nullptr);
  // The next visit of either activity answers its tools and categories.
  EXPECT_FALSE(isPreviewOn);
}

// One row of the hue table: how the category is opened, its percent, and
// the layer that only a worn item makes opaque (nullptr: no guard).
struct HueCase {
  int category;
  int page;
  std::optional<Tool> tool;
  int pencil, mascara;  // -1: the tool above opens it
  float* percent;
  FaceLayer layer;
  bool guarded;
  int item_tag;  // the picture that makes the guarded layer opaque
};

TEST_F(MakeUpMenuBar, PreviewLogsItsStateThenTheSliderStoresAndRecoloursOnlyWhatIsWorn) {
  SCOPED_TRACE("preview");
  driver_.Tap(bar_->SettingsPlace());
  driver_.Advance(1.7);
  ASSERT_TRUE(bar_->IsOpen());
  driver_.Tap(bar_->Place(3));
  EXPECT_TRUE(isPreviewOn);
  EXPECT_EQ(driver_.LogCount("menuPreviewCallback menuItem->getSelectedIndex() : 1"), 1u);
  EXPECT_FALSE(N().bottom_panel->IsVisible());
  EXPECT_FALSE(N().next_button->IsVisible());
  for (zk::Node* page : N().pages) EXPECT_FALSE(page->IsVisible());
  EXPECT_EQ(N().slider->GetPosition(), (zk::Vec2{50000, 50000}));
  EXPECT_EQ(N().panel_layer->GetPosition(), (zk::Vec2{50000, 50000}));
  // The tools and the page buttons are not reached meanwhile.
  driver_.TouchDown(Centre(N().Tool(Tool::kEyeColour)));
  driver_.TouchUp(Centre(N().Tool(Tool::kEyeColour)));
  EXPECT_EQ(ActiveCode(), 1);

  driver_.Tap(bar_->Place(3));
  EXPECT_FALSE(isPreviewOn);
  EXPECT_EQ(driver_.LogCount("menuPreviewCallback menuItem->getSelectedIndex() : 0"), 1u);
  EXPECT_TRUE(N().bottom_panel->IsVisible());
  EXPECT_TRUE(N().pages[0]->IsVisible());
  EXPECT_FALSE(N().hand->IsVisible());
  EXPECT_EQ(N().slider->GetPosition(), bar_->SliderPlace());
  EXPECT_EQ(N().panel_layer->GetPosition(), (zk::Vec2{0, 0}));
  Touch(N().Tool(Tool::kEyeColour));
  EXPECT_EQ(ActiveCode(), 2);

  // The hue table, category by category in page order; the slider started
  // at the hair percent.
  ASSERT_EQ(N().slider->GetPercent(), static_cast<int>(Hairpercent));
  const HueCase cases[] = {
      {1, 1, Tool::kHairstyle, -1, -1, &Hairpercent, FaceLayer::kFrontHair, false, 0},
      {2, 1, Tool::kEyeColour, -1, -1, &LensPercent, FaceLayer::kLens, false, 0},
      {3, 2, std::nullopt, 0, -1, &EyebrowPercent, FaceLayer::kEyebrows, false, 0},
      {4, 3, std::nullopt, -1, 2, &LashesPercent, FaceLayer::kClosedLashes, false, 0},
      {5, 4, Tool::kEyeShadow, -1, -1, &EyeshadowPercent, FaceLayer::kEyeShadow, true, 502},
      {7, 5, Tool::kBlush, -1, -1, &GlowPercent, FaceLayer::kBlush, true, 602},
      {8, 6, Tool::kLipstick, -1, -1, &LipsPercent, FaceLayer::kLips, false, 0},
      {9, 7, Tool::kEarrings, -1, -1, &EarringPercent, FaceLayer::kEarrings, true, 902},
      {10, 7, Tool::kNecklace, -1, -1, &NecklacePercent, FaceLayer::kNecklace, true, 1002},
      // Bindi and nose ring are hidden, not transparent, while not worn: the
      // opacity guard lets the slider through.
      {11, 8, Tool::kBindi, -1, -1, &BindiPercent, FaceLayer::kBindi, false, 0},
      {12, 8, Tool::kNoseRing, -1, -1, &NoseringPercent, FaceLayer::kNoseRing, false, 0},
  };
  int percent = 10;
  for (const HueCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "category " << c.category);
    GoToPage(c.page);
    if (c.tool) Touch(N().Tool(*c.tool));
    if (c.pencil >= 0) Touch(N().pencils[static_cast<size_t>(c.pencil)]);
    if (c.mascara >= 0) Touch(N().mascaras[static_cast<size_t>(c.mascara)]);
    driver_.Advance(MakeUpView::kItemDelay + 0.1);
    ASSERT_EQ(ActiveCode(), c.category);
    const HueManger* before = view_->GetHueManager();
    Slide(percent);
    EXPECT_NE(view_->GetHueManager(), before) << "every move makes a new manager";
    if (c.guarded) {
      EXPECT_EQ(*c.percent, 0) << "nothing worn: nothing stored";
      EXPECT_EQ(Face(c.layer)->GetProgramState(), nullptr);
      Click(c.item_tag);
      driver_.Advance(MakeUpView::kItemDelay + 0.1);
      Slide(percent);
    }
    EXPECT_EQ(*c.percent, static_cast<float>(percent));
    EXPECT_NEAR(HueDegrees(Face(c.layer)).value_or(-1), percent * 3.6f, 0.05);
    percent += 5;
  }
  // Each category kept its own angle.
  EXPECT_NEAR(HueDegrees(Face(FaceLayer::kFrontHair)).value_or(-1), 36, 0.05);
  EXPECT_NEAR(HueDegrees(Face(FaceLayer::kBackHair)).value_or(-1), 36, 0.05);
  EXPECT_NEAR(HueDegrees(Face(FaceLayer::kOpenLashes)).value_or(-1), 25 * 3.6f, 0.05);
  EXPECT_NEAR(HueDegrees(Face(FaceLayer::kEyeShadow)).value_or(-1), 30 * 3.6f, 0.05);

  // Events that are not percent changes and guarded screens reach nothing.
  const float nose_ring = NoseringPercent;
  bar_->GetSlider()->SetPercent(99);
  bar_->sliderEvent(bar_->GetSlider(), zk::ui::Slider::EventType::kSlideBallDown);
  EXPECT_EQ(NoseringPercent, nose_ring);
  IsPopupOpen = true;
  Slide(98);
  EXPECT_EQ(NoseringPercent, nose_ring);
  IsPopupOpen = false;
}

// Drags on the slider, the picture list and the eye-glow sponge, and a finger
// held on settings and on a picture, first under the leave confirmation and
// then with it gone: only the second time does any widget or tool answer.
TEST_F(MakeUpMenuBar, LeaveConfirmationStopsEveryDragAndTapOnTheWidgetsAndToolsBeneath) {
  driver_.Advance(1.6);  // the hairstyle list has scrolled in
  auto gestures = [&] {
    return game_testing::ReachWidgets(driver_, *bar_, *N().scroll, N().lists[0]);
  };
  auto sponge = [&] {
    driver_.TouchDown(Centre(N().Tool(Tool::kEyeGlowSponge)));
    driver_.Step();
    const bool picked = view_->IsEyeGlowRubbing();
    driver_.TouchUp(Centre(N().Tool(Tool::kEyeGlowSponge)));
    driver_.Step();
    return picked;
  };
  auto confirm = [&] {
    driver_.KeyPress(zk::KeyCode::kBack);
    driver_.Step();
    return static_cast<LoadingScreenToLevel*>(view_->GetChildByTag(LoadingScreenToLevel::kTag));
  };
  auto no = [&](LoadingScreenToLevel* c) {
    driver_.Tap(Centre(c->GetNoButton()));
    driver_.Advance(0.2);
    ASSERT_EQ(view_->GetChildByTag(LoadingScreenToLevel::kTag), nullptr);
  };

  LoadingScreenToLevel* first = confirm();
  ASSERT_NE(first, nullptr);
  const float hair_percent = Hairpercent;
  EXPECT_EQ(gestures(), game_testing::kNoWidgetReached);
  EXPECT_EQ(Hairpercent, hair_percent);
  no(first);
  EXPECT_EQ(gestures(), game_testing::kEveryWidgetReached);

  GoToPage(4);
  LoadingScreenToLevel* second = confirm();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(sponge());
  no(second);
  EXPECT_TRUE(sponge());
}

// The tools of every page, the page arrows, the finish button and a picture
// of the open list: pressed while the finger is down, unpressed once it lifts
// (the finish button leaves the screen).
TEST_F(MakeUpMenuBar, EveryToolArrowAndPictureShowsItIsPressedWhileTheFingerIsDown) {
  using game_testing::ShowsPressed;
  const MakeUpNodes& n = N();
  auto hold = [&](const zk::Node* button, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(ShowsPressed(button));
    driver_.TouchDown(Centre(button));
    EXPECT_TRUE(ShowsPressed(button));
    driver_.TouchUp(Centre(button));
    EXPECT_FALSE(ShowsPressed(button));
  };
  driver_.Advance(1.6);  // the hairstyle list has scrolled in
  zk::ui::Button* shown = nullptr;
  for (zk::ui::Button* b : n.lists[0]) {
    if (!shown && n.scroll->ViewRectInWorld().Contains(Centre(b))) shown = b;
  }
  ASSERT_NE(shown, nullptr);
  hold(shown, "a hairstyle picture");
  driver_.Advance(0.6);
  const std::vector<std::pair<int, std::vector<const zk::Node*>>> pages = {
      {1, {n.Tool(Tool::kHairstyle), n.Tool(Tool::kEyeColour)}},
      {2, {n.pencils[0], n.pencils[4]}},
      {3, {n.mascaras[0], n.mascaras[3]}},
      {5, {n.Tool(Tool::kBlush)}},
      {6, {n.Tool(Tool::kLipstick), n.Tool(Tool::kLipGloss)}},
      {7, {n.Tool(Tool::kEarrings), n.Tool(Tool::kNecklace)}},
      {8, {n.Tool(Tool::kBindi), n.Tool(Tool::kNoseRing)}}};
  for (const auto& [page, tools] : pages) {
    GoToPage(page);
    for (const zk::Node* tool : tools) {
      hold(tool, "page " + std::to_string(page));
      driver_.Advance(0.6);
    }
  }
  hold(n.back_button, "back");
  driver_.Advance(MakeUpView::kPageBlock + 0.05);
  EXPECT_EQ(view_->GetPageIndex(), 7);
  hold(n.next_button, "next");
  EXPECT_EQ(view_->GetPageIndex(), 8);
  driver_.Advance(MakeUpView::kPageBlock + 0.05);
  // Finish leaves for the dress-up activity with the gate closed: pressed
  // until the screen has gone.
  driver_.TouchDown(Centre(n.finish_button));
  EXPECT_TRUE(ShowsPressed(n.finish_button));
  driver_.TouchUp(Centre(n.finish_button));
}

}  // namespace
