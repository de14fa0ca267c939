// The rubbing tools of the make-up activity: the glow sponges raise a layer's
// opacity on every move event while they cover their region, the cleaner
// lowers it until the item is removed. The eye closes while the lid is rubbed.
#include "Classes/AssetCatalogue.h"
#include "Classes/LookState.h"
#include "Classes/MakeUpView.h"
#include "Classes/ScreenKit.h"
#include "engine/core/director.h"
#include "engine/core/touch.h"
#include "engine/render/sprite.h"
#include "engine/ui/slider.h"

using catalogue::FaceLayer;
using catalogue::FormatPattern;
using catalogue::MakeupCategory;
using catalogue::MakeupToolKind;

namespace {

// Parked sponges are moved far outside the frame, not hidden, so they also fail the overlap tests
// with the face regions.
constexpr zk::Vec2 kGlowSpongeParking{5000000, 500000};
constexpr zk::Vec2 kRemoverParking{50000, 5000};
constexpr catalogue::Point kEyeGlowSparkle{418, 614};
constexpr catalogue::Point kCheekGlowSparkle{384, 512};
constexpr catalogue::Point kBlushRemovalSparkle{411, 609};
// Below this opacity the next cleaning step removes the item.
constexpr uint8_t kCleanFloor = 10;

bool Overlap(const zk::Node* a, const zk::Node* b) {
  return a->GetBoundingBox().Intersects(b->GetBoundingBox());
}

// The jump to 255 from above 240 keeps the sum within a byte for steps up to 15. With step 3 a
// layer climbs from 0 to 243 in 81 events and reaches 255 on the 82nd.
void Raise(zk::Sprite* layer, int step) {
  const int opacity = layer->GetOpacity();
  layer->SetOpacity(opacity > 240 ? 255 : static_cast<uint8_t>(opacity + step));
}

// Needs an opacity of at least 5, since 3 - 5 would wrap to 254. The callers guarantee this by
// handling everything below kCleanFloor themselves.
void Lower(zk::Sprite* layer) {
  layer->SetOpacity(static_cast<uint8_t>(layer->GetOpacity() - 5));
}

// Below the floor a layer goes straight to 0; true when it did.
bool LowerOrClear(zk::Sprite* layer) {
  // From 255 a layer takes 50 steps down to 5, and the next call clears it. A layer already at 0
  // also returns true, so callers that act on the result test for a nonzero opacity first.
  if (layer->GetOpacity() < kCleanFloor) {
    layer->SetOpacity(0);
    return true;
  }
  Lower(layer);
  return false;
}

}  // namespace

void MakeUpView::EyeCloseAnimation() {
  zk::ActionManager& actions = zk::Director::Get().GetActionManager();
  const FaceLayer blinking[] = {FaceLayer::kOpenEye, FaceLayer::kOpenLashes,
                                FaceLayer::kNaturalLashes, FaceLayer::kLens,
                                FaceLayer::kClosedLashes};
  // The blink is paused before visibility changes, otherwise its next step could show the open eye
  // again under the sponge.
  for (FaceLayer layer : blinking) actions.PauseTarget(nodes_.Face(layer));
  for (FaceLayer layer :
       {FaceLayer::kOpenEye, FaceLayer::kOpenLashes, FaceLayer::kNaturalLashes, FaceLayer::kLens}) {
    nodes_.Face(layer)->SetVisible(false);
  }
  nodes_.Face(FaceLayer::kClosedLashes)->SetVisible(true);
  eyesHeldClosed = true;
}

// Runs on every uncovered move and on every touch end, often with the eyes already open.
// eyesHeldClosed limits the blink's restart to once per closing, so ordinary touches do not keep
// resetting it.
void MakeUpView::EyeOpenAnimation() {
  zk::ActionManager& actions = zk::Director::Get().GetActionManager();
  for (FaceLayer layer : {FaceLayer::kOpenEye, FaceLayer::kOpenLashes, FaceLayer::kNaturalLashes,
                          FaceLayer::kLens, FaceLayer::kClosedLashes}) {
    actions.ResumeTarget(nodes_.Face(layer));
  }
  // Eyes a sponge closed open the moment it leaves them, and the blink starts
  // again from open: waiting for its next step left them shut for seconds.
  if (!eyesHeldClosed) return;
  eyesHeldClosed = false;
  StartBlink();
}

void MakeUpView::EyeClosingWhileCovering(bool covered) {
  if (covered) {
    EyeCloseAnimation();
  } else {
    EyeOpenAnimation();
  }
}

void MakeUpView::RestoreCleaners() {
  for (zk::Sprite* cleaner : nodes_.cleaners) cleaner->SetTexture(catalogue::kCleanerImage);
}

void MakeUpView::OnTouchMoved(zk::Touch* touch) {
  if (InputBlocked()) return;
  const zk::Vec2 p = screen_kit::TouchInNode(this, touch);
  if (eyeGlowRubbing && PanelVisible()) RubEyeGlow(p);
  if (cheekGlowRubbing && PanelVisible()) RubCheekGlow(p);
  if (cleanerRubbing && PanelVisible()) RubCleaner(p);
}

// The sponge and the probe trail the finger by different leads, and it is the probe that decides
// whether the eyelid is covered.
void MakeUpView::RubEyeGlow(zk::Vec2 p) {
  nodes_.eye_glow_sponge->SetPosition({p.x - catalogue::kEyeGlowSpongeLead * sx_, p.y});
  nodes_.probe->SetPosition({p.x - catalogue::kEyeGlowProbeLead * sx_, p.y});
  const bool covered = Overlap(nodes_.probe, nodes_.eyelid_region);
  EyeClosingWhileCovering(covered);
  if (!covered) return;
  zk::Sprite* glow = nodes_.Face(FaceLayer::kEyeGlow);
  // Read before the raise, so the first covered event (0 to 3) leaves the flag alone and the
  // second sets it. A rub broken off after that still counts as glow.
  if (glow->GetOpacity() != 0) IsEyeGlow = true;
  Raise(glow, 3);
  // Completion runs once: eyeGlowDone keeps a later rub, which lifts 254 back to 255, from
  // repeating the sound and sparkle. Clearing eyeGlowRubbing ends the rub while the finger is
  // still down, so further moves leave the parked sponge where it is.
  if (glow->GetOpacity() == 255 && !eyeGlowDone) {
    EyeOpenAnimation();
    IsEyeGlow = true;
    screen_kit::PlayEffect(catalogue::kSoundParticle);
    AddSparkle({kEyeGlowSparkle.x * sx_, kEyeGlowSparkle.y * sy_}, sx_, sy_);
    eyeGlowDone = true;
    glow->SetOpacity(254);
    eyeGlowRubbing = false;
    nodes_.eye_glow_sponge->SetPosition(kGlowSpongeParking);
    nodes_.Tool(MakeupToolKind::kEyeGlowSponge)->SetTexture(catalogue::kGlowToolImage);
  }
}

// Follows the same course as RubEyeGlow with step 5, so a highlight at 0 is full after 50 covered
// events. Probe and sponge sit right at the finger, and the eyes stay as they are.
void MakeUpView::RubCheekGlow(zk::Vec2 p) {
  nodes_.cheek_sponge->SetPosition(p);
  nodes_.probe->SetPosition(p);
  if (!Overlap(nodes_.probe, nodes_.cheek_region)) return;
  zk::Sprite* highlight = nodes_.Face(FaceLayer::kCheekHighlight);
  if (highlight->GetOpacity() != 0) IsCheekGlowApply = true;
  Raise(highlight, 5);
  if (highlight->GetOpacity() == 255 && !cheekGlowDone) {
    IsCheekGlowApply = true;
    screen_kit::PlayEffect(catalogue::kSoundParticle);
    AddSparkle({kCheekGlowSparkle.x * sx_, kCheekGlowSparkle.y * sy_}, sx_, sy_);
    cheekGlowDone = true;
    highlight->SetOpacity(254);
    cheekGlowRubbing = false;
    nodes_.cheek_sponge->SetPosition(kGlowSpongeParking);
    nodes_.Tool(MakeupToolKind::kCheekSponge)->SetTexture(catalogue::kGlowToolImage);
  }
}

void MakeUpView::RubCleaner(zk::Vec2 p) {
  nodes_.remover_sponge->SetPosition(p);
  // The category the cleaner wipes on the open page; elsewhere it only
  // follows the finger.
  for (const catalogue::MakeupCategoryInfo& info : catalogue::kMakeupCategories) {
    // The first match ends the search, so at most one category is wiped per move event.
    if (info.cleaner_wipes && info.page == page_index_) return Wipe(info);
  }
}

void MakeUpView::Wipe(const catalogue::MakeupCategoryInfo& info) {
  // The lashes, the eye shadow and the blush take more than their own layer
  // with them; any other category is wiped as painted on.
  switch (info.code) {
    case MakeupCategory::kEyelashes:
      return CleanEyelashes();
    case MakeupCategory::kEyeShadow:
      return CleanEyeShadow();
    case MakeupCategory::kBlush:
      return CleanBlush();
    default:
      return CleanPainted(info);
  }
}

// Ends the rub as lifting the finger would: later moves wipe nothing until a cleaner is taken up
// again. All cleaners get their picture back, whichever page's cleaner was in use.
void MakeUpView::FinishRemoval() {
  cleanerRubbing = false;
  nodes_.remover_sponge->SetPosition(kRemoverParking);
  RestoreCleaners();
}

// Each covered event fades the worn layer by 5. Once it is below kCleanFloor, the item number and
// hue return to 0, the slider hides and the rub ends. The page test keeps a page that is not fully
// in place from being wiped.
void MakeUpView::CleanPainted(const catalogue::MakeupCategoryInfo& info) {
  if (!PageOnScreen(info.page)) return;
  // The eyes close while the eyelid is rubbed.
  const bool on_eyelid = *info.cleaner_wipes == catalogue::HitRegion::kEyelid;
  const bool covered = Overlap(nodes_.remover_sponge, nodes_.Region(*info.cleaner_wipes));
  if (on_eyelid) EyeClosingWhileCovering(covered);
  zk::Sprite* worn = nodes_.Face(info.face);
  // Opacity 0 means nothing is worn, so rubbing bare skin neither repeats the removal nor raises
  // the natural layer.
  if (!covered || worn->GetOpacity() == 0) return;
  if (worn->GetOpacity() < kCleanFloor) {
    if (on_eyelid) EyeOpenAnimation();
    *LookPercent(info.percent) = 0;
    if (nodes_.slider) nodes_.slider->SetVisible(false);
    worn->SetVisible(false);
    *LookItem(info.item) = 0;
    ApplyParticle();
    worn->SetOpacity(0);
    StopPencilsAndMascaras();
    FinishRemoval();
  } else {
    Lower(worn);
  }
  // The natural layer fades in while the painted one fades out. Starting from 0 it is full after
  // 50 events, just before a worn layer that began at 255 is removed on the 51st.
  if (info.natural) Raise(nodes_.Face(*info.natural), 5);
}

void MakeUpView::CleanEyelashes() {
  if (!PageOnScreen(3)) return;
  const bool covered = Overlap(nodes_.remover_sponge, nodes_.eyelid_region);
  EyeClosingWhileCovering(covered);
  zk::Sprite* lashes = nodes_.Face(FaceLayer::kOpenLashes);
  if (!covered || lashes->GetOpacity() == 0) return;
  if (lashes->GetOpacity() < kCleanFloor) {
    EyelashNo = 0;
    // All three lash layers go back to the first picture of set 1. The open layer ends at opacity
    // 0, so with open eyes it is the natural layer, raised below, that shows this picture.
    const std::string open =
        FormatPattern(catalogue::GetFaceLayer(FaceLayer::kOpenLashes).pattern, {1, 1});
    SetFaceImage(FaceLayer::kOpenLashes, open);
    SetFaceImage(FaceLayer::kNaturalLashes, open);
    SetFaceImage(FaceLayer::kClosedLashes,
                 FormatPattern(catalogue::GetFaceLayer(FaceLayer::kClosedLashes).pattern, {1, 1}));
    LashesPercent = 0;
    if (nodes_.slider) nodes_.slider->SetVisible(false);
    // The eyes open first, so that the removed lashes stay hidden until the
    // blink's next show step.
    EyeOpenAnimation();
    lashes->SetVisible(false);
    ApplyParticle();
    lashes->SetOpacity(0);
    StopPencilsAndMascaras();
    FinishRemoval();
  } else {
    Lower(lashes);
  }
  Raise(nodes_.Face(FaceLayer::kNaturalLashes), 5);
}

void MakeUpView::RemoveEyeShadow() {
  EyeOpenAnimation();
  zk::Sprite* shadow = nodes_.Face(FaceLayer::kEyeShadow);
  shadow->SetVisible(false);
  if (nodes_.slider) nodes_.slider->SetVisible(false);
  EyeshadowPercent = 0;
  IsEyeGlow = false;
  EyeShadowNo = 0;
  ApplyParticle();
  // Opacity 0 marks the shadow as gone for CleanEyeShadow, which tests opacity and not visibility.
  shadow->SetOpacity(0);
  FinishRemoval();
}

void MakeUpView::CleanEyeShadow() {
  if (!PageOnScreen(4)) return;
  EyeClosingWhileCovering(Overlap(nodes_.remover_sponge, nodes_.eyelid_region));
  zk::Sprite* shadow = nodes_.Face(FaceLayer::kEyeShadow);
  zk::Sprite* glow = nodes_.Face(FaceLayer::kEyeGlow);
  // While both layers are painted, the glow is lowered here and again in the second test, so it
  // fades twice as fast: glow 100 and shadow 100 become 90 and 95 after one event. A glow worn
  // without shadow skips this block and loses 5 per event.
  if (Overlap(nodes_.remover_sponge, nodes_.eyelid_region) && shadow->GetOpacity() != 0) {
    LowerOrClear(glow);
    if (shadow->GetOpacity() < kCleanFloor) {
      RemoveEyeShadow();
    } else {
      Lower(shadow);
    }
  }
  // Tested again: after a removal the parked sponge covers nothing.
  if (Overlap(nodes_.remover_sponge, nodes_.eyelid_region) && glow->GetOpacity() != 0) {
    if (LowerOrClear(glow)) RemoveEyeShadow();
  }
}

// Despite their names, GlowPercent and GlowNo hold the blush's hue and item here, while
// IsCheekGlowApply stands for the highlight. Blush and highlight flag are cleared together,
// whichever layer ran out first.
void MakeUpView::RemoveBlush(bool extra_sparkle) {
  GlowPercent = 0;
  zk::Sprite* blush = nodes_.Face(FaceLayer::kBlush);
  blush->SetVisible(false);
  if (nodes_.slider) nodes_.slider->SetVisible(false);
  IsCheekGlowApply = false;
  GlowNo = 0;
  ApplyParticle();
  // A screen position like the other sparkles', though the system itself is unscaled.
  if (extra_sparkle) {
    AddSparkle({kBlushRemovalSparkle.x * sx_, kBlushRemovalSparkle.y * sy_}, 1, 1);
  }
  blush->SetOpacity(0);
  // Lets the next highlight rub complete again with its sound and sparkle.
  cheekGlowDone = false;
  FinishRemoval();
}

// The same two passes as in CleanEyeShadow, on the cheek: the highlight loses 10 per event while
// blush is worn and 5 without it. The second test looks at the sponge again because RemoveBlush
// may just have parked it.
void MakeUpView::CleanBlush() {
  if (!PageOnScreen(5)) return;
  zk::Sprite* blush = nodes_.Face(FaceLayer::kBlush);
  zk::Sprite* highlight = nodes_.Face(FaceLayer::kCheekHighlight);
  if (Overlap(nodes_.remover_sponge, nodes_.cheek_region) && blush->GetOpacity() != 0) {
    LowerOrClear(highlight);
    if (blush->GetOpacity() < kCleanFloor) {
      RemoveBlush(true);
    } else {
      Lower(blush);
    }
  }
  if (Overlap(nodes_.remover_sponge, nodes_.cheek_region) && highlight->GetOpacity() != 0) {
    if (LowerOrClear(highlight)) RemoveBlush(false);
  }
}

// Lifting the finger puts away whichever tool is held but leaves the layers' opacity as it is, so
// the next rub goes on from there. A rub that already finished has cleared its flag and is skipped
// here.
void MakeUpView::OnTouchEnded(zk::Touch* /*touch*/) {
  if (InputBlocked()) return;
  EyeOpenAnimation();
  if (eyeGlowRubbing) {
    eyeGlowRubbing = false;
    nodes_.eye_glow_sponge->SetPosition(kGlowSpongeParking);
    nodes_.Tool(MakeupToolKind::kEyeGlowSponge)->SetTexture(catalogue::kGlowToolImage);
  }
  if (cheekGlowRubbing) {
    cheekGlowRubbing = false;
    nodes_.cheek_sponge->SetPosition(kGlowSpongeParking);
    nodes_.Tool(MakeupToolKind::kCheekSponge)->SetTexture(catalogue::kGlowToolImage);
  }
  if (cleanerRubbing) {
    cleanerRubbing = false;
    nodes_.remover_sponge->SetPosition(kGlowSpongeParking);
    RestoreCleaners();
  }
}
