// A look made in the make-up activity, finished on page 8, reaches the
// dress-up activity through the loading screen: the two screens' dumps show
// the same pieces with the same hue matrices.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Classes/DressupView.h"
#include "Classes/LoadingScreen.h"
#include "desktop/scene_dump.h"
#include "engine/ui/slider.h"
#include "tests/game_makeup/makeup_fixture.h"

namespace {

using makeup_testing::MakeUpTest;
using Tool = catalogue::MakeupToolKind;
using nlohmann::json;

// The first drawn node of the dumped tree that shows `image`.
const json* FindDrawn(const json& node, const std::string& image) {
  // The defaults given to value() make a node without either key a mismatch rather than an
  // exception. A hidden node showing the same image does not end the search; its children and
  // later siblings are still tried. The result points into the dump, which must outlive it.
  if (node.value("image", "") == image && node.value("drawn", false)) return &node;
  if (node.contains("children")) {
    for (const json& child : node["children"]) {
      if (const json* found = FindDrawn(child, image)) return found;
    }
  }
  return nullptr;
}

// A null node, a node without uniforms and one without u_hue all give nullopt, so two pieces
// without a hue compare equal, while a piece with a hue never equals one without.
std::optional<json> HueOf(const json* node) {
  if (!node || !node->contains("uniforms") || !(*node)["uniforms"].contains("u_hue")) {
    return std::nullopt;
  }
  return (*node)["uniforms"]["u_hue"];
}

class MakeUpToDressup : public MakeUpTest {
 protected:
  // The percent is set first, so the handler finds the new value on the slider it is handed.
  // Calling the handler directly also works while the slider is hidden.
  void Slide(int percent) {
    zk::ui::Slider* slider = N().slider;
    slider->SetPercent(percent);
    view_->GetMenuBar()->sliderEvent(slider, zk::ui::Slider::EventType::kPercentChanged);
  }
  // A picture chosen and landed on the face.
  void Choose(int tag) {
    // The wait runs just past the item delay, so the picture is on the face and the next click is
    // not turned away as too early.
    Click(tag);
    driver_.Advance(MakeUpView::kItemDelay + 0.1);
  }
};

TEST_F(MakeUpToDressup, FinishedLookShowsTheSamePiecesAndHuesInTheDressupActivity) {
  // The application registers the routes of the loading screen at launch.
  Launch();
  zk::Director::Get().ReplaceScene(MakeUpView::createScene());
  ASSERT_TRUE(Reach<MakeUpView>(1.0));
  view_ = game_e2e::RunningScreen<MakeUpView>();
  ASSERT_NE(view_, nullptr);
  Touch(N().Tool(Tool::kHairstyle));
  Choose(105);  // a style with a back part
  // One slider serves every tool, so each Slide must follow the touch of the tool it is meant for.
  // The percents all differ, so a value kept under the wrong tool fails one of the checks below.
  Slide(40);
  Touch(N().Tool(Tool::kEyeColour));
  Choose(203);
  Slide(70);
  GoToPage(2);
  // A pencil applies its eyebrow by itself, with no picture to pick from a list, so the wait of
  // Choose is written out here. Index 2 is eyebrow 3.
  Touch(N().pencils[2]);
  driver_.Advance(MakeUpView::kItemDelay + 0.1);
  Slide(25);
  GoToPage(3);
  Touch(N().mascaras[1]);  // set 2
  Choose(1302);
  Slide(60);
  GoToPage(4);
  Touch(N().Tool(Tool::kEyeShadow));
  Choose(504);
  Slide(30);
  GoToPage(5);
  Touch(N().Tool(Tool::kBlush));
  Choose(606);
  GoToPage(6);
  Touch(N().Tool(Tool::kLipGloss));
  // Lip gloss shares its numbering with lipstick and starts at eleven: tag 802 is gloss picture 2
  // and gives LipsNo 12.
  Choose(802);
  Slide(80);
  GoToPage(7);
  Touch(N().Tool(Tool::kEarrings));
  Choose(907);
  Slide(50);
  Touch(N().Tool(Tool::kNecklace));
  Choose(1004);
  GoToPage(8);
  Touch(N().Tool(Tool::kBindi));
  Choose(1103);
  Touch(N().Tool(Tool::kNoseRing));
  Choose(1205);

  // The picture names in the table below are built on these numbers, so a wrong one ends the test
  // here instead of failing later as a missing picture.
  ASSERT_EQ(HairNo, 5);
  ASSERT_EQ(LipsNo, 12);
  ASSERT_EQ(WhichEyelash, 2);
  ASSERT_EQ(EyelashNo, 2);
  EXPECT_EQ(Hairpercent, 40);
  EXPECT_EQ(LensPercent, 70);
  EXPECT_EQ(EyebrowPercent, 25);
  EXPECT_EQ(LashesPercent, 60);
  EXPECT_EQ(EyeshadowPercent, 30);
  EXPECT_EQ(LipsPercent, 80);
  EXPECT_EQ(EarringPercent, 50);
  // The dump has to be taken before the finish button is tapped, because that replaces the make-up
  // scene.
  const json makeup = zk::desktop::DumpRunningScene();

  driver_.Tap(Centre(N().finish_button));
  EXPECT_EQ(WHichLevel, 1);
  driver_.Step();
  ASSERT_NE(game_e2e::RunningScreen<LoadingScreen>(), nullptr);
  driver_.Advance(5.3);
  EXPECT_NE(game_e2e::RunningScreen<LoadingScreen>(), nullptr) << "left the loading screen early";
  ASSERT_TRUE(Reach<DressupView>(1.0));
  const json dressup = zk::desktop::DumpRunningScene();

  // Make-up picture, dress-up picture, whether it carries a hue (a percent above 0).
  struct Piece {
    const char* makeup;
    const char* dressup;
    bool recoloured;
  };
  // One Slide on the hairstyle recolours both the front and the back part. Blush, necklace, bindi
  // and nose ring had no Slide after their pick, so they are expected without a hue.
  const Piece pieces[] = {
      {"makeup_hair_5.png", "dressup_hair_5.png", true},
      {"makeup_hair_5_back.png", "dressup_hair_5_back.png", true},
      {"makeup_eyecolor_ (3).png", "dressup_eyecolor_3.png", true},
      {"makeup_eyebrow_ (3).png", "dressup_eyebrow_3.png", true},
      {"makeup_ela_2_(2)_open.png", "dressup_ela_2_2_open.png", true},
      {"makeup_eyeshadow_ (4).png", "dressup_eyeshadow_4.png", true},
      {"makeup_cheekglow_ (6).png", "dressup_cheekglow_6.png", false},
      {"makeup_lipstick_ (12).png", "dressup_lipstick_12.png", true},
      {"makeup_earrings_ (7).png", "dressup_earrings_7.png", true},
      {"makeup_necklace_ (4).png", "dressup_necklace_4.png", false},
      {"makeup_bindi_ (3).png", "dressup_bindi_3.png", false},
      {"makeup_nose_ring_ (5).png", "dressup_nose_ring_5.png", false},
  };
  for (const Piece& piece : pieces) {
    SCOPED_TRACE(piece.dressup);
    const json* before = FindDrawn(makeup, piece.makeup);
    const json* after = FindDrawn(dressup, piece.dressup);
    ASSERT_NE(before, nullptr) << "not on the make-up face";
    ASSERT_NE(after, nullptr) << "not on the dress-up doll";
    // This check comes first because two missing hues would satisfy the comparison after it.
    EXPECT_EQ(HueOf(before).has_value(), piece.recoloured);
    EXPECT_EQ(HueOf(before), HueOf(after));
  }
}

}  // namespace
