// The make-up activity's pages, tools, picture lists and the delayed
// application of a chosen item to its face layer.
#include "Classes/AssetCatalogue.h"
#include "Classes/LoadingScreen.h"
#include "Classes/LoadingScreenToLevel.h"
#include "Classes/LookState.h"
#include "Classes/MakeUpView.h"
#include "Classes/ScreenKit.h"
#include "engine/actions/actions.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/touch.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"

using catalogue::FaceLayer;
using catalogue::FormatPattern;
using catalogue::MakeupCategory;
using catalogue::MakeupList;
using screen_kit::Hits;
using screen_kit::PlayEffect;

namespace {

// Both halves of a page turn use this time, so the leaving and the coming page finish sliding
// together.
constexpr float kPageSlideTime = 0.5f;

// A pulse forever: scale to `factor` x base and back in 0.5 s each.
zk::Action* Pulse(float base, float factor) {
  return zk::RepeatForever::Create(screen_kit::PressAnimation(base, factor, 0.5f));
}

}  // namespace

// Blocks on a popup or while the loading screen hangs on this layer as a child with its tag.
// OnTouchBegan makes the same two tests and also refuses touches during a preview.
bool MakeUpView::InputBlocked() const {
  return IsPopupOpen || GetChildByTag(LoadingScreenToLevel::kTag) != nullptr;
}

void MakeUpView::TurnPage(bool forward) {
  zk::Sprite* pressed = forward ? nodes_.next_button : nodes_.back_button;
  const int to = page_index_ + (forward ? 1 : -1);
  if (to < 1 || to > catalogue::kMakeupPageCount) return;
  StopPencilsAndMascaras();
  if (forward) nodes_.hand->SetVisible(false);
  nodes_.panel_layer->SetVisible(false);
  if (nodes_.slider) nodes_.slider->SetVisible(false);
  PlayEffect(catalogue::kSoundClick);
  // A still move keeps an action running on the button: both page buttons
  // stay blocked for that long.
  pressed->RunAction(zk::MoveBy::Create(kPageBlock, {0, 0}));
  // Runs beside the still move above. OnTouchBegan wants both arrows without running actions, so
  // the next turn waits for the longer of the two.
  pressed->RunAction(screen_kit::PressAnimation(sy_, 0.9f, 0.5f));
  zk::Node* leaving = nodes_.pages[static_cast<size_t>(page_index_ - 1)];
  zk::Node* coming = nodes_.pages[static_cast<size_t>(to - 1)];
  // Forward sends the old page off to the left, back sends it to the right. The coming page starts
  // from wherever it was last parked and needs no placing first.
  leaving->RunAction(zk::MoveTo::Create(kPageSlideTime, {(forward ? -5000.0f : 5000.0f) * sx_, 0}));
  coming->RunAction(zk::EaseBackInOut::Create(zk::MoveTo::Create(kPageSlideTime, {0, 0})));
  page_index_ = to;
}

// Offers one touch to the arrows and then to each tool group in a fixed order. The list tools are
// asked in two passes, around the pencils and mascaras. A false from TouchCleaner ends the touch
// before TouchFinish sees it.
bool MakeUpView::OnTouchBegan(zk::Touch* touch) {
  if (IsPopupOpen || isPreviewOn || GetChildByTag(LoadingScreenToLevel::kTag)) return false;
  const zk::Vec2 p = screen_kit::TouchInNode(this, touch);
  auto page_button_free = [this](zk::Sprite* button) {
    return button->GetOpacity() >= kPageUsableOpacity &&
           nodes_.next_button->GetNumberOfRunningActions() == 0 &&
           nodes_.back_button->GetNumberOfRunningActions() == 0;
  };
  if (Hits(nodes_.next_button, p) && page_button_free(nodes_.next_button)) TurnPage(true);
  // If the line above started a turn, next_button now has running actions, so page_button_free
  // refuses the back arrow and one touch cannot turn two pages.
  if (Hits(nodes_.back_button, p) && page_button_free(nodes_.back_button)) TurnPage(false);

  TouchListTools(p, false);
  TouchPencils(p);
  TouchMascaras(p);
  TouchListTools(p, true);
  TouchSpongeTools(p);
  if (!TouchCleaner(p)) return false;
  TouchFinish(p);
  return true;
}

// Opens the picture list of a touched tool. Nothing is applied to the face yet: that waits for a
// tap on a picture, which arrives in onOptionButtonCallback.
void MakeUpView::TouchListTools(zk::Vec2 p, bool after_pencils) {
  for (const catalogue::MakeupListTool& tool : catalogue::kMakeupListTools) {
    // Equal flags mean the row belongs to the other pass. With after_pencils false, a row whose
    // before_pencils is true is handled and one whose flag is false is skipped.
    if (tool.before_pencils == after_pencils) continue;
    const MakeupCategory category = catalogue::GetPictureList(tool.list).category;
    const catalogue::MakeupCategoryInfo& info = *catalogue::FindMakeupCategory(category);
    if (!Hits(nodes_.Tool(tool.kind), p) || !PageOnScreen(info.page) || !PanelVisible() || busy_) {
      continue;
    }
    const float percent = *LookPercent(info.percent);
    if (tool.shows_slider) {
      ShowSlider(percent);
    } else {
      SetSliderPercent(percent);
    }
    nodes_.panel_layer->SetVisible(true);
    PlayEffect(catalogue::kSoundClick);
    // Must change together with the list on show. ChooseItem stores the item under the category of
    // the button's tag, but the flight and ApplyItem go by activeCategory.
    activeCategory = category;
    ShowList(tool.list);
  }
}

// A pencil has no picture list: touching it picks the eyebrow directly and schedules ApplyItem
// itself. The first pencil hit ends the scan, even when the page, panel or busy_ test turns it
// down.
void MakeUpView::TouchPencils(zk::Vec2 p) {
  for (size_t i = 0; i < nodes_.pencils.size(); ++i) {
    zk::Sprite* pencil = nodes_.pencils[i];
    if (!Hits(pencil, p)) continue;
    if (!PageOnScreen(2) || !PanelVisible() || busy_) return;
    // Stops the pulse of whichever pencil was chosen before, so only the new one pulses.
    for (zk::Sprite* other : nodes_.pencils) other->StopAllActions();
    pencil->RunAction(Pulse(sx_, 0.95f));
    ShowSlider(EyebrowPercent);
    activeCategory = MakeupCategory::kEyebrows;
    PlayEffect(catalogue::kSoundClick);
    HideAllscrolls();
    // Eyebrow numbers start at 1, so pencils[0] selects 1 and pencils[2] selects 3.
    WhicheyeBrow = static_cast<int32_t>(i) + 1;
    if (zk::ParticleSystem* trail = screen_kit::AddParticles(this, catalogue::kParticleTrail,
                                                             pencil->GetPosition(), sx_, sy_)) {
      const catalogue::MakeupCategoryInfo& eyebrows =
          *catalogue::FindMakeupCategory(activeCategory);
      // The trail takes kItemDelay to reach the brow, the same delay as ApplyItem below, so it
      // arrives as the new eyebrow appears.
      trail->RunAction(zk::Sequence::Create(
          zk::MoveTo::Create(kItemDelay, DollPoint(*eyebrows.travel)), zk::Hide::Create()));
    }
    ScheduleOnce([this](float dt) { ApplyItem(dt); }, kItemDelay, "ApplyItem");
    return;
  }
}

void MakeUpView::TouchMascaras(zk::Vec2 p) {
  for (size_t i = 0; i < nodes_.mascaras.size(); ++i) {
    zk::Sprite* mascara = nodes_.mascaras[i];
    // Comes before the hit test, so a touch anywhere that gets this far ends a mascara's pulse,
    // not just a touch on another mascara.
    mascara->StopAllActions();
    if (!Hits(mascara, p) || !PageOnScreen(3) || !PanelVisible() || busy_) continue;
    const catalogue::MascaraTool& tool = catalogue::kMascaras[i];
    mascara->RunAction(Pulse(sx_, 0.95f));
    WhichEyelash = tool.eyelash_set;
    ShowSlider(LashesPercent);
    nodes_.panel_layer->SetVisible(true);
    activeCategory = MakeupCategory::kEyelashes;
    PlayEffect(catalogue::kSoundClick);
    // Turns the set number into its list: set 1 gives kEyelashSet1 itself and set 3 gives the
    // value two after it. The eyelash lists must therefore stay consecutive and in set order in
    // MakeupList.
    ShowList(
        static_cast<MakeupList>(static_cast<int>(MakeupList::kEyelashSet1) + tool.eyelash_set - 1));
  }
}

// The sponges open no list and schedule no ApplyItem. A touch only raises the rubbing flag and
// swaps in the held picture.
void MakeUpView::TouchSpongeTools(zk::Vec2 p) {
  zk::Sprite* eye_glow = nodes_.Tool(catalogue::MakeupToolKind::kEyeGlowSponge);
  zk::Sprite* cheek = nodes_.Tool(catalogue::MakeupToolKind::kCheekSponge);
  if (Hits(eye_glow, p) && PageOnScreen(4) && PanelVisible() && !busy_) {
    PlayEffect(catalogue::kSoundClick);
    eyeGlowRubbing = true;
    eye_glow->SetTexture(catalogue::kGlowToolHeldImage);
  }
  if (Hits(cheek, p) && PageOnScreen(5) && PanelVisible() && !busy_) {
    PlayEffect(catalogue::kSoundClick);
    cheekGlowRubbing = true;
    cheek->SetTexture(catalogue::kGlowToolHeldImage);
  }
}

// The result says whether the touch may go on, not whether a cleaner was hit: a miss returns true,
// and so does an accepted hit.
bool MakeUpView::TouchCleaner(zk::Vec2 p) {
  bool hit = false;
  for (zk::Sprite* cleaner : nodes_.cleaners) hit = hit || Hits(cleaner, p);
  if (!hit) return true;
  // Pages 1 and 8 show no cleaner; their touch there is refused.
  if (PageOnScreen(1) || PageOnScreen(8)) return false;
  PlayEffect(catalogue::kSoundClick);
  cleanerRubbing = true;
  for (zk::Sprite* cleaner : nodes_.cleaners) cleaner->SetTexture(catalogue::kCleanerHeldImage);
  return true;
}

void MakeUpView::TouchFinish(zk::Vec2 p) {
  if (!Hits(nodes_.finish_button, p) || !PageOnScreen(8) || !PanelVisible()) return;
  PlayEffect(catalogue::kSoundClick);
  nodes_.finish_button->RunAction(zk::Sequence::Create(
      zk::ScaleTo::Create(0.5f, 0.9f * sx_, 0.9f * sy_), zk::ScaleTo::Create(0.5f, sx_, sy_)));
  // Drops textures that nothing uses before the next scene is created, so the two sets weigh less
  // on memory together.
  zk::TextureCache::Get().RemoveUnusedTextures();
  WHichLevel = 1;
  // Without a scene the player stays on this screen. WHichLevel is set first, so it already holds
  // 1 while the loading scene is being created.
  if (zk::Scene* scene = LoadingScreen::createScene()) zk::Director::Get().ReplaceScene(scene);
}

// Answers a tap on a list picture. While busy_ is set a tap still makes its sound but chooses
// nothing.
void MakeUpView::onOptionButtonCallback(zk::Ref* sender) {
  if (InputBlocked()) return;
  auto* button = dynamic_cast<zk::Node*>(sender);
  if (!button) return;
  nodes_.hand->SetVisible(false);
  zk::audio::AudioEngine::Get().StopAllEffects();
  PlayEffect(catalogue::kSoundObjectTap);
  if (!busy_) ChooseItem(button->GetTag());
  busy_ = true;
  // Needed besides ApplyItem because ChooseItem can return without scheduling it, for instance
  // when item 0 takes a piece off. busy_ would then stay set and keep the tools and pictures
  // locked.
  ScheduleOnce([this](float dt) { ApplyEnable(dt); }, kItemDelay, "ApplyEnable");
}

// Decodes the tag that BuildPictureLists gave the button, stores the item in the look state and
// starts the flight. The face itself changes kItemDelay later, in ApplyItem.
void MakeUpView::ChooseItem(int tag) {
  const catalogue::MakeupPictureList* list = nullptr;
  int item = 0;
  if (!catalogue::DecodeMakeupTag(tag, &list, &item)) return;
  const catalogue::MakeupCategoryInfo* info = catalogue::FindMakeupCategory(list->category);
  if (!info) return;
  // Some categories accept a picture only while their own page is up. The test precedes the store,
  // so a refused tap leaves the look unchanged.
  if (info->pictures_need_page && !PageOnScreen(info->page)) return;
  *LookItem(info->item) = item;
  if (!info->travel) {
    // A piece that flies a copy; item 0 takes it off at once.
    if (item == 0) {
      nodes_.Face(info->face)->SetVisible(false);
      return;
    }
    MoveItem();
  } else {
    MoveParticle();
  }
  ScheduleOnce([this](float dt) { ApplyItem(dt); }, kItemDelay, "ApplyItem");
}

void MakeUpView::ApplyEnable(float /*dt*/) {
  busy_ = false;
}

// Puts a sparkle on the doll where the active category has its anchor, and a second one for a
// category with two places.
void MakeUpView::ApplyParticle() {
  PlayEffect(catalogue::kSoundParticle);
  const catalogue::MakeupCategoryInfo* anchor = catalogue::FindMakeupCategory(activeCategory);
  if (!anchor) return;
  AddSparkle(DollPoint(anchor->sparkle), sx_, sy_);
  if (anchor->second_sparkle) AddSparkle(DollPoint(*anchor->second_sparkle), sx_, sy_);
}

void MakeUpView::AddSparkle(zk::Vec2 position, float scale_x, float scale_y) {
  screen_kit::AddParticles(this, catalogue::kParticleSparkle, position, scale_x, scale_y);
}

void MakeUpView::MoveParticle() {
  const catalogue::MakeupCategoryInfo* anchor = catalogue::FindMakeupCategory(activeCategory);
  if (!anchor || !anchor->travel) return;
  // The touch start is converted into the panel layer's space because the trail becomes that
  // layer's child. The doll point below belongs to this view, so it goes through world space
  // first.
  const zk::Vec2 from =
      nodes_.panel_layer->ConvertToNodeSpace(nodes_.scroll->GetTouchBeganPosition());
  zk::ParticleSystem* trail =
      screen_kit::AddParticles(nodes_.panel_layer, catalogue::kParticleTrail, from, sx_, sy_);
  if (!trail) return;
  const zk::Vec2 to =
      nodes_.panel_layer->ConvertToNodeSpace(ConvertToWorldSpace(DollPoint(*anchor->travel)));
  trail->RunAction(
      zk::Sequence::Create(zk::MoveTo::Create(kItemDelay, to), zk::RemoveSelf::Create()));
}

// Flies a copy of the chosen piece from the touched picture to its face layer. It is the
// counterpart of MoveParticle: a category with a travel point gets the trail, one without gets the
// copy.
void MakeUpView::MoveItem() {
  const catalogue::MakeupCategoryInfo* found = catalogue::FindMakeupCategory(activeCategory);
  // Only the pieces without a trail fly a copy of themselves.
  if (!found || found->travel) return;
  const catalogue::MakeupCategoryInfo& info = *found;
  const FaceLayer layer = info.face;
  const std::string frame =
      FormatPattern(catalogue::GetFaceLayer(layer).pattern, *LookItem(info.item));
  zk::Sprite* copy = zk::Sprite::CreateWithSpriteFrameName(frame);
  if (!copy) return;
  huemanger = HueManger::create();
  if (huemanger) {
    // A percent covers the full hue circle: 25 becomes 0.25 x 360 = 90 degrees. The copy thus
    // flies in the colour its category's slider holds.
    const float percent = *LookPercent(info.percent);
    if (zk::ProgramState* state = huemanger->getHueGLProgramState(percent / 100.0f * 360.0f)) {
      copy->SetProgramState(state);
    }
  }
  copy->SetPosition(nodes_.panel_layer->ConvertToNodeSpace(nodes_.scroll->GetTouchBeganPosition()));
  // Grows from nothing to sy_, the scale AddFaceLayer gives the worn layers, so the copy has the
  // layer's size when it lands.
  copy->SetScale(0);
  nodes_.panel_layer->AddChild(copy);
  const zk::Vec2 target = nodes_.panel_layer->ConvertToNodeSpace(
      ConvertToWorldSpace(nodes_.Face(layer)->GetPosition()));
  copy->RunAction(zk::Sequence::Create(zk::Spawn::Create(zk::ScaleTo::Create(kItemDelay, sy_),
                                                         zk::MoveTo::Create(kItemDelay, target)),
                                       zk::RemoveSelf::Create()));
}

// Reads activeCategory when the delay ends, not when the item was picked. busy_ is cleared even if
// the category has no row.
void MakeUpView::ApplyItem(float /*dt*/) {
  if (const catalogue::MakeupCategoryInfo* info = catalogue::FindMakeupCategory(activeCategory)) {
    Apply(*info);
  }
  busy_ = false;
}

// Puts the stored item on the face. A jewel with item 0 is only hidden, with no sound or sparkle;
// otherwise the worn layer is made opaque and each layer of the category gets its picture.
void MakeUpView::Apply(const catalogue::MakeupCategoryInfo& info) {
  using catalogue::MakeupApply;
  const int item = *LookItem(info.item);
  zk::Sprite* worn = nodes_.Face(info.face);
  if (info.apply == MakeupApply::kJewel && item == 0) {
    worn->SetVisible(false);
    return;
  }
  ApplyParticle();
  if (info.apply == MakeupApply::kPainted && nodes_.slider) nodes_.slider->SetVisible(true);
  if (info.apply == MakeupApply::kPicture) {
    // Leaves visibility as it stands, unlike the other kinds, which are also switched on below.
    worn->SetOpacity(255);
  } else {
    worn->SetVisible(true);
    worn->SetOpacity(255);
  }
  // Uses opacity because the blink keeps calling Show and Hide on kNaturalLashes: a layer that was
  // merely hidden would come back with the next Show.
  if (info.natural) nodes_.Face(*info.natural)->SetOpacity(0);
  // Every face layer of the category takes the picture (the lashes take set and item).
  for (const catalogue::FaceLayerInfo& layer : catalogue::kFaceLayers) {
    if (layer.shows != info.code) continue;
    if (layer.has_picture) {
      // Only some items have a picture here (hair behind the face).
      const bool drawn = layer.has_picture(item);
      nodes_.Face(layer.layer)->SetVisible(drawn);
      if (!drawn) continue;
    }
    SetFaceImage(layer.layer, makeup_panel::FacePicture(layer, item));
  }
}

// Keeps the arrows in step with the page. Their opacity is more than looks: OnTouchBegan compares
// it with kPageUsableOpacity before it turns a page.
void MakeUpView::Update(float /*dt*/) {
  using catalogue::kFinishButtonPosition;
  nodes_.back_button->SetOpacity(PageOnScreen(1) ? catalogue::kPageArrowDimmed
                                                 : catalogue::kPageArrowShown);
  if (PageOnScreen(catalogue::kMakeupPageCount)) {
    nodes_.next_button->SetOpacity(catalogue::kPageArrowDimmed);
    // BuildPages puts the finish button and the next arrow on the same spot, so on the last page
    // the arrow has to move aside.
    nodes_.next_button->SetPosition(
        {catalogue::kNextButtonParkedX * sx_, kFinishButtonPosition.y * sy_});
  } else {
    nodes_.next_button->SetOpacity(catalogue::kPageArrowShown);
    nodes_.next_button->SetPosition(next_place_);
  }
  if (nodes_.slider) nodes_.slider->SetEnabled(!IsPopupOpen);
}
