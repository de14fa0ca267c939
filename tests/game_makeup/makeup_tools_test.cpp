// Pages, tools and picture clicks of the make-up activity.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "Classes/LoadingScreen.h"
#include "Classes/LoadingScreenToLevel.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "tests/game_makeup/makeup_fixture.h"

namespace {

using catalogue::FaceLayer;
using makeup_testing::MakeUpTest;
using Tool = catalogue::MakeupToolKind;

class MakeUpTools : public MakeUpTest {
 protected:
  void SetUp() override {
    MakeUpTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the view
    // without checking it again.
    ASSERT_NE(Build(), nullptr);
  }
  bool ListShown(size_t list) const {
    // A button counts as shown when its x scale is not zero. Every button of the wanted list must
    // be shown and every button of the other lists hidden, so two lists open at once also give
    // false.
    for (size_t i = 0; i < N().lists.size(); ++i) {
      for (const zk::ui::Button* b : N().lists[i]) {
        if ((b->GetScaleX() != 0) != (i == list)) return false;
      }
    }
    return true;
  }
  // Sparkles (short systems) and trails (systems on the move) under a node.
  static std::vector<const zk::ParticleSystem*> Systems(const zk::Node* parent, bool sparkles) {
    // Only direct children are looked at, and their order is kept, since the tests index into the
    // result. A system with a positive duration is a sparkle; one without, but with a running
    // action, is a trail. An endless system at rest is neither.
    std::vector<const zk::ParticleSystem*> out;
    for (const zk::Node* child : parent->GetChildren()) {
      auto* p = dynamic_cast<const zk::ParticleSystem*>(child);
      if (!p) continue;
      const bool sparkle = p->GetConfig().duration > 0;
      const bool trail = !sparkle && p->GetNumberOfRunningActions() > 0;
      if (sparkles ? sparkle : trail) out.push_back(p);
    }
    return out;
  }
  void ExpectNear(zk::Vec2 a, zk::Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 0.01);
    EXPECT_NEAR(a.y, b.y, 0.01);
  }
};

// Tools that open a list: page, category, list, and whether the slider shows.
struct ListTool {
  const char* name;
  std::optional<Tool> tool;
  int page;
  int category;
  // The list index runs ahead of the category from page 4 on, because the four mascara sets have a
  // list each, 2 to 5. Eye shadow is therefore category 5 but list 6.
  size_t list;
  bool slider_shown;
};

TEST_F(MakeUpTools, PagesTurnOncePerSecondToolsOpenTheirListsAndFinishLeaves) {
  {
    SCOPED_TRACE("a tool of another page");
    // The page-4 eye-shadow tool stands where nothing of page 1 stands.
    Touch(N().Tool(Tool::kEyeShadow));
    // Category 1 and list 0 are what the activity starts with, so unchanged values show that the
    // touch was ignored.
    EXPECT_EQ(ActiveCode(), 1);
    EXPECT_TRUE(ListShown(0));
  }
  {
    SCOPED_TRACE("page buttons");
    // On page 1 the back button does nothing and makes no click sound.
    driver_.Tap(Centre(N().back_button));
    driver_.Advance(1.1);
    EXPECT_EQ(view_->GetPageIndex(), 1);
    EXPECT_EQ(Effects("btn_click.mp3"), 0u);

    driver_.Tap(Centre(N().next_button));
    driver_.Advance(0.3);
    driver_.Tap(Centre(N().next_button));  // still blocked
    // The second tap came 0.3 s after the first, within the second in which page turns are
    // blocked, so the page is 2 and not 3. The hand, the panel and the slider are already hidden
    // while the page is still turning.
    EXPECT_EQ(view_->GetPageIndex(), 2);
    EXPECT_FALSE(N().hand->IsVisible());
    EXPECT_FALSE(N().panel_layer->IsVisible());
    EXPECT_FALSE(N().slider->IsVisible());
    // Together with the 0.3 s above this makes 1.1 s since the accepted tap, so the turn is over
    // and the button works again.
    driver_.Advance(0.8);
    EXPECT_TRUE(view_->PageOnScreen(2));
    EXPECT_FALSE(view_->PageOnScreen(1));
    EXPECT_EQ(N().back_button->GetOpacity(), 255);

    driver_.Tap(Centre(N().back_button));
    driver_.Advance(1.1);
    EXPECT_EQ(view_->GetPageIndex(), 1);
    EXPECT_TRUE(view_->PageOnScreen(1));
    // The back button is dimmed to 150 on page 1 and fully opaque on the pages after it, as seen
    // above on page 2.
    EXPECT_EQ(N().back_button->GetOpacity(), 150);
  }
  // The rows are in page order, so the walk moves forward after the page-1 tools and ends on page
  // 8, where the block after the loop begins.
  const ListTool tools[] = {
      {"hairstyle", Tool::kHairstyle, 1, 1, 0, true},
      {"eye colour", Tool::kEyeColour, 1, 2, 1, true},
      {"eye shadow leaves the slider hidden", Tool::kEyeShadow, 4, 5, 6, false},
      {"blush", Tool::kBlush, 5, 7, 7, true},
      {"lip gloss", Tool::kLipGloss, 6, 8, 9, true},
      {"necklace", Tool::kNecklace, 7, 10, 11, true},
      {"nose ring", Tool::kNoseRing, 8, 12, 13, true}};
  for (const ListTool& c : tools) {
    SCOPED_TRACE(c.name);
    // Start from a page change, which hides the list and the slider.
    if (c.page == 1) {
      // The page-1 tools need a detour, since staying on page 1 would leave the list of the
      // previous row open.
      GoToPage(2);
      driver_.Tap(Centre(N().back_button));
      driver_.Advance(1.1);
    }
    GoToPage(c.page);
    ASSERT_FALSE(N().panel_layer->IsVisible());
    // Effects counts from the start of the test and the page buttons click too, so only the
    // difference across the touch is meaningful.
    const size_t clicks = Effects("btn_click.mp3");
    Touch(N().Tool(*c.tool));
    EXPECT_EQ(Effects("btn_click.mp3"), clicks + 1);
    EXPECT_EQ(ActiveCode(), c.category);
    EXPECT_TRUE(N().panel_layer->IsVisible());
    EXPECT_TRUE(ListShown(c.list));
    EXPECT_EQ(N().slider->IsVisible(), c.slider_shown);
  }
  {
    SCOPED_TRACE("page eight and the finish button");
    driver_.Step();
    EXPECT_EQ(N().next_button->GetOpacity(), 150);
    // On page 8 the next button is dimmed and moved out to x 5000. The tap aimed at it there must
    // not turn the page.
    EXPECT_FLOAT_EQ(N().next_button->GetPosition().x, 5000);
    driver_.Tap(Centre(N().next_button));
    EXPECT_EQ(view_->GetPageIndex(), 8);
    // The level is checked before the tap, so that the 1 read afterwards can only come from the
    // finish button.
    ASSERT_EQ(WHichLevel, 0);
    // The finish button has its own picture, not the next page's arrow.
    EXPECT_EQ(N().finish_button->GetImageName(), "btn_makeup_finish.png");
    EXPECT_NE(N().finish_button->GetImageName(), N().next_button->GetImageName());
    driver_.Tap(Centre(N().finish_button));
    EXPECT_EQ(WHichLevel, 1);
    driver_.Step();
    EXPECT_NE(game_e2e::RunningScreen<LoadingScreen>(), nullptr);
  }
}

TEST_F(MakeUpTools, EyelashPicturesCountOnlyOnTheirPagePencilsPulseMascarasStopOnAMiss) {
  {
    SCOPED_TRACE("an eyelash picture off page 3");
    // The view is still on page 1 here. The click must neither set EyelashNo nor change the
    // picture of set 1 that the face starts with.
    Click(402);
    driver_.Advance(0.55);
    EXPECT_EQ(EyelashNo, 0);
    EXPECT_EQ(Image(FaceLayer::kOpenLashes), "makeup_ela_1_(1)_open.png");
  }
  {
    SCOPED_TRACE("pencil");
    // The global is set before the pencil is touched, to show that the touch loads the stored
    // percent into the slider: 20 here.
    EyebrowPercent = 20;
    GoToPage(2);
    Touch(N().pencils[3]);
    // Pencils are indexed from zero but numbered from one, so index 3 gives eyebrow 4.
    EXPECT_EQ(WhicheyeBrow, 4);
    EXPECT_EQ(ActiveCode(), 3);
    EXPECT_GT(N().pencils[3]->GetNumberOfRunningActions(), 0u);
    EXPECT_TRUE(N().slider->IsVisible());
    EXPECT_EQ(N().slider->GetPercent(), 20);
    ASSERT_EQ(Systems(view_, false).size(), 1u);  // the trail from the pencil
    // The picture, its sound and its sparkle all wait for the half-second delay; 0.55 s is just
    // past it.
    driver_.Advance(0.55);
    EXPECT_EQ(Image(FaceLayer::kEyebrows), "makeup_eyebrow_ (4).png");
    EXPECT_EQ(Effects("particle.mp3"), 1u);
    ASSERT_EQ(Systems(view_, true).size(), 1u);
    ExpectNear(Systems(view_, true)[0]->GetPosition(), view_->DollPoint({428, 658}));
    driver_.Tap({400, 800});  // a miss keeps the pencil pulsing
    EXPECT_GT(N().pencils[3]->GetNumberOfRunningActions(), 0u);
    // Touching another pencil moves the pulse: the old one stops and the number changes from 4 to
    // 1.
    Touch(N().pencils[0]);
    EXPECT_EQ(N().pencils[3]->GetNumberOfRunningActions(), 0u);
    EXPECT_EQ(WhicheyeBrow, 1);
  }
  {
    SCOPED_TRACE("mascaras");
    GoToPage(3);
    EXPECT_EQ(N().pencils[0]->GetNumberOfRunningActions(), 0u) << "a page change stops pencils";
    Touch(N().mascaras[0]);
    EXPECT_EQ(WhichEyelash, 1);
    EXPECT_TRUE(ListShown(2));
    EXPECT_GT(N().mascaras[0]->GetNumberOfRunningActions(), 0u);
    Touch(N().mascaras[3]);
    EXPECT_EQ(WhichEyelash, 4);
    EXPECT_TRUE(ListShown(5));
    EXPECT_FLOAT_EQ(N().scroll->GetInnerContainerSize().height, 130 * 8.4f);
    EXPECT_EQ(N().mascaras[0]->GetNumberOfRunningActions(), 0u);
    // The same empty spot that left a pencil pulsing stops a mascara.
    driver_.Tap({400, 800});
    EXPECT_EQ(N().mascaras[3]->GetNumberOfRunningActions(), 0u);

    Click(1503);  // set 4, picture 3
    driver_.Advance(0.55);
    EXPECT_EQ(EyelashNo, 3);
    // One pick changes two layers, the open and the closed lashes, and both names carry the set
    // and the picture number.
    EXPECT_EQ(Image(FaceLayer::kOpenLashes), "makeup_ela_4_(3)_open.png");
    EXPECT_EQ(Image(FaceLayer::kClosedLashes), "makeup_ela_4_(3)_close.png");
  }
}

TEST_F(MakeUpTools, PictureTapsAreAcceptedHalfASecondApartAndTheConfirmationBlocksThem) {
  {
    SCOPED_TRACE("a tap in the scroll list");
    driver_.Advance(1.6);  // the list has scrolled picture 1 into view
    zk::ui::Button* first = Picture(101);
    ASSERT_NE(first, nullptr);
    // This case goes through a real tap on the button; the ones below use Click with the picture's
    // tag.
    driver_.Tap(Centre(first));
    EXPECT_EQ(HairNo, 1);
    EXPECT_TRUE(view_->IsBusy());
    driver_.Advance(0.55);
    EXPECT_FALSE(view_->IsBusy());
  }
  {
    SCOPED_TRACE("clicks while busy");
    // Both of the next clicks make the tap sound, although only the first is accepted. Click 107
    // comes 0.3 s after 105, so HairNo stays 5 while the count rises by two.
    const size_t taps = Effects("object_tap.mp3");
    Click(105);
    EXPECT_EQ(HairNo, 5);
    driver_.Advance(0.3);
    Click(107);
    EXPECT_EQ(HairNo, 5);
    EXPECT_EQ(Effects("object_tap.mp3"), taps + 2);
    driver_.Advance(0.3);
    EXPECT_EQ(Image(FaceLayer::kFrontHair), "makeup_hair_5.png");
    // Style 5 has a back part, so the layer behind the head is shown with it. Style 3, picked
    // below, has none, and the layer must be hidden again.
    EXPECT_TRUE(Face(FaceLayer::kBackHair)->IsVisible());
    EXPECT_EQ(Image(FaceLayer::kBackHair), "makeup_hair_5_back.png");
    driver_.Advance(0.3);
    Click(103);  // 0.9 s after the first: accepted
    EXPECT_EQ(HairNo, 3);
    driver_.Advance(0.55);
    EXPECT_FALSE(Face(FaceLayer::kBackHair)->IsVisible());
    EXPECT_FALSE(N().hand->IsVisible());
  }
  {
    SCOPED_TRACE("back key");
    driver_.KeyPress(zk::KeyCode::kBack);
    driver_.KeyPress(zk::KeyCode::kBack);
    size_t confirmations = 0;
    for (const zk::Node* child : view_->GetChildren()) {
      if (child->GetTag() == LoadingScreenToLevel::kTag) ++confirmations;
    }
    // The second press must not stack another confirmation on the first. While it is open, the
    // click on 104 below is ignored and HairNo stays 3.
    EXPECT_EQ(confirmations, 1u);
    Click(104);
    EXPECT_EQ(HairNo, 3);
  }
}

TEST_F(MakeUpTools, LipTrailsAndSparklesThenEarringsFlyACopyAndPictureZeroHidesAtOnce) {
  GoToPage(6);
  {
    SCOPED_TRACE("the trail flies to the travel target and removes itself");
    Touch(N().Tool(Tool::kLipstick));
    Click(702);
    const auto trails = Systems(N().panel_layer, false);
    ASSERT_EQ(trails.size(), 1u);
    auto* trail = const_cast<zk::ParticleSystem*>(trails[0]);
    // The trail removes itself from its parent on arrival, which could free it. The extra
    // reference keeps it readable for the checks after the flight. Only EXPECT checks stand
    // between here and Release, so none of them can return early and leak it.
    trail->Retain();
    const zk::Vec2 from = trail->GetPosition();
    const zk::Vec2 to = view_->DollPoint({395, 465});
    driver_.Advance(0.25);  // half way, linearly, give or take a frame
    // The allowance is a twentieth of the flight's length plus one unit: a path of 200 units may
    // be off by 11.
    const float slack = 0.05f * std::hypot(to.x - from.x, to.y - from.y) + 1;
    EXPECT_NEAR(trail->GetPosition().x, (from.x + to.x) / 2, slack);
    EXPECT_NEAR(trail->GetPosition().y, (from.y + to.y) / 2, slack);
    driver_.Advance(0.3);
    EXPECT_EQ(trail->GetParent(), nullptr);
    EXPECT_NEAR(trail->GetPosition().x, to.x, 0.01);
    EXPECT_NEAR(trail->GetPosition().y, to.y, 0.01);
    trail->Release();
  }
  {
    SCOPED_TRACE("lip gloss numbers from eleven");
    // Sparkles from the lipstick may still be under the view, so the gloss is judged by how many
    // it adds.
    const size_t sparkles = Systems(view_, true).size();
    Touch(N().Tool(Tool::kLipGloss));
    Click(803);
    // Gloss pictures follow the ten lipsticks: tag 803 is picture 3 and becomes 13, which also
    // picks the lipstick picture file.
    EXPECT_EQ(LipsNo, 13);
    ASSERT_EQ(Systems(N().panel_layer, false).size(), 1u);
    driver_.Advance(0.55);
    EXPECT_EQ(Image(FaceLayer::kLips), "makeup_lipstick_ (13).png");
    EXPECT_EQ(Opacity(FaceLayer::kLips), 255);
    ASSERT_EQ(Systems(view_, true).size(), sparkles + 1);
    ExpectNear(Systems(view_, true).back()->GetPosition(), view_->DollPoint({395, 515}));
  }
  {
    SCOPED_TRACE("earrings");
    GoToPage(7);
    // Both counts are taken after the page change and before the pick, as the base for the
    // differences below.
    const size_t before = Systems(view_, true).size();
    const size_t sparkle_sounds = Effects("particle.mp3");
    Touch(N().Tool(Tool::kEarrings));
    Click(905);
    EXPECT_EQ(EarringNo, 5);
    const zk::Sprite* copy = nullptr;
    for (const zk::Node* child : N().panel_layer->GetChildren()) {
      if (auto* s = dynamic_cast<const zk::Sprite*>(child)) {
        if (s->GetImageName() == "makeup_earrings_ (5).png") copy = s;
      }
    }
    ASSERT_NE(copy, nullptr);
    // The flying copy starts at scale zero. It is not retained, so it is read only before time
    // moves on.
    EXPECT_EQ(copy->GetScaleX(), 0.0f);
    EXPECT_NE(copy->GetProgramState(), nullptr);
    driver_.Advance(0.6);
    EXPECT_EQ(Image(FaceLayer::kEarrings), "makeup_earrings_ (5).png");
    EXPECT_EQ(Opacity(FaceLayer::kEarrings), 255);
    const auto sparkles = Systems(view_, true);
    // A pair of earrings makes two sparkles, one at each ear and in this order, but a single
    // sound.
    ASSERT_EQ(sparkles.size(), before + 2);
    ExpectNear(sparkles[before]->GetPosition(), view_->DollPoint({291, 571}));
    ExpectNear(sparkles[before + 1]->GetPosition(), view_->DollPoint({537, 571}));

    Click(900);
    // Tag 900 is picture zero, which takes the earrings off. The number and the layer are checked
    // with no time passing, because there is no flight to wait for.
    EXPECT_EQ(EarringNo, 0);
    EXPECT_FALSE(Face(FaceLayer::kEarrings)->IsVisible());
    driver_.Advance(0.6);
    EXPECT_EQ(Systems(view_, true).size(), before + 2);  // no new sparkle
    EXPECT_EQ(Effects("particle.mp3"), sparkle_sounds + 1);
  }
}

}  // namespace
