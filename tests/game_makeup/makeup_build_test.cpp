// Building the make-up activity: the face from the look state, the start
// states of the layers, the recolouring conditions and the start page.
#include <gtest/gtest.h>

#include "engine/render/sprite_frame_cache.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "makeup_fixture.h"

namespace {

using catalogue::FaceLayer;
using makeup_testing::MakeUpTest;

// One expected row of the start table: the picture, opacity and visibility a face layer must have
// once the activity is built. Opacity and visibility are separate because a layer can be absent
// from view in two ways. With no item chosen the earrings are visible at opacity 0, while the
// bindi is at opacity 255 but not visible, so a row has to state both.
struct LayerStart {
  FaceLayer layer;
  const char* image;
  int opacity;
  bool visible;
};

// Exactly the layers in `recoloured` carry a hue program state.
void ExpectRecoloured(const MakeUpView* view, const std::vector<FaceLayer>& recoloured) {
  // Walks the whole layer table rather than the expected list, so a layer that is recoloured
  // without being listed fails just as a listed one without a hue does.
  for (const catalogue::FaceLayerInfo& info : catalogue::kFaceLayers) {
    const bool expected =
        std::find(recoloured.begin(), recoloured.end(), info.layer) != recoloured.end();
    // Only the presence of a program state is compared here; the angle it carries is checked
    // separately through HueDegrees.
    EXPECT_EQ(view->Nodes().Face(info.layer)->GetProgramState() != nullptr, expected)
        << "layer " << static_cast<int>(info.layer);
  }
}

// Checks only the layers that have a row, so a layer left out of the table is not checked at all.
// The checks are EXPECTs, so one run reports every wrong layer, and the trace names the layer
// because all rows fail on the same source lines.
void ExpectLayers(const MakeUpView* view, const std::vector<LayerStart>& rows) {
  for (const LayerStart& row : rows) {
    const zk::Sprite* s = view->Nodes().Face(row.layer);
    SCOPED_TRACE(testing::Message() << "layer " << static_cast<int>(row.layer));
    EXPECT_EQ(s->GetImageName(), row.image);
    EXPECT_EQ(s->GetOpacity(), row.opacity);
    EXPECT_EQ(s->IsVisible(), row.visible);
  }
}

TEST_F(MakeUpTest, EmptyLookShowsTheNaturalFaceOnPageOneWithTheHairstyleListAndBlinks) {
  ASSERT_NE(Build(), nullptr);
  ExpectLayers(view_, {{FaceLayer::kBackHair, "makeup_hair_2_back.png", 255, false},
                       {FaceLayer::kBaseDoll, "makeup_default_char.png", 255, true},
                       {FaceLayer::kEyeShadow, "makeup_eyeshadow_ (1).png", 0, true},
                       {FaceLayer::kEyeGlow, "makeup_eyeshadow_glow.png", 0, true},
                       {FaceLayer::kNaturalEyebrows, "makeup_eyebrow_ (1).png", 0, true},
                       {FaceLayer::kEyebrows, "makeup_eyebrow_ (1).png", 255, true},
                       {FaceLayer::kLens, "makeup_eyecolor_ (1).png", 255, true},
                       {FaceLayer::kOpenLashes, "makeup_ela_1_(1)_open.png", 255, true},
                       {FaceLayer::kClosedLashes, "makeup_ela_1_(1)_close.png", 255, false},
                       {FaceLayer::kLips, "makeup_lipstick_ (1).png", 255, true},
                       {FaceLayer::kBlush, "makeup_cheekglow_ (1).png", 0, true},
                       {FaceLayer::kCheekHighlight, "makeup_cheekglow_glow.png", 0, true},
                       {FaceLayer::kNecklace, "makeup_necklace_ (1).png", 0, true},
                       {FaceLayer::kBindi, "makeup_bindi_ (1).png", 255, false},
                       {FaceLayer::kNoseRing, "makeup_nose_ring_ (1).png", 255, false},
                       {FaceLayer::kFrontHair, "makeup_hair_1.png", 255, true},
                       {FaceLayer::kEarrings, "makeup_earrings_ (1).png", 0, true}});
  // Sheet frames really come from the decrypted sheets.
  EXPECT_NE(Face(FaceLayer::kBaseDoll)->GetTexture(), nullptr);
  // A lower bound rather than an exact count: it shows that the sheets were loaded without tying
  // the test to their contents.
  EXPECT_GT(zk::SpriteFrameCache::Get().GetSpriteFrameCount(), 100u);
  EXPECT_EQ(view_->GetPageIndex(), 1);
  EXPECT_EQ(ActiveCode(), 1);
  EXPECT_TRUE(view_->PageOnScreen(1));
  EXPECT_FALSE(view_->PageOnScreen(2));
  // The lists are told apart by horizontal scale, not visibility: list 0 has the view's own scale
  // and each other list is squeezed to 0. The ASSERT stops at the first wrong button, whose tag is
  // printed.
  for (size_t i = 0; i < N().lists.size(); ++i) {
    for (const zk::ui::Button* b : N().lists[i]) {
      ASSERT_EQ(b->GetScaleX(), i == 0 ? view_->GetSx() : 0.0f) << b->GetTag();
    }
  }
  EXPECT_EQ(N().lists[0].size(), 24u);
  EXPECT_EQ(N().lists[10].front()->GetTag(), 900);  // earrings start with "none"
  // 130 * 28.3 = 3679, the scroll height that goes with the 24 hairstyle buttons checked above.
  EXPECT_FLOAT_EQ(N().scroll->GetInnerContainerSize().height, 130 * 28.3f);
  EXPECT_TRUE(zk::Director::Get().GetEventDispatcher().IsEnabled());
  EXPECT_EQ(plugins_.Count("SetScreen:ZelkiDoll-2 : MakeUpView|ZelkiDoll-2 : MakeUpView"), 1u);
  EXPECT_EQ(host_.CallsOf("showMoreButton").size(), 1u);
  EXPECT_TRUE(MissingFileLines().empty()) << MissingFileLines().front();
  // Back hair and lashes are always recoloured, even at 0 %.
  ExpectRecoloured(view_, {FaceLayer::kBackHair, FaceLayer::kOpenLashes, FaceLayer::kClosedLashes});

  // The blink closes the eye for 0.2 s every 3.2 s.
  driver_.Advance(3.05);
  // The eye is shut from about 3.0 s to 3.2 s. The first advance lands 0.05 s after it shuts and
  // the next, at 3.25 s, 0.05 s after it opens, so both checks keep a small margin from the
  // switch.
  EXPECT_FALSE(Face(FaceLayer::kOpenEye)->IsVisible());
  EXPECT_TRUE(Face(FaceLayer::kClosedLashes)->IsVisible());
  driver_.Advance(0.2);
  EXPECT_TRUE(Face(FaceLayer::kOpenEye)->IsVisible());
  EXPECT_FALSE(Face(FaceLayer::kClosedLashes)->IsVisible());
}

// Items without percents: every chosen picture, and no more recolouring than
// the empty look.
TEST_F(MakeUpTest, EveryCategorySetShowsEachChosenPictureWithoutRecolouring) {
  // The look has to be set before Build, which takes the face from it. The numbers differ between
  // nearly all categories, so a layer that read another category's choice would show the wrong
  // picture.
  HairNo = 24;
  LensNo = 3;
  WhicheyeBrow = 4;
  WhichEyelash = 4;
  // The lash picture takes both numbers: set 4 and item 10 give makeup_ela_4_(10), in an open and
  // a closed version.
  EyelashNo = 10;
  EyeShadowNo = 7;
  GlowNo = 2;
  LipsNo = 13;
  EarringNo = 5;
  NeckLaceNo = 6;
  BindiNo = 8;
  NoseRingNo = 9;
  IsEyeGlow = true;
  IsCheekGlowApply = true;
  ASSERT_NE(Build(), nullptr);
  // With lashes chosen, the natural lashes stay visible but at opacity 0, and the chosen ones show
  // on the open-lash layer.
  ExpectLayers(view_, {{FaceLayer::kBackHair, "makeup_hair_24_back.png", 255, true},
                       {FaceLayer::kEyeShadow, "makeup_eyeshadow_ (7).png", 255, true},
                       {FaceLayer::kEyeGlow, "makeup_eyeshadow_glow.png", 255, true},
                       {FaceLayer::kEyebrows, "makeup_eyebrow_ (4).png", 255, true},
                       {FaceLayer::kLens, "makeup_eyecolor_ (3).png", 255, true},
                       {FaceLayer::kNaturalLashes, "makeup_ela_1_(1)_open.png", 0, true},
                       {FaceLayer::kOpenLashes, "makeup_ela_4_(10)_open.png", 255, true},
                       {FaceLayer::kClosedLashes, "makeup_ela_4_(10)_close.png", 255, false},
                       {FaceLayer::kLips, "makeup_lipstick_ (13).png", 255, true},
                       {FaceLayer::kBlush, "makeup_cheekglow_ (2).png", 255, true},
                       {FaceLayer::kCheekHighlight, "makeup_cheekglow_glow.png", 255, true},
                       {FaceLayer::kNecklace, "makeup_necklace_ (6).png", 255, true},
                       {FaceLayer::kBindi, "makeup_bindi_ (8).png", 255, true},
                       {FaceLayer::kNoseRing, "makeup_nose_ring_ (9).png", 255, true},
                       {FaceLayer::kFrontHair, "makeup_hair_24.png", 255, true},
                       {FaceLayer::kEarrings, "makeup_earrings_ (5).png", 255, true}});
  EXPECT_TRUE(MissingFileLines().empty()) << MissingFileLines().front();
  ExpectRecoloured(view_, {FaceLayer::kBackHair, FaceLayer::kOpenLashes, FaceLayer::kClosedLashes});
}

// Percents without items: only the layers that need no item are recoloured;
// the slider starts at the hair percent; glow, hair and jewellery edge cases.
TEST_F(MakeUpTest, PercentsWithoutItemsRecolourOnlyItemFreeLayersAndStartTheSlider) {
  // 37 for the hair against 40 for the rest, so the slider and hue checks below can only pass with
  // the hair's own percent.
  Hairpercent = 37;
  LensPercent = BindiPercent = NoseringPercent = 40;
  EyebrowPercent = LipsPercent = NecklacePercent = EyeshadowPercent = 40;
  EarringPercent = GlowPercent = 40;
  IsEyeGlow = true;  // on a bare lid
  HairNo = 3;        // a style without a back part
  ASSERT_NE(Build(), nullptr);
  // Lips, necklace, eye shadow, earrings and blush have a percent of 40 too, but no item, so they
  // must be missing from this list.
  ExpectRecoloured(view_, {FaceLayer::kBackHair, FaceLayer::kOpenLashes, FaceLayer::kClosedLashes,
                           FaceLayer::kLens, FaceLayer::kBindi, FaceLayer::kNoseRing,
                           FaceLayer::kEyebrows, FaceLayer::kFrontHair});
  // 100 % is a full turn of 360 degrees, so 37 % is 133.2. A layer without a hue yields -1 and
  // fails.
  EXPECT_NEAR(makeup_testing::HueDegrees(Face(FaceLayer::kFrontHair)).value_or(-1), 37 * 3.6f,
              0.05);
  ASSERT_NE(N().slider, nullptr);
  EXPECT_EQ(N().slider->GetPercent(), 37);

  // The glow follows its own flag: it is fully opaque although the shadow beneath it is
  // transparent.
  EXPECT_EQ(Opacity(FaceLayer::kEyeGlow), 255);
  EXPECT_EQ(Opacity(FaceLayer::kEyeShadow), 0);
  // The back hair is hidden for this style, yet it is still among the recoloured layers above.
  EXPECT_FALSE(Face(FaceLayer::kBackHair)->IsVisible());
  EXPECT_EQ(Image(FaceLayer::kFrontHair), "makeup_hair_3.png");
  // No earrings: transparent but shown; no bindi: hidden.
  EXPECT_EQ(Opacity(FaceLayer::kEarrings), 0);
  EXPECT_TRUE(Face(FaceLayer::kEarrings)->IsVisible());
  EXPECT_FALSE(Face(FaceLayer::kBindi)->IsVisible());
}

// The counterpart of the test before: lips, necklace, eye shadow, earrings and blush now have an
// item as well as a percent, and so join the three layers that are always recoloured.
TEST_F(MakeUpTest, ItemsWithPercentsRecolourTheirLayersAtStart) {
  LipsNo = NeckLaceNo = EyeShadowNo = EarringNo = GlowNo = 2;
  LipsPercent = NecklacePercent = EyeshadowPercent = 10;
  EarringPercent = GlowPercent = 10;
  ASSERT_NE(Build(), nullptr);
  ExpectRecoloured(view_, {FaceLayer::kBackHair, FaceLayer::kOpenLashes, FaceLayer::kClosedLashes,
                           FaceLayer::kLips, FaceLayer::kNecklace, FaceLayer::kEyeShadow,
                           FaceLayer::kEarrings, FaceLayer::kBlush});
  // The blush takes its hue from GlowPercent: 10 * 3.6 = 36 degrees.
  EXPECT_NEAR(makeup_testing::HueDegrees(Face(FaceLayer::kBlush)).value_or(-1), 36, 0.05);
}

}  // namespace

namespace {

// The four sheets hold the face's art; once the activity is replaced their
// frames, and so their textures, must go with it.
TEST_F(MakeUpTest, LeavingTheActivityDropsItsSheetFrames) {
  ASSERT_NE(Build(), nullptr);
  zk::SpriteFrameCache& frames = zk::SpriteFrameCache::Get();
  // Without this the later check for 0 frames would also pass if no sheet had ever been loaded.
  ASSERT_GT(frames.GetSpriteFrameCount(), 0u);
  // Has to be read while the activity is still running, as the baseline for the last check.
  const size_t bytes_with_sheets = zk::TextureCache::Get().GetResidentBytes();
  zk::Director::Get().ReplaceScene(zk::Scene::Create());
  // The replacement needs frames to run before the old activity and its sheet frames can be
  // expected gone.
  driver_.StepFrames(2);
  EXPECT_EQ(frames.GetSpriteFrameCount(), 0u);
  // The purge of the next screen change can now free the sheets' textures.
  zk::TextureCache::Get().RemoveUnusedTextures();
  // A quarter rather than zero leaves room for textures that are still in use, while the total
  // cannot drop this far if the large sheets stay resident.
  EXPECT_LT(zk::TextureCache::Get().GetResidentBytes(), bytes_with_sheets / 4);
}

}  // namespace
