// Building the dress-up screen from the look state: outfit outcomes, absent
// accessories, the background, make-up carried over with its hue angles, and
// the start state of panels, thumbnails and menu.
#include <gtest/gtest.h>

#include <map>

#include "dressup_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"

namespace {

using namespace dressup_testing;
using D = DollLayer;

// OutfitOutcome walks this list and expects each layer missing from a case's map to be hidden, so
// a layer left out here goes unchecked in every case. The array pairs each picture with its gold
// overlay.
constexpr D kOutfitLayers[] = {D::kDressBack, D::kDressBackGold, D::kTopBack,    D::kTopBackGold,
                               D::kDress,     D::kDressGold,     D::kBottom,     D::kBottomGold,
                               D::kTop,       D::kTopGold,       D::kDressFront, D::kDressFrontGold,
                               D::kTopFront,  D::kTopFrontGold};

// One look and the pictures it must give. The name becomes the suffix of the generated test, so it
// has to be unique and made of characters GoogleTest accepts in a test name.
struct OutfitCase {
  const char* name;
  // Numbers written into the look before the screen is built; 0 means that nothing of that kind is
  // chosen.
  int dress, top, bottom;
  std::map<D, std::string> visible;  // every other outfit layer is hidden
};

// All six layers of a dress. The top and bottom layers are left out on purpose, which makes the
// test demand that they are hidden.
std::map<D, std::string> DressLayers(int n) {
  const std::string s = std::to_string(n);
  return {{D::kDressBack, "dress_" + s + "_back.png"},
          {D::kDressBackGold, "dress_" + s + "_back_gold.png"},
          {D::kDress, "dress_" + s + ".png"},
          {D::kDressGold, "dress_" + s + "_gold.png"},
          {D::kDressFront, "dress_" + s + "_front.png"},
          {D::kDressFrontGold, "dress_" + s + "_front_gold.png"}};
}

// With top_front false the two front layers stay out of the map and are therefore expected to be
// hidden, as when only a bottom is chosen.
std::map<D, std::string> TwoPiece(int top, int bottom, bool top_front) {
  const std::string t = std::to_string(top), b = std::to_string(bottom);
  std::map<D, std::string> out = {
      {D::kTopBack, "top_" + t + "_back.png"}, {D::kTopBackGold, "top_" + t + "_back_gold.png"},
      {D::kTop, "top_" + t + ".png"},          {D::kTopGold, "top_" + t + "_gold.png"},
      {D::kBottom, "bottom_" + b + ".png"},    {D::kBottomGold, "bottom_" + b + "_gold.png"}};
  if (top_front) {
    out[D::kTopFront] = "top_" + t + "_front.png";
    out[D::kTopFrontGold] = "top_" + t + "_front_gold.png";
  }
  return out;
}

// A dress number left beside a top or a bottom (its fitting still on the way)
// keeps the dress's front over the two-piece.
std::map<D, std::string> TwoPieceUnderDressFront(int dress, int top, int bottom) {
  // Passing false keeps the top's own front out even when the top was chosen: dress 2 with top 5
  // expects dress_2_front.png and no top_5_front.png.
  std::map<D, std::string> out = TwoPiece(top, bottom, false);
  const std::string d = std::to_string(dress);
  out[D::kDressFront] = "dress_" + d + "_front.png";
  out[D::kDressFrontGold] = "dress_" + d + "_front_gold.png";
  return out;
}

class OutfitOutcome : public DressupTest, public ::testing::WithParamInterface<OutfitCase> {};

// The numbers must be set before Open, because the build reads the look state and nothing here
// refreshes the doll afterwards.
TEST_P(OutfitOutcome, ShowsExactlyTheOutfitOfTheLook) {
  const OutfitCase& c = GetParam();
  DressNo = c.dress;
  TopNo = c.top;
  BottomNo = c.bottom;
  ASSERT_NE(Open(), nullptr);
  for (D layer : kOutfitLayers) {
    const auto it = c.visible.find(layer);
    // Shown gives an empty string for a hidden layer, so one comparison covers both outcomes. For
    // Dress7, kDress must show dress_7.png, while kTop is not in the map and must give the empty
    // string.
    EXPECT_EQ(Shown(layer), it == c.visible.end() ? "" : it->second)
        << catalogue::GetDollLayer(layer).first_image;
  }
}

// The cases pin the fallback to item 1 for a missing piece: 0, 0, 0 gives dress 1, top 5 alone is
// paired with bottom 1, and bottom 3 alone is paired with top 1 without its front.
INSTANTIATE_TEST_SUITE_P(
    Looks, OutfitOutcome,
    ::testing::Values(OutfitCase{"Dress7", 7, 0, 0, DressLayers(7)},
                      OutfitCase{"NothingChosen", 0, 0, 0, DressLayers(1)},
                      OutfitCase{"TopAndBottom", 0, 5, 3, TwoPiece(5, 3, true)},
                      OutfitCase{"TopOnly", 0, 5, 0, TwoPiece(5, 1, true)},
                      OutfitCase{"BottomOnly", 0, 0, 3, TwoPiece(1, 3, false)},
                      OutfitCase{"DressBesideTop", 2, 5, 0, TwoPieceUnderDressFront(2, 5, 1)},
                      OutfitCase{"DressBesideBottom", 2, 0, 3, TwoPieceUnderDressFront(2, 1, 3)},
                      OutfitCase{"DressBesideBoth", 2, 5, 3, TwoPieceUnderDressFront(2, 5, 3)}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// No look number is set here, so the test depends on the defaults the fixture starts from.
TEST_F(DressupTest, StartLookShowsDressOneAndNoAccessoriesOnPageOne) {
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Shown(D::kDress), "dress_1.png");
  EXPECT_EQ(Shown(D::kSandal), "dressup_sandal_1.png");
  EXPECT_EQ(Shown(D::kHair), "dressup_hair_1.png");
  EXPECT_EQ(Shown(D::kHairBack), "");
  EXPECT_EQ(Shown(D::kCrown), "");
  EXPECT_EQ(view_->Nodes().background->GetImageName(), "bg_ (1).jpg");
  // Hidden while absent: crown, bindi, nose ring. Transparent but visible: the rest.
  for (D hidden : {D::kCrown, D::kBindi, D::kNoseRing}) EXPECT_FALSE(Layer(hidden)->IsVisible());
  // Shown looks only at visibility and would still return a picture name for these layers, so
  // their absence has to be read from the opacity.
  for (D clear : {D::kBangles, D::kWaistband, D::kNecklace, D::kHandOn, D::kEarrings, D::kEyeShadow,
                  D::kCheekGlow, D::kEyeShadowShine, D::kCheekGlowShine}) {
    EXPECT_TRUE(Layer(clear)->IsVisible()) << catalogue::GetDollLayer(clear).first_image;
    EXPECT_EQ(Layer(clear)->GetOpacity(), 0) << catalogue::GetDollLayer(clear).first_image;
  }
  // The sandal keeps its place and only turns with the bone.
  EXPECT_FALSE(Layer(D::kSandal)->GetAttachedPosition());
  EXPECT_EQ(Layer(D::kSandal)->GetPosition(), (zk::Vec2{321, 142}));
  // The order 2 holds only for the freshly built doll; fitting later moves the waistband to 1
  // under a top or to 3 over a dress.
  EXPECT_EQ(Layer(D::kWaistband)->GetLocalZOrder(), 2);

  EXPECT_EQ(view_->GetPageIndex(), 1);
  EXPECT_EQ(view_->Nodes().Page(1)->GetPosition(), (zk::Vec2{0, 0}));
  // The second page waits far to the right of the 768 unit wide window, so none of its buttons is
  // on screen until the arrow brings it in.
  EXPECT_EQ(view_->Nodes().Page(2)->GetPosition(), (zk::Vec2{3000, 0}));
  EXPECT_EQ(view_->GetActiveCategory(), DressupCategory::kDress);
  EXPECT_FALSE(view_->IsBusy());
  EXPECT_FALSE(view_->Nodes().title->IsVisible());
  EXPECT_EQ(plugins_.Count("SetScreen:ZelkiDoll-2 : DressupView|ZelkiDoll-2 : DressupView"), 1u);
  EXPECT_EQ(host_.Methods(), (std::vector<std::string>{"showMoreButton(1)"}));
  EXPECT_TRUE(zk::Director::Get().GetEventDispatcher().IsEnabled());
  // Comparing with an empty list, rather than checking a count, makes a failure print the logged
  // error lines themselves.
  EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

TEST_F(DressupTest, OnlyDressThumbnailsAndTheSettingsButtonShowAfterTheBuild) {
  ASSERT_NE(Open(), nullptr);
  size_t total = 0;
  for (const auto& info : catalogue::kDressupCategories) {
    const auto& list = view_->Nodes().Thumbnails(info.code);
    // The item range is inclusive at both ends, hence the + 1. It is an ASSERT because the loop
    // below derives each tag from its index and would only add confusing failures after a wrong
    // size.
    ASSERT_EQ(list.size(), static_cast<size_t>(info.last_item - info.first_item + 1)) << info.name;
    total += list.size();
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i]->GetTag(), info.tag_base + info.first_item + static_cast<int>(i));
      // Lists that are not open are collapsed to scale 0 instead of being made invisible, so code
      // looking for a usable thumbnail has to test the scale.
      EXPECT_EQ(list[i]->GetScale(), info.code == DressupCategory::kDress ? 1.0f : 0.0f);
    }
  }
  // A fixed total catches a changed item range in the catalogue, which the size check above would
  // accept because it computes its expectation from the same range.
  EXPECT_EQ(total, 213u);
  // Dress: first at H / 5 = 96.2, step 150, container 34.8 cells.
  const auto& dress = view_->Nodes().Thumbnails(DressupCategory::kDress);
  EXPECT_NEAR(dress.front()->GetPosition().y, 96.2f, 1e-3);
  // The last of 30 dresses stands at 96.2 + 29 * 150 = 4446.2. The container height is reckoned in
  // cells of 130, not in steps of 150: 34.8 * 130 = 4524.
  EXPECT_NEAR(dress.back()->GetPosition().y, 4446.2f, 1e-2);
  EXPECT_NEAR(view_->Nodes().scroll->GetInnerContainerSize().height, 4524, 1e-2);

  ActivityMenuBar* bar = view_->GetMenuBar();
  for (zk::ui::MenuItem* item : std::initializer_list<zk::ui::MenuItem*>{
           bar->GetHome(), bar->GetMusic(), bar->GetPreview(), bar->GetShare(), bar->GetSave()}) {
    // Opacity and enabled state are separate properties, so both are checked: these items must be
    // neither seen nor usable until the menu opens.
    EXPECT_EQ(item->GetOpacity(), 0);
    EXPECT_FALSE(item->IsEnabled());
  }
  EXPECT_TRUE(bar->GetSettings()->IsEnabled());
  EXPECT_EQ(bar->GetSettings()->GetOpacity(), 255);
}

// Mixes chosen accessories with one explicit 0, so that the build is seen to decide for each
// accessory separately.
TEST_F(DressupTest, FullLookAndBackgroundFourShowFromTheFirstFrame) {
  BgNo = 4;
  HairNo = 7;
  CrownNo = 3;
  EarringNo = 0;
  NeckLaceNo = 2;
  WaistbandNo = 5;
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(view_->Nodes().background->GetImageName(), "bg_ (4).jpg");
  // The reference background keeps picture 1 whatever BgNo says; only the main background follows
  // the look.
  EXPECT_EQ(view_->Nodes().reference_background->GetImageName(), "bg_ (1).jpg");
  EXPECT_EQ(Shown(D::kHairBack), "dressup_hair_7_back.png");
  EXPECT_EQ(Shown(D::kCrown), "dressup_crown_3.png");
  // The opacity is checked besides the picture because an absent necklace also counts as shown,
  // merely with opacity 0.
  EXPECT_EQ(Layer(D::kNecklace)->GetOpacity(), 255);
  EXPECT_EQ(Shown(D::kNecklace), "dressup_necklace_2.png");
  EXPECT_EQ(Shown(D::kWaistband), "dressup_waistband_5.png");
  EXPECT_EQ(Layer(D::kEarrings)->GetOpacity(), 0);
}

// A hue is stored as a percentage of the full circle, so the expected angle is percent * 3.6: 40
// gives 144 and 75 gives 270.
TEST_F(DressupTest, MakeupAndHuesCarriedOverFollowTheBuildConditions) {
  GlowNo = 2;
  GlowPercent = 40;
  NoseRingNo = 3;
  NoseringPercent = 30;
  WhicheyeBrow = 2;
  EyebrowPercent = 60;
  WhichEyelash = 3;
  EyelashNo = 2;
  // Zero percent is still a hue: the lashes must carry a hue state with angle 0, unlike the layers
  // below that must have none.
  LashesPercent = 0;
  EyeShadowNo = 4;
  IsEyeGlow = true;
  SandalPercent = 50;  // no sandal chosen: no hue state
  CrownNo = 2;
  CrownPercent = 25;
  DressPercent = 10;
  BgPercent = 75;
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Shown(D::kCheekGlow), "dressup_cheekglow_2.png");
  EXPECT_EQ(Shown(D::kLashesOpen), "dressup_ela_3_2_open.png");
  // The closed lashes are hidden while the eyes are open, so Shown would return an empty string;
  // the picture is read from the layer directly.
  EXPECT_EQ(Layer(D::kLashesClosed)->GetImageName(), "dressup_ela_3_2_close.png");
  EXPECT_FALSE(Layer(D::kLashesClosed)->IsVisible());
  EXPECT_EQ(Layer(D::kEyeShadowShine)->GetOpacity(), 255);
  EXPECT_EQ(Shown(D::kNoseRing), "dressup_nose_ring_3.png");

  // DressPercent reaches the dress, its front and its back with the same 36 degrees, whereas the
  // gold overlays appear in the list of plain layers further down.
  const std::pair<D, float> angles[] = {
      {D::kCheekGlow, 144}, {D::kNoseRing, 108}, {D::kEyebrow, 216},
      {D::kCrown, 90},      {D::kDress, 36},     {D::kDressFront, 36},
      {D::kDressBack, 36},  {D::kLashesOpen, 0}, {D::kEyeShadow, 0}};
  for (const auto& [layer, degrees] : angles) {
    const auto got = HueDegrees(Layer(layer));
    // Must be fatal, since the next line dereferences the optional.
    ASSERT_TRUE(got.has_value()) << catalogue::GetDollLayer(layer).first_image;
    EXPECT_NEAR(*got, degrees, 0.05) << catalogue::GetDollLayer(layer).first_image;
  }
  // The fallback of -1 lies outside the tolerance around 270, so a background without a hue state
  // fails instead of ending the test program.
  EXPECT_NEAR(HueDegrees(view_->Nodes().background).value_or(-1), 270, 0.05);
  // Conditions not met, and layers that are never recoloured.
  for (D plain : {D::kSandal, D::kBindi, D::kEyeColour, D::kWaistband, D::kDressGold,
                  D::kDressBackGold, D::kDressFrontGold, D::kEye, D::kEyeShadowShine,
                  D::kCheekGlowShine, D::kBottomGold, D::kTopGold}) {
    // A null program state means that no hue was applied at all, which is stricter than an angle
    // of 0. The sandal belongs here because its 50 percent has no chosen sandal to colour.
    EXPECT_EQ(Layer(plain)->GetProgramState(), nullptr)
        << catalogue::GetDollLayer(plain).first_image;
  }
  EXPECT_EQ(view_->Nodes().reference_background->GetProgramState(), nullptr);
}

TEST_F(DressupTest, EyesCloseForAFifthOfASecondEveryThreePointTwoSeconds) {
  ASSERT_NE(Open(), nullptr);
  // Closed needs all four layers to agree, so a blink that misses one of them, such as the eye
  // colour, does not count.
  auto closed = [&] {
    return !Layer(D::kEye)->IsVisible() && !Layer(D::kLashesOpen)->IsVisible() &&
           !Layer(D::kEyeColour)->IsVisible() && Layer(D::kLashesClosed)->IsVisible();
  };
  EXPECT_FALSE(closed());
  // Samples just inside the closed phase, and the next step of 0.2 reaches 3.25, just past its
  // end; together they bound the phase from both sides.
  driver_.Advance(3.05);
  EXPECT_TRUE(closed());
  driver_.Advance(0.2);
  EXPECT_FALSE(closed());
  // closed() is already false when a single layer differs, so the eye itself is checked to be
  // back.
  EXPECT_TRUE(Layer(D::kEye)->IsVisible());
}

}  // namespace
