// Choosing and fitting items: tag decoding and page rules, the busy time,
// taking accessories off, outfit switching, waistband order, hair backs, the
// flying particle and the sparkles, and the page arrows.
#include <gtest/gtest.h>

#include "Classes/DressupCatalogue.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "tests/game_dressup/dressup_fixture.h"

namespace {

using namespace dressup_testing;
using D = DollLayer;
using C = DressupCategory;

// --- the tap decoding table

struct TagCase {
  // The raw button tag; the category's tag base plus the item number.
  int tag;
  // Empty when the tag must match no category; item and page are then not compared.
  std::optional<C> category;
  int item;
  // The page that must be in front for the tap to count, with 0 for a category that is free of
  // pages.
  int page;
};

// The table probes the edges of the ranges: 150 still decodes as dress 50 though the dress list
// has only 30 thumbnails, and 151 matches nothing. Item 0 is accepted for crown tag 600 but not
// for dress tag 100.
TEST(DressupTaps, RangesAreWiderThanTheItemsAndTestedInOrder) {
  const TagCase cases[] = {
      {100, std::nullopt, 0, 0},   {101, C::kDress, 1, 0},     {150, C::kDress, 50, 0},
      {151, std::nullopt, 0, 0},   {200, std::nullopt, 0, 0},  {240, C::kSandal, 40, 1},
      {300, C::kBangles, 0, 2},    {330, C::kBangles, 30, 2},  {400, std::nullopt, 0, 0},
      {425, C::kTop, 25, 0},       {500, std::nullopt, 0, 0},  {549, C::kHairstyle, 49, 1},
      {600, C::kCrown, 0, 1},      {730, C::kEarrings, 30, 2}, {800, C::kHandOn, 0, 2},
      {930, C::kNecklace, 30, 2},  {1000, std::nullopt, 0, 0}, {1020, C::kBackground, 20, 2},
      {1200, C::kWaistband, 0, 2}, {1231, std::nullopt, 0, 0}, {2000, std::nullopt, 0, 0},
      {2025, C::kBottom, 25, 1},   {2026, std::nullopt, 0, 0},
  };
  for (const TagCase& c : cases) {
    const catalogue::DressupCategoryInfo* row = catalogue::FindTapCategory(c.tag);
    // Compares found with expected to be found, so a missing row and an unexpected one both fail,
    // and the reads below never meet a null row.
    ASSERT_EQ(row != nullptr, c.category.has_value()) << c.tag;
    if (!row) continue;
    EXPECT_EQ(row->code, *c.category) << c.tag;
    EXPECT_EQ(c.tag - row->tag_base, c.item) << c.tag;
    EXPECT_EQ(row->tap_page, c.page) << c.tag;
  }
}

// The screen is already open when a test body starts. Look numbers assigned in a body therefore do
// not change the doll by themselves; they only influence the clicks that follow.
class FittingTest : public DressupTest {
 protected:
  void SetUp() override {
    DressupTest::SetUp();
    ASSERT_NE(Open(), nullptr);
  }
  // Clicks a thumbnail by tag, as its button would.
  void Click(C category, int item) {
    // Calls the button callback directly, without a touch, so neither the scroll position nor a
    // collapsed list matters. This lets tests click thumbnails of categories that are not open.
    const auto& info = *catalogue::FindDressupCategory(category);
    for (zk::ui::Button* b : view_->Nodes().Thumbnails(category)) {
      if (b->GetTag() == info.tag_base + item) return view_->onOptionButtonCallback(b);
    }
    FAIL() << "no thumbnail " << item;
  }
  // Chooses an item of a category and waits until it is fitted.
  void Choose(C category, int item) {
    OpenCategory(category);
    Click(category, item);
    // Fitting ends 0.5 s after the click; waiting a little longer makes the new picture readable
    // and keeps the next click from being dropped as busy.
    driver_.Advance(0.55);
  }
  // Looks only at direct children, so the caller has to name the right parent: the flying particle
  // hangs on the panel layer, the sparkles on the view.
  std::vector<zk::ParticleSystem*> Particles(const zk::Node* parent, const std::string& file) {
    std::vector<zk::ParticleSystem*> out;
    for (zk::Node* child : parent->GetChildren()) {
      auto* p = dynamic_cast<zk::ParticleSystem*>(child);
      if (p && p->GetName() == file) out.push_back(p);
    }
    return out;
  }
};

// Every click is followed by a wait, so that an unchanged number can only come from the page rule
// and not from the busy time of the click before.
TEST_F(FittingTest, PageBoundTagsCountOnlyWithTheirPageInFront) {
  // Page 1 is in front: a page-2 category's tap is dropped, a page-free one is not.
  Click(C::kNecklace, 3);
  EXPECT_EQ(NeckLaceNo, 0);
  driver_.Advance(0.55);
  Click(C::kTop, 2);
  EXPECT_EQ(TopNo, 2);
  driver_.Advance(0.55);
  TapNode(view_->Nodes().next_button);
  // Outlasts the one second for which the arrows hold input after a page change.
  driver_.Advance(1.1);
  Click(C::kCrown, 4);  // page 1 now off screen
  EXPECT_EQ(CrownNo, 0);
  driver_.Advance(0.55);
  Click(C::kDress, 6);  // the dress has no page rule
  EXPECT_EQ(DressNo, 6);
}

TEST_F(FittingTest, SecondTapWithinTheBusyTimeOnlyPlaysItsSound) {
  // Drops the sounds made while opening, so that the counts below belong to these two clicks.
  audio_->Clear();
  Click(C::kDress, 5);
  EXPECT_TRUE(view_->IsBusy());
  driver_.Advance(0.2);
  Click(C::kDress, 9);
  EXPECT_EQ(DressNo, 5);
  EXPECT_EQ(EffectCount("object_tap.mp3"), 2u);
  // Busy ends 0.5 s after the first tap, not after the second.
  driver_.Advance(0.32);
  EXPECT_FALSE(view_->IsBusy());
  EXPECT_EQ(Shown(D::kDress), "dress_5.png");
  // One particle sound against two tap sounds shows that only the first tap led to a fitting.
  EXPECT_EQ(EffectCount("particle.mp3"), 1u);
}

// Each accessory is put on first, so there is something to take off, and the sound list is then
// cleared to keep the fitting's own sounds out.
TEST_F(FittingTest, ItemZeroTakesAnAccessoryOffAtOnceWithoutParticles) {
  struct Row {
    C category;
    D layer;
  };
  const Row rows[] = {{C::kCrown, D::kCrown},       {C::kBangles, D::kBangles},
                      {C::kEarrings, D::kEarrings}, {C::kHandOn, D::kHandOn},
                      {C::kNecklace, D::kNecklace}, {C::kWaistband, D::kWaistband}};
  for (const Row& r : rows) {
    SCOPED_TRACE(catalogue::FindDressupCategory(r.category)->name);
    Choose(r.category, 2);
    ASSERT_TRUE(Layer(r.layer)->IsVisible());
    ASSERT_EQ(Layer(r.layer)->GetOpacity(), 255);
    audio_->Clear();
    const size_t children = view_->GetChildren().size();
    Click(r.category, 0);
    // Checked before any time passes: removal happens inside the click and does not wait for a
    // particle to land. It hides the layer as well as clearing its opacity.
    EXPECT_FALSE(Layer(r.layer)->IsVisible());
    EXPECT_EQ(Layer(r.layer)->GetOpacity(), 0);
    EXPECT_FALSE(view_->GetMenuBar()->GetSlider()->IsVisible());
    EXPECT_EQ(*dressup_look::ItemNumber(r.category), 0);
    // Gives a delayed sparkle or sound the time in which it would appear, so that the checks below
    // do not pass merely by being early.
    driver_.Advance(0.55);
    EXPECT_EQ(Effects(), (std::vector<std::string>{"PlayEffect:object_tap.mp3"}));
    EXPECT_EQ(view_->GetChildren().size(), children);  // no sparkle
    EXPECT_TRUE(Particles(view_->Nodes().panel_layer, "MoveParticle.plist").empty());
  }
}

TEST_F(FittingTest, DressAndTwoPieceReplaceEachOtherInTheLookAndOnTheDoll) {
  // Set after the build, so the doll does not change; the number only has to be seen going back to
  // 0 when a top is chosen.
  DressNo = 8;
  Choose(C::kTop, 3);
  EXPECT_EQ(DressNo, 0);
  EXPECT_EQ(Shown(D::kTop), "top_3.png");
  EXPECT_EQ(Shown(D::kTopFront), "top_3_front.png");
  EXPECT_EQ(Shown(D::kBottom), "bottom_1.png");  // the bottom it last had
  EXPECT_EQ(Shown(D::kDress), "");
  EXPECT_EQ(Shown(D::kDressFront), "");
  EXPECT_EQ(Layer(D::kWaistband)->GetLocalZOrder(), 1);

  // The second piece of a two-piece must leave the first alone, both in the look and on the doll.
  Choose(C::kBottom, 4);
  EXPECT_EQ(Shown(D::kTop), "top_3.png");  // the top keeps its picture
  EXPECT_EQ(Shown(D::kBottomGold), "bottom_4_gold.png");
  EXPECT_EQ(TopNo, 3);
  EXPECT_EQ(BottomNo, 4);

  // Going back to a dress has to clear both numbers, since a top or bottom left in the look would
  // take part in the next build.
  Choose(C::kDress, 11);
  EXPECT_EQ(TopNo, 0);
  EXPECT_EQ(BottomNo, 0);
  EXPECT_EQ(DressNo, 11);
  for (D layer : {D::kTop, D::kTopGold, D::kTopBack, D::kTopFront, D::kBottom, D::kBottomGold}) {
    EXPECT_EQ(Shown(layer), "") << catalogue::GetDollLayer(layer).first_image;
  }
  EXPECT_EQ(Shown(D::kDressFrontGold), "dress_11_front_gold.png");
  EXPECT_EQ(Layer(D::kWaistband)->GetLocalZOrder(), 3);
}

TEST_F(FittingTest, WaistbandGoesUnderATopAndOverADress) {
  Choose(C::kWaistband, 4);
  // No top is worn in the start look, so the waistband lies over the dress.
  EXPECT_EQ(Layer(D::kWaistband)->GetLocalZOrder(), 3);
  EXPECT_EQ(Shown(D::kWaistband), "dressup_waistband_4.png");
  // Changes the look only. The order is chosen when a waistband is fitted, so another one has to
  // be clicked before 3 turns into 1.
  TopNo = 2;  // wearing a top now
  Click(C::kWaistband, 6);
  driver_.Advance(0.55);
  EXPECT_EQ(Layer(D::kWaistband)->GetLocalZOrder(), 1);
}

TEST_F(FittingTest, HairBackFollowsTheHairstyle) {
  Choose(C::kHairstyle, 7);
  EXPECT_EQ(Shown(D::kHairBack), "dressup_hair_7_back.png");
  EXPECT_EQ(Shown(D::kHair), "dressup_hair_7.png");
  Click(C::kHairstyle, 8);
  driver_.Advance(0.55);
  EXPECT_EQ(Shown(D::kHairBack), "");
  // Hairstyle 8 only hides the back layer; the picture of hairstyle 7 stays loaded in it. The name
  // is read directly because Shown hides it.
  EXPECT_EQ(Layer(D::kHairBack)->GetImageName(), "dressup_hair_7_back.png");
  EXPECT_EQ(Shown(D::kHair), "dressup_hair_8.png");
}

// Uses real touches instead of Click, because the particle's start depends on where the finger is.
TEST_F(FittingTest, FlyingParticleStartsAtTheFingerAndLandsOnTheTarget) {
  driver_.Advance(1.6);  // the list has scrolled to its first items
  // Index 1 is the second thumbnail, dress 2, which the check of DressNo confirms.
  const zk::Vec2 finger = WorldCentre(view_->Nodes().Thumbnails(C::kDress)[1]);
  driver_.TouchDown(finger);
  driver_.Step();
  driver_.TouchUp(finger);  // the click: the particle starts here
  EXPECT_EQ(DressNo, 2);
  const auto flying = Particles(view_->Nodes().panel_layer, "MoveParticle.plist");
  ASSERT_EQ(flying.size(), 1u);
  // Read right after the finger lifts, with no frame in between, so the particle has not yet
  // moved.
  EXPECT_NEAR(flying[0]->GetPosition().x, finger.x, 1.0);
  EXPECT_NEAR(flying[0]->GetPosition().y, finger.y, 1.0);
  // Holds a reference so that the particle outlives its own removal from the panel layer and can
  // still be asked for its parent.
  zk::RefPtr<zk::ParticleSystem> keep(flying[0]);
  driver_.Advance(0.49);
  // At 0.49 s the flight is almost over but still moving, hence the wide tolerance around the
  // window centre (384, 512). The next 0.05 s carries it past its end at 0.5 s.
  EXPECT_NEAR(keep->GetPosition().x, 384, 8);
  EXPECT_NEAR(keep->GetPosition().y, 512, 8);
  driver_.Advance(0.05);
  EXPECT_EQ(keep->GetParent(), nullptr);  // removed itself on arrival
  EXPECT_EQ(Shown(D::kDress), "dress_2.png");
}

struct SparkleCase {
  C category;
  int item;
  const char* file;
  // Expected positions in the order in which the sparkles are added, since they are compared index
  // by index. Earrings have two, one for each ear.
  std::vector<zk::Vec2> at;
};

class Sparkles : public FittingTest, public ::testing::WithParamInterface<SparkleCase> {};

TEST_P(Sparkles, LandWhereTheItemIsWorn) {
  const SparkleCase& c = GetParam();
  OpenCategory(c.category);
  // Sparkles of the same file may already be on the view, so the number before the click is kept
  // and that many are skipped from the front afterwards; new children come after old ones.
  const size_t before = Particles(view_, c.file).size();
  Click(c.category, c.item);
  driver_.Advance(0.55);
  auto sparkles = Particles(view_, c.file);
  // Fatal, because the erase and the indexed loop below rely on exactly this size.
  ASSERT_EQ(sparkles.size(), before + c.at.size());
  sparkles.erase(sparkles.begin(), sparkles.begin() + static_cast<long>(before));
  for (size_t i = 0; i < c.at.size(); ++i) {
    EXPECT_EQ(sparkles[i]->GetPosition(), c.at[i]);
  }
  // The sound belongs to the fitting, not to the single sparkle: earrings make two sparkles and
  // still play it once.
  EXPECT_EQ(EffectCount("particle.mp3"), 1u);
}

// The bottom case takes its position from the view's own constants, so it proves only that they
// are used; whether they lie on the garment is checked by BottomSparkleLiesOnTheWornBottom.
INSTANTIATE_TEST_SUITE_P(
    Categories, Sparkles,
    ::testing::Values(SparkleCase{C::kDress, 3, "SparklingDress.plist", {{340, 530.5f}}},
                      SparkleCase{C::kTop, 3, "SparklingDress.plist", {{408.5f, 866.5f}}},
                      SparkleCase{C::kBottom,
                                  3,
                                  "SparklingDress.plist",
                                  {{DressupView::kBottomSparkleX, DressupView::kBottomSparkleY}}},
                      SparkleCase{C::kSandal, 2, "Sparkling.plist", {{375, 197.5f}}},
                      SparkleCase{C::kHairstyle, 2, "Sparkling.plist", {{391, 839}}},
                      SparkleCase{C::kCrown, 2, "Sparkling.plist", {{403, 847}}},
                      SparkleCase{
                          C::kEarrings, 2, "Sparkling.plist", {{355.5f, 785.5f}, {449, 785.5f}}},
                      SparkleCase{C::kHandOn, 2, "Sparkling.plist", {{386, 555}}},
                      SparkleCase{C::kNecklace, 2, "Sparkling.plist", {{401.5f, 711}}},
                      SparkleCase{C::kBangles, 2, "Sparkling.plist", {{541, 714}}},
                      SparkleCase{C::kBackground, 2, "SparklingBg.plist", {{397, 579.5f}}},
                      SparkleCase{C::kWaistband, 2, "Sparkling.plist", {{383, 519}}}));

TEST_F(FittingTest, BottomSparkleLiesOnTheWornBottom) {
  Choose(C::kBottom, 2);
  const SkeletonSprite* bottom = Layer(D::kBottom);
  // The bounding box is given in the parent's space, so the parent's transform is applied to bring
  // it into the world space of the sparkle point.
  const zk::Rect box =
      bottom->GetParent()->NodeToWorldTransform().ApplyToRect(bottom->GetBoundingBox());
  EXPECT_TRUE(box.Contains({DressupView::kBottomSparkleX, DressupView::kBottomSparkleY}))
      << box.origin.x << "," << box.origin.y << " " << box.size.width << "x" << box.size.height;
}

// Follows one trip to page 2 and back along a single timeline, so the waits build on each other
// and changing one shifts the checks after it.
TEST_F(FittingTest, PageArrowsSlideThePagesAndHoldForASecond) {
  zk::Sprite* next = view_->Nodes().next_button;
  zk::Sprite* back = view_->Nodes().back_button;
  EXPECT_EQ(back->GetOpacity(), 150);
  EXPECT_EQ(next->GetOpacity(), 255);
  TapNode(back);  // dimmed: nothing happens
  EXPECT_EQ(view_->GetPageIndex(), 1);
  // A tap on the dimmed arrow must not even start the press animation, which would make it look
  // usable.
  EXPECT_EQ(back->GetNumberOfRunningActions(), 0u);

  audio_->Clear();
  TapNode(next);
  EXPECT_EQ(view_->GetPageIndex(), 2);
  EXPECT_FALSE(view_->Nodes().panel_layer->IsVisible());
  EXPECT_FALSE(view_->GetMenuBar()->GetSlider()->IsVisible());
  EXPECT_FALSE(view_->Nodes().hand->IsVisible());
  EXPECT_EQ(Effects(), (std::vector<std::string>{"PlayEffect:btn_click.mp3"}));
  // Mid-slide both arrows look usable; a category button of the arriving page is ignored.
  driver_.Advance(0.25);
  EXPECT_EQ(back->GetOpacity(), 255);
  EXPECT_EQ(next->GetOpacity(), 255);
  EXPECT_LT(view_->Nodes().Page(1)->GetPosition().x, 0);
  TapNode(view_->Nodes().CategoryButton(C::kNecklace));
  EXPECT_EQ(view_->GetActiveCategory(), C::kDress);
  // The back-in-out easing overshoots past the goal before settling.
  float min_x = 1e9f;
  // Page 2 travels from the right towards 0, so an x below 0 can only be the overshoot. It is
  // sampled on every frame because the dip is gone once the page has settled.
  for (int i = 0; i < 20; ++i) {
    driver_.Step();
    min_x = std::min(min_x, view_->Nodes().Page(2)->GetPosition().x);
  }
  EXPECT_LT(min_x, 0);
  EXPECT_EQ(view_->Nodes().Page(2)->GetPosition().x, 0);
  // The leaving page comes to rest at 5000 units to the side, farther out than the 3000 at which
  // page 2 was built.
  EXPECT_EQ(view_->Nodes().Page(1)->GetPosition().x, -5000);
  // Still held: back ignored until a second has passed since the tap.
  TapNode(back);
  EXPECT_EQ(view_->GetPageIndex(), 2);
  // Carries the clock past the one second hold; only then do the arrows swap their dimming, with
  // next now the unusable one.
  driver_.Advance(0.5);
  EXPECT_EQ(next->GetOpacity(), 150);
  EXPECT_EQ(back->GetOpacity(), 255);
  TapNode(back);
  EXPECT_EQ(view_->GetPageIndex(), 1);
  driver_.Advance(1.1);
  EXPECT_EQ(view_->Nodes().Page(2)->GetPosition().x, 5000);
  EXPECT_EQ(view_->Nodes().Page(1)->GetPosition().x, 0);
}

TEST_F(FittingTest, CategoryButtonOpensItsListAndWigglesAlone) {
  TapNode(view_->Nodes().CategoryButton(C::kHairstyle));
  EXPECT_EQ(view_->GetActiveCategory(), C::kHairstyle);
  EXPECT_EQ(view_->Nodes().CategoryButton(C::kHairstyle)->GetLocalZOrder(), 50);
  EXPECT_EQ(view_->Nodes().CategoryButton(C::kDress)->GetNumberOfRunningActions(), 0u);
  // Stopping the wiggle halfway could leave the old button tilted, so its rotation must be back at
  // 0 as well.
  EXPECT_EQ(view_->Nodes().CategoryButton(C::kDress)->GetRotation(), 0);
  EXPECT_EQ(view_->Nodes().CategoryButton(C::kHairstyle)->GetNumberOfRunningActions(), 1u);
  for (zk::ui::Button* b : view_->Nodes().Thumbnails(C::kHairstyle)) EXPECT_EQ(b->GetScale(), 1.0f);
  for (zk::ui::Button* b : view_->Nodes().Thumbnails(C::kDress)) EXPECT_EQ(b->GetScale(), 0.0f);
  // The height follows the open category: 27.4 cells of 130 make 3562 for the hairstyles.
  EXPECT_NEAR(view_->Nodes().scroll->GetInnerContainerSize().height, 130 * 27.4f, 1e-2);
  // Ignored while busy, and in preview mode.
  Click(C::kHairstyle, 3);
  TapNode(view_->Nodes().CategoryButton(C::kTop));
  EXPECT_EQ(view_->GetActiveCategory(), C::kHairstyle);
  // Lets the busy time run out first, so that the refusal below is due to isPreviewOn alone.
  driver_.Advance(0.55);
  isPreviewOn = true;
  TapNode(view_->Nodes().CategoryButton(C::kTop));
  EXPECT_EQ(view_->GetActiveCategory(), C::kHairstyle);
}

}  // namespace
