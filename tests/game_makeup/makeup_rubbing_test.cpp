// The glow sponges and the cleaner: opacity steps per move event, the eye
// closing while the lid is covered, completion and removal with their
// look-state writes, and putting the tools back.
#include <gtest/gtest.h>

#include "engine/particles/particle_system.h"
#include "engine/ui/slider.h"
#include "tests/game_makeup/makeup_fixture.h"

namespace {

using catalogue::FaceLayer;
using makeup_testing::MakeUpTest;
using Tool = catalogue::MakeupToolKind;

// Helpers that rub, on the activity built in Base's window.
template <class Base>
class RubbingFixture : public Base {
 protected:
  // Picks the tool up and keeps the finger down.
  void PickUp(const zk::Node* tool) {
    this->driver_.TouchDown(this->Centre(tool));
    this->driver_.Step();
  }
  // Move events at `where` until `done` holds; how many it took (cap 400).
  int MovesUntil(zk::Vec2 where, const std::function<bool()>& done) {
    for (int moves = 1; moves <= 400; ++moves) {
      this->driver_.TouchMove(where);
      if (done()) return moves;
    }
    return -1;
  }
  // Where the finger goes so that the probe (110 left of it) covers the lid.
  zk::Vec2 OverLidForProbe() const {
    const zk::Vec2 lid = this->Centre(this->N().eyelid_region);
    return {lid.x + 110 * this->view_->GetSx(), lid.y};
  }
  // The sparkles on the activity, in the order they were added.
  std::vector<const zk::ParticleSystem*> SparkleSystems() const {
    std::vector<const zk::ParticleSystem*> out;
    for (const zk::Node* child : this->view_->GetChildren()) {
      auto* p = dynamic_cast<const zk::ParticleSystem*>(child);
      if (p && p->GetConfig().duration > 0) out.push_back(p);
    }
    return out;
  }
  size_t Sparkles() const { return SparkleSystems().size(); }
  bool EyeClosed() const {
    return !this->Face(FaceLayer::kOpenEye)->IsVisible() &&
           this->Face(FaceLayer::kClosedLashes)->IsVisible();
  }
};

using MakeUpRubbing = RubbingFixture<MakeUpTest>;
using MakeUpRubbingAtSize = RubbingFixture<makeup_testing::MakeUpAtSize>;

TEST_F(MakeUpRubbing, EyeGlowTakes82MovesClosingTheEyeCheekHighlight50LeavingItOpen) {
  ASSERT_NE(Build(), nullptr);
  GoToPage(4);
  PickUp(N().Tool(Tool::kEyeGlowSponge));
  EXPECT_TRUE(view_->IsEyeGlowRubbing());
  EXPECT_EQ(N().Tool(Tool::kEyeGlowSponge)->GetImageName(), "btn_makeup_cheekglow_glow_empty.png");
  driver_.TouchMove({100, 900});  // off the lid: the eye stays open
  EXPECT_FALSE(EyeClosed());
  const int moves = MovesUntil(OverLidForProbe(), [&] {
    if (!view_->IsEyeGlowDone()) {
      EXPECT_TRUE(EyeClosed());
    }
    return view_->IsEyeGlowDone();
  });
  EXPECT_EQ(moves, 82);
  EXPECT_TRUE(IsEyeGlow);
  EXPECT_EQ(Opacity(FaceLayer::kEyeGlow), 254);
  EXPECT_EQ(Sparkles(), 1u);
  EXPECT_EQ(Effects("particle.mp3"), 1u);
  EXPECT_FALSE(view_->IsEyeGlowRubbing());
  EXPECT_FLOAT_EQ(N().eye_glow_sponge->GetPosition().x, 5000000);
  EXPECT_EQ(N().Tool(Tool::kEyeGlowSponge)->GetImageName(), "btn_makeup_cheekglow_glow.png");
  driver_.TouchUp(OverLidForProbe());

  // A second rubbing raises the glow but celebrates nothing and keeps the sponge.
  PickUp(N().Tool(Tool::kEyeGlowSponge));
  for (int i = 0; i < 5; ++i) driver_.TouchMove(OverLidForProbe());
  EXPECT_EQ(Opacity(FaceLayer::kEyeGlow), 255);
  EXPECT_EQ(Sparkles(), 1u);
  EXPECT_TRUE(view_->IsEyeGlowRubbing());
  driver_.TouchUp(OverLidForProbe());
  EXPECT_FALSE(view_->IsEyeGlowRubbing());
  EXPECT_FLOAT_EQ(N().eye_glow_sponge->GetPosition().x, 5000000);

  SCOPED_TRACE("cheek highlight");
  driver_.Advance(3.3);  // the lid's closed eye has met the blink's show step
  GoToPage(5);
  PickUp(N().Tool(Tool::kCheekSponge));
  const int cheek_moves = MovesUntil(Centre(N().cheek_region), [&] {
    EXPECT_FALSE(EyeClosed());
    return view_->IsCheekGlowDone();
  });
  EXPECT_EQ(cheek_moves, 50);
  EXPECT_TRUE(IsCheekGlowApply);
  EXPECT_EQ(Opacity(FaceLayer::kCheekHighlight), 254);
  EXPECT_EQ(Sparkles(), 2u);
  EXPECT_FLOAT_EQ(N().cheek_sponge->GetPosition().x, 5000000);
}

// Cleaning one item from 255: the page, its region, the layer, its natural
// layer (if any) and the look-state write.
struct CleanCase {
  const char* name;
  int page;
  FaceLayer layer;
  bool has_natural;
  FaceLayer natural;
  bool closes_eye;
  void (*setup)();
  bool (*cleared)();
};

TEST_F(MakeUpRubbing, EachItemTakesFiftyOneMovesThenIsRemovedOnceAndTheCleanerGoesBack) {
  const CleanCase cases[] = {
      {"eyebrows", 2, FaceLayer::kEyebrows, true, FaceLayer::kNaturalEyebrows, true,
       [] {
         WhicheyeBrow = 3;
         EyebrowPercent = 50;
       },
       [] { return WhicheyeBrow == 0 && EyebrowPercent == 0; }},
      {"eyelashes", 3, FaceLayer::kOpenLashes, true, FaceLayer::kNaturalLashes, true,
       [] {
         WhichEyelash = 2;
         EyelashNo = 4;
         LashesPercent = 50;
       },
       [] { return EyelashNo == 0 && LashesPercent == 0 && WhichEyelash == 2; }},
      {"eye shadow", 4, FaceLayer::kEyeShadow, false, FaceLayer::kEyeShadow, true,
       [] {
         EyeShadowNo = 3;
         EyeshadowPercent = 50;
       },
       [] { return EyeShadowNo == 0 && EyeshadowPercent == 0 && !IsEyeGlow; }},
      {"blush", 5, FaceLayer::kBlush, false, FaceLayer::kBlush, false,
       [] {
         GlowNo = 3;
         GlowPercent = 50;
       },
       [] { return GlowNo == 0 && GlowPercent == 0 && !IsCheekGlowApply; }},
      {"lips", 6, FaceLayer::kLips, true, FaceLayer::kNaturalLips, false,
       [] {
         LipsNo = 4;
         LipsPercent = 50;
       },
       [] { return LipsNo == 0 && LipsPercent == 0; }}};
  // One face wears everything; the pages clean it item by item.
  for (const CleanCase& c : cases) c.setup();
  ASSERT_NE(Build(), nullptr);
  for (const CleanCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.cleared());
    GoToPage(c.page);
    N().slider->SetVisible(true);
    PickUp(N().cleaners[static_cast<size_t>(c.page - 2)]);
    ASSERT_TRUE(view_->IsCleanerRubbing());
    for (const zk::Sprite* cleaner : N().cleaners) {
      EXPECT_EQ(cleaner->GetImageName(), "btn_makeup_cleaner_empty.png");
    }
    const size_t sparkle_sounds = Effects("particle.mp3");
    const zk::Vec2 where = c.layer == FaceLayer::kLips    ? Centre(N().lip_region)
                           : c.layer == FaceLayer::kBlush ? Centre(N().cheek_region)
                                                          : Centre(N().eyelid_region);
    int move = 0, natural_full_at = -1;
    const int moves = MovesUntil(where, [&] {
      ++move;
      if (c.has_natural && natural_full_at < 0 && Opacity(c.natural) == 255) {
        natural_full_at = move;
      }
      if (c.closes_eye && view_->IsCleanerRubbing()) {
        EXPECT_TRUE(EyeClosed());
      }
      return !view_->IsCleanerRubbing();
    });
    EXPECT_EQ(moves, 51);
    EXPECT_TRUE(c.cleared());
    EXPECT_EQ(Opacity(c.layer), 0);
    EXPECT_FALSE(Face(c.layer)->IsVisible());
    EXPECT_FALSE(N().slider->IsVisible());
    EXPECT_FLOAT_EQ(N().remover_sponge->GetPosition().x, 50000);
    for (const zk::Sprite* cleaner : N().cleaners) {
      EXPECT_EQ(cleaner->GetImageName(), "btn_makeup_cleaner.png");
    }
    EXPECT_EQ(Effects("particle.mp3"), sparkle_sounds + 1);
    if (c.has_natural) {
      EXPECT_EQ(natural_full_at, 50);
      EXPECT_EQ(Opacity(c.natural), 255);
    }
    // More moves remove nothing more.
    driver_.TouchMove(where);
    EXPECT_EQ(Effects("particle.mp3"), sparkle_sounds + 1);
    driver_.TouchUp(where);
  }
}

TEST_F(MakeUpRubbing, CleanerIsRefusedOnPageOneGlowGoesFirstOnPageFourPageSevenRemovesNothing) {
  EyeShadowNo = 2;
  IsEyeGlow = true;
  LipsNo = 2;
  ASSERT_NE(Build(), nullptr);
  // The cleaners' place as it is on screen (their pages stand elsewhere now).
  const zk::Vec2 place = N().cleaners[0]->GetPosition();
  driver_.TouchDown(place);
  EXPECT_FALSE(view_->IsCleanerRubbing());
  EXPECT_EQ(N().cleaners[0]->GetImageName(), "btn_makeup_cleaner.png");
  driver_.TouchUp(place);
  GoToPage(4);
  PickUp(N().cleaners[2]);
  const zk::Vec2 lid = Centre(N().eyelid_region);
  EXPECT_EQ(MovesUntil(lid, [&] { return Opacity(FaceLayer::kEyeGlow) == 0; }), 26);
  EXPECT_EQ(EyeShadowNo, 2);
  EXPECT_TRUE(IsEyeGlow);
  EXPECT_GT(MovesUntil(lid, [&] { return !view_->IsCleanerRubbing(); }), 0);
  EXPECT_EQ(EyeShadowNo, 0);
  EXPECT_FALSE(IsEyeGlow);
  driver_.TouchUp(lid);

  SCOPED_TRACE("page seven");
  GoToPage(7);
  driver_.TouchDown(place);
  ASSERT_TRUE(view_->IsCleanerRubbing());
  for (int i = 0; i < 60; ++i) driver_.TouchMove(Centre(N().lip_region));
  EXPECT_EQ(Opacity(FaceLayer::kLips), 255);
  EXPECT_EQ(LipsNo, 2);
  EXPECT_EQ(N().remover_sponge->GetPosition().x, Centre(N().lip_region).x);
  driver_.TouchUp(Centre(N().lip_region));
  EXPECT_FALSE(view_->IsCleanerRubbing());
  EXPECT_FLOAT_EQ(N().remover_sponge->GetPosition().x, 5000000);
}

TEST_F(MakeUpRubbing, HalfCleanedItemKeepsItsLookValueThenAGlowAloneIsCleanedWithTheShadow) {
  WhicheyeBrow = 2;
  IsEyeGlow = true;
  EyeshadowPercent = 30;
  ASSERT_NE(Build(), nullptr);
  GoToPage(2);
  PickUp(N().cleaners[0]);
  for (int i = 0; i < 10; ++i) driver_.TouchMove(Centre(N().eyelid_region));
  EXPECT_EQ(Opacity(FaceLayer::kEyebrows), 205);
  EXPECT_TRUE(EyeClosed());
  driver_.TouchUp(Centre(N().eyelid_region));
  EXPECT_EQ(WhicheyeBrow, 2);
  EXPECT_FALSE(EyeClosed());  // open as the cleaner leaves the lid

  SCOPED_TRACE("a glow alone");
  GoToPage(4);
  PickUp(N().cleaners[2]);
  // 255 -> 5 in 50 steps, the 51st sets 0 and removes.
  EXPECT_EQ(MovesUntil(Centre(N().eyelid_region), [&] { return !view_->IsCleanerRubbing(); }), 51);
  EXPECT_EQ(Opacity(FaceLayer::kEyeGlow), 0);
  EXPECT_FALSE(IsEyeGlow);
  EXPECT_EQ(EyeshadowPercent, 0);
}

// The eye a tool closed opens as the finger lifts, and the blink goes on from
// open: 3 s open, 0.2 s closed.
TEST_F(MakeUpRubbing, EyesOpenTheMomentTheSpongeOrTheCleanerIsReleasedThenBlinkFromOpen) {
  ASSERT_NE(Build(), nullptr);
  struct Case {
    const char* name;
    int page;
    const zk::Node* tool;
    zk::Vec2 over_lid;
  };
  // Pages in order: the cleaner over the eyebrows first, then the glow sponge.
  const Case cases[] = {{"cleaner", 2, N().cleaners[0], Centre(N().eyelid_region)},
                        {"eye-glow sponge", 4, N().Tool(Tool::kEyeGlowSponge), OverLidForProbe()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GoToPage(c.page);
    // Released mid-blink-cycle: 1.7 s into the open phase.
    driver_.Advance(1.7);
    PickUp(c.tool);
    for (int i = 0; i < 5; ++i) driver_.TouchMove(c.over_lid);
    ASSERT_TRUE(EyeClosed());
    driver_.Advance(2.0);  // held on the lid for a while
    ASSERT_TRUE(EyeClosed());
    driver_.TouchUp(c.over_lid);
    EXPECT_FALSE(EyeClosed());
    for (FaceLayer layer : {FaceLayer::kOpenEye, FaceLayer::kLens, FaceLayer::kNaturalLashes}) {
      EXPECT_TRUE(Face(layer)->IsVisible()) << static_cast<int>(layer);
    }
    driver_.Advance(2.9);
    EXPECT_FALSE(EyeClosed());
    driver_.Advance(0.2);
    EXPECT_TRUE(EyeClosed()) << "the blink closes 3 s after the release";
    driver_.Advance(0.2);
    EXPECT_FALSE(EyeClosed());
  }
}

TEST_F(MakeUpRubbing, GlowOnAtBuildCompletesOnTheFirstCoveringMove) {
  IsEyeGlow = true;
  ASSERT_NE(Build(), nullptr);
  GoToPage(4);
  PickUp(N().Tool(Tool::kEyeGlowSponge));
  driver_.TouchMove(OverLidForProbe());
  EXPECT_TRUE(view_->IsEyeGlowDone());
  EXPECT_EQ(Sparkles(), 1u);
}

// --- in every window size

// One build per window size serves both scaled placements: the tools' and
// the blush wipe's sparkle.
TEST_P(MakeUpRubbingAtSize, ToolsAndTheWipedBlushSparkleStandAtTheirScaledPlaces) {
  GlowNo = 3;
  ASSERT_NE(Build(), nullptr);
  {
    SCOPED_TRACE("tools");
    // Three-decimal design places: the product with sx or sy is formed in
    // double precision and rounded to single.
    struct Place {
      const zk::Node* tool;
      double x, y;
    };
    const MakeUpNodes& n = N();
    const Place places[] = {
        {n.Tool(Tool::kHairstyle), 192.5, 190.032},
        {n.Tool(Tool::kEyeColour), 526.194, 170.032},
        {n.cleaners[0], 190.582, 180.032},
        {n.pencils[0], 325.852, 170.032},
        {n.pencils[1], 399.191, 170.032},
        {n.pencils[2], 473.087, 170.032},
        {n.pencils[3], 543.927, 170.032},
        {n.pencils[4], 621.99, 170.032},
        {n.cleaners[1], 190.582, 180.032},
        {n.mascaras[0], 323.799, 190.032},
        {n.mascaras[1], 401.681, 190.032},
        {n.mascaras[2], 479.564, 190.032},
        {n.mascaras[3], 557.448, 190.032},
        {n.cleaners[2], 190.582, 180.032},
        {n.Tool(Tool::kEyeShadow), 392.2, 180.032},
        {n.Tool(Tool::kEyeGlowSponge), 573.828, 180.032},
        {n.cleaners[3], 190.582, 180.032},
        {n.Tool(Tool::kBlush), 388.281, 180.032},
        {n.Tool(Tool::kCheekSponge), 573.464, 180.032},
        {n.cleaners[4], 190.582, 170.032},
        {n.Tool(Tool::kLipstick), 383.63, 170.032},
        {n.Tool(Tool::kLipGloss), 544.143, 190.032},
        {n.Tool(Tool::kEarrings), 245.294, 180.032},
        {n.Tool(Tool::kNecklace), 510.807, 180.032},
        {n.Tool(Tool::kBindi), 245.294, 180.032},
        {n.Tool(Tool::kNoseRing), 510.807, 180.032},
    };
    const double sx = view_->GetSx(), sy = view_->GetSy();
    for (size_t i = 0; i < std::size(places); ++i) {
      const Place& p = places[i];
      EXPECT_EQ(p.tool->GetPosition(),
                (zk::Vec2{static_cast<float>(p.x * sx), static_cast<float>(p.y * sy)}))
          << "tool " << i;
    }
  }
  SCOPED_TRACE("blush wipe");
  GoToPage(5);
  PickUp(N().cleaners[3]);
  const size_t before = Sparkles();
  ASSERT_GT(MovesUntil(Centre(N().cheek_region), [&] { return !view_->IsCleanerRubbing(); }), 0);
  ASSERT_EQ(GlowNo, 0);
  // The removal's sparkle, then the extra one: unscaled, at (411, 609) on screen.
  const std::vector<const zk::ParticleSystem*> sparkles = SparkleSystems();
  ASSERT_EQ(sparkles.size(), before + 2);
  const zk::ParticleSystem* extra = sparkles.back();
  EXPECT_NEAR(extra->GetPosition().x, 411 * view_->GetSx(), 1e-3);
  EXPECT_NEAR(extra->GetPosition().y, 609 * view_->GetSy(), 1e-3);
  EXPECT_EQ(extra->GetScaleX(), 1.0f);
  EXPECT_EQ(extra->GetScaleY(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Windows, MakeUpRubbingAtSize,
                         ::testing::ValuesIn(game_testing::kWindowSizes),
                         game_testing::WindowSizeName);

}  // namespace
