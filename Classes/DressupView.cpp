/*
 * Builds and runs the dress-up screen: a doll made of picture layers on a skeleton, two pages of
 * category buttons, a list of thumbnails and a hue slider. The look values (DressNo, HairNo, the
 * percents and so on) are the shared state: Init dresses and colours the doll from them, and a
 * thumbnail tap writes a new item number into them. A touch on a category button runs through
 * OnTouchBegan to OpenCategory, which sets activeCategory and fills the list. A thumbnail tap goes
 * to onOptionButtonCallback, which stores the number at once and lets ApplyItem and Fit change the
 * doll after a short delay, with busy_ holding off further choices meanwhile. The build steps in
 * Init depend on each other, since later ones use nodes that earlier ones made.
 */
#include "Classes/DressupView.h"

#include "Classes/AssetCatalogue.h"
#include "Classes/DrawnAgain.h"
#include "Classes/DressupLook.h"
#include "Classes/DressupOutfit.h"
#include "Classes/HueManger.h"
#include "Classes/LoadingScreenToLevel.h"
#include "Classes/LookState.h"
#include "Classes/NativeInterface.h"
#include "Classes/PluginServices.h"
#include "Classes/PressedLook.h"
#include "Classes/ScreenKit.h"
#include "Classes/ScreenPictures.h"
#include "Classes/SkeletonSprite.h"
#include "engine/actions/actions.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/event_listener.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/file_utils.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "skeleton/skeleton_animation.h"

namespace {

using catalogue::DollLayer;
using catalogue::DressupCategory;
using catalogue::DressupHueGroup;
using catalogue::FormatPattern;

// A point in the reference background's own picture space; BuildDoll converts it to a screen
// position for the skeleton.
constexpr zk::Vec2 kDollAnchorOnReference{64.52434f, 25.798f};

// Category codes count from 1 and array slots from 0, so code 1 lands in slot 0. Code 0 would wrap
// round to a huge index, so a category of unknown origin has to pass ValidCategory first.
size_t Index(DressupCategory category) {
  return static_cast<size_t>(static_cast<int32_t>(category) - 1);
}

// A category is valid when the catalogue has a row for it; the accessors below use this as their
// guard before indexing.
bool ValidCategory(DressupCategory category) {
  return catalogue::FindDressupCategory(category) != nullptr;
}

// One cycle takes 2 seconds: 20 degrees one way, back, 20 degrees the other way, back. The returns
// use RotateTo with an absolute 0, so repeating the cycle forever can't build up a drift.
zk::FiniteTimeAction* Wiggle() {
  return zk::Sequence::Create(zk::RotateBy::Create(0.5f, -20), zk::RotateTo::Create(0.5f, 0),
                              zk::RotateBy::Create(0.5f, 20), zk::RotateTo::Create(0.5f, 0));
}

// Maps the slider's 0 to 100 onto a full turn of hue: 25 gives 90 degrees, 100 gives 360.
float Degrees(float percent) {
  return percent / 100.0f * 360.0f;
}

// Thumbnails() returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<zk::ui::Button*> kNoThumbnails;

// The item a make-up layer wears: the last number its pattern takes (the
// lashes' item after their set); 0 for a fixed layer.
int32_t ChosenItem(const catalogue::DollLayerInfo& info) {
  // The look value is dereferenced straight away, so an item named in a layer row must have a
  // variable behind it in LookItem.
  const std::optional<LookVar> last = info.second_item ? info.second_item : info.item;
  return last ? *LookItem(*last) : 0;
}

// The worn pattern filled with the layer's look values.
std::string WornImage(const catalogue::DollLayerInfo& info) {
  // A row with a second item must also name a first one: info.item is dereferenced here without a
  // test. The order of the two values follows the order of the numbers in the pattern.
  if (info.second_item) {
    return FormatPattern(info.worn_pattern, {*LookItem(*info.item), *LookItem(*info.second_item)});
  }
  return FormatPattern(info.worn_pattern, info.item ? *LookItem(*info.item) : 0);
}

}  // namespace

DressupView::DressupView() = default;
DressupView::~DressupView() = default;

zk::Scene* DressupView::createScene() {
  return screen_kit::SceneWithLayer<DressupView>();
}

DressupView* DressupView::create() {
  return zk::CreateWith<DressupView>([](DressupView* layer) { return layer->Init(); });
}

// Null for a category without a catalogue row, and also when the button's sprite could not be
// made, so callers test the result.
zk::Sprite* DressupNodes::CategoryButton(DressupCategory category) const {
  return ValidCategory(category) ? category_buttons[Index(category)] : nullptr;
}

const std::vector<zk::ui::Button*>& DressupNodes::Thumbnails(DressupCategory category) const {
  return ValidCategory(category) ? thumbnails[Index(category)] : kNoThumbnails;
}

// Null for a group beyond the array and for slot 0, which ApplyHueStates leaves unfilled. Its
// paint helper relies on that null to skip such a group.
HueManger* DressupView::GetGroupManager(DressupHueGroup group) const {
  const auto i = static_cast<size_t>(group);
  return i < group_managers_.size() ? group_managers_[i].Get() : nullptr;
}

bool DressupView::Init() {
  if (!Layer::Init()) return false;
  GASetScreen(kScreenName);
  NativeInterface::showMoreButton(1);
  // Pages count from 1 here, while nodes_.pages counts from 0.
  page_index_ = 1;
  // The screen's pictures decode at once, ahead of the build that uses them.
  const zk::ScopedPrefetch prefetch(screen_pictures::Dressup());

  // The scale factors are kept in members because touch handlers and particle effects place things
  // with them long after Init has returned.
  const screen_kit::Layout l = screen_kit::CurrentLayout();
  w_ = l.w;
  h_ = l.h;
  sx_ = l.sx;
  sy_ = l.sy;
  fit_ = l.fit;
  const zk::Vec2 centre{w_ / 2, h_ / 2};
  const std::string first_bg = FormatPattern(catalogue::kBackgroundPattern, 1);

  // Two backgrounds are made from the same picture. The reference one is scaled by height only and
  // keeps the first picture, giving the doll a fixed place to stand; the other is scaled to cover
  // the screen and changes with BgNo. An empty sprite replaces a failed one because later code
  // uses both without a null test.
  nodes_.reference_background = zk::Sprite::Create(first_bg);
  if (!nodes_.reference_background) nodes_.reference_background = zk::Sprite::Create();
  nodes_.reference_background->SetPosition(centre);
  nodes_.reference_background->SetScale(sy_);
  AddChild(nodes_.reference_background);

  nodes_.background = zk::Sprite::Create(first_bg);
  if (!nodes_.background) nodes_.background = zk::Sprite::Create();
  nodes_.background->SetPosition(centre);
  nodes_.background->SetScale(l.cover);
  AddChild(nodes_.background);
  // With BgNo at 0 nothing has been chosen, and the first picture set above stays.
  if (BgNo >= 1) nodes_.background->SetTexture(FormatPattern(catalogue::kBackgroundPattern, BgNo));

  screen_kit::AddParticles(this, catalogue::kParticleBackgroundSparkle, centre, sx_, sy_);
  screen_kit::AddParticles(this, catalogue::kParticleBackground, centre, sx_, sy_);

  nodes_.title = screen_kit::AddSprite(this, catalogue::kTitleLogo, {170 * sx_, 914 * sy_},
                                       0.6f * sx_, 0.6f * sx_);
  if (nodes_.title) nodes_.title->SetVisible(false);

  // The doll comes first, since the menu bar and the repeated sandal drawing take its layers. The
  // panels come before the thumbnails, whose scroll view is a child of panel_layer.
  BuildDoll();
  BuildPanels();
  if (DrawnAgain* feet = DrawnAgain::create(L(DollLayer::kSandal))) AddChild(feet, kFeetInFrontZ);
  BuildThumbnails();
  nodes_.hand =
      screen_kit::AddSprite(this, catalogue::kHandHint, {129 * sx_, 765 * sy_}, sy_, sy_, kHintZ);
  if (nodes_.hand) {
    // Down by 100 scaled units and up by the same amount, one second each, so the hand ends each
    // cycle where it began.
    nodes_.hand->RunAction(zk::RepeatForever::Create(zk::Sequence::Create(
        zk::MoveBy::Create(1, {0, -100 * sy_}), zk::MoveBy::Create(1, {0, 100 * sy_}))));
  }
  // Needs the hand, arrows, pages, panels and doll layers to exist, because it hands their
  // pointers to the bar.
  BuildMenuBar();
  ApplyHueStates();

  // ShowCategory only fills the list. OpenCategory would also play the click sound, so the opening
  // state is put together by hand: the dress list, the wiggle on its button and activeCategory.
  ShowCategory(DressupCategory::kDress);
  if (zk::Sprite* dress = nodes_.CategoryButton(DressupCategory::kDress)) {
    dress->RunAction(zk::RepeatForever::Create(Wiggle()));
  }
  activeCategory = DressupCategory::kDress;

  if (bar_) bar_->RegisterBackKey();

  screen_kit::SetInputGate(true);
  ScheduleUpdate();
  screen_kit::SetInputGate(true);
  return true;
}

// Creates one sprite per row of kDollLayers, then applies the look to them. Afterwards each of
// those rows has a sprite in nodes_.layers, even if the skeleton or a picture failed to load.
void DressupView::BuildDoll() {
  nodes_.skeleton = zk::skel::SkeletonAnimation::CreateWithFiles(catalogue::kSkeletonJson,
                                                                 catalogue::kSkeletonAtlas, 1);
  zk::Node* holder = nodes_.skeleton;
  if (nodes_.skeleton) {
    // Converting through the reference sprite includes its position and its sy_ scale, so the feet
    // meet the same spot of the picture on any screen height.
    nodes_.skeleton->SetPosition(
        nodes_.reference_background->ConvertToWorldSpace(kDollAnchorOnReference));
    AddChild(nodes_.skeleton);
    nodes_.skeleton->SetScaleXY(sy_, sy_);
    nodes_.skeleton->SetAnimation(0, catalogue::kSkeletonIdleAnimation, true);
  } else {
    // Without the skeleton the layers still exist, so every handler finds them.
    holder = zk::Node::Create();
    AddChild(holder);
  }

  for (const catalogue::DollLayerInfo& info : catalogue::kDollLayers) {
    SkeletonSprite* sprite =
        nodes_.skeleton ? SkeletonSprite::create(std::string(info.first_image), nodes_.skeleton)
                        : nullptr;
    // A blank sprite stands in for a layer that could not be created, because the other methods
    // use L(...) without a null test. It is added to the holder by hand, which is the skeleton or,
    // without one, the plain node.
    if (!sprite) {
      sprite = SkeletonSprite::create();
      holder->AddChild(sprite);
    }
    if (nodes_.skeleton) sprite->AttachBone(std::string(info.bone), info.offset.x, info.offset.y);
    sprite->SetLocalZOrder(info.z);
    // A layer that does not follow its bone's position gets a fixed place instead. Position
    // updates are switched off before that place is set, so the bone can't move it afterwards.
    if (!info.follows_bone_position) {
      sprite->CanUpdatePosition(false);
      sprite->SetPosition(catalogue::kSandalPosition.x, catalogue::kSandalPosition.y);
    }
    nodes_.layers[static_cast<size_t>(info.layer)] = sprite;
  }
  // The order matters: both dressing steps replace first images, and only then can the release
  // step tell which of them are still in use.
  DressFromLook();
  BuildMakeupFromLook();
  ReleaseUnshownFirstImages();

  // The eyes close for 0.2 s every 3.2 s.
  auto blink = [](bool open_phase_visible) {
    // Both kinds of layer share the same delays, 3 seconds and then 0.2. Open-eye layers hide and
    // then show, the closed lashes show and then hide, so the two swap at the same moments. The
    // casts give both branches of the choice one common type.
    zk::FiniteTimeAction* first = open_phase_visible
                                      ? static_cast<zk::FiniteTimeAction*>(zk::Hide::Create())
                                      : zk::Show::Create();
    zk::FiniteTimeAction* second = open_phase_visible
                                       ? static_cast<zk::FiniteTimeAction*>(zk::Show::Create())
                                       : zk::Hide::Create();
    return zk::RepeatForever::Create(
        zk::Sequence::Create(zk::DelayTime::Create(3), first, zk::DelayTime::Create(0.2f), second));
  };
  // The four actions start together with equal lengths, which keeps the eye, its colour and both
  // sets of lashes in step.
  L(DollLayer::kEye)->RunAction(blink(true));
  L(DollLayer::kLashesOpen)->RunAction(blink(true));
  L(DollLayer::kEyeColour)->RunAction(blink(true));
  L(DollLayer::kLashesClosed)->RunAction(blink(false));
}

void DressupView::ReleaseUnshownFirstImages() {
  // A first image only starts its layer; once the look has replaced it, the
  // cache alone would keep it resident for the whole visit.
  zk::TextureCache& cache = zk::TextureCache::Get();
  // Compares texture pointers across the whole doll, so a picture used by another layer also
  // counts. A layer that is hidden or fully transparent still holds its texture, and that texture
  // is kept.
  auto shown = [this](const zk::Texture* texture) {
    for (const SkeletonSprite* layer : nodes_.layers) {
      if (layer && layer->GetTexture() == texture) return true;
    }
    return false;
  };
  for (const catalogue::DollLayerInfo& info : catalogue::kDollLayers) {
    // The cache is keyed by full path, so the short file name is resolved first. An empty path or
    // a picture that is not cached is skipped.
    const std::string path =
        zk::FileUtils::Get().FullPathForFilename(std::string(info.first_image));
    zk::Texture* texture = path.empty() ? nullptr : cache.GetTextureForKey(path);
    if (texture && !shown(texture)) cache.RemoveTexture(texture);
  }
}

// Fills the layer's worn pattern with one number. It does not check n, so the caller must pass an
// item that has a picture; layers with two numbers go through WornImage instead.
void DressupView::SetImage(DollLayer layer, int n) {
  const catalogue::DollLayerInfo& info = catalogue::GetDollLayer(layer);
  L(layer)->SetTexture(FormatPattern(info.worn_pattern, n));
}

void DressupView::SetShown(std::initializer_list<DollLayer> layers, bool shown) {
  for (DollLayer layer : layers) L(layer)->SetVisible(shown);
}

void DressupView::DressFromLook() {
  using D = DollLayer;
  // The outfit: every part shows or hides as the outcome table says and wears
  // its category's number (image 1 when nothing is chosen there).
  const catalogue::OutfitOutcome& outfit = catalogue::OutfitFor(DressNo, TopNo, BottomNo);
  for (const catalogue::OutfitPartInfo& part : catalogue::kOutfitParts) {
    // The number is dereferenced without a test, so each category in kOutfitParts must have a look
    // variable.
    const int32_t chosen = *dressup_look::ItemNumber(part.category);
    // A part and its gold counterpart always take the same number and the same visibility.
    for (D layer : {part.layer, part.gold}) {
      SetImage(layer, chosen >= 1 ? chosen : 1);
      L(layer)->SetVisible(outfit.shows[part.part]);
    }
  }

  if (SandalNo >= 1) SetImage(D::kSandal, SandalNo);
  if (BraceletNo >= 1) {
    SetImage(D::kBangles, BraceletNo);
  } else {
    // An absent item is made transparent here while its visible flag stays set. Fit's accessory
    // branch sets both opacity and visibility, so it can bring the layer back from this state as
    // well as from TakeOff.
    L(D::kBangles)->SetOpacity(0);
  }

  if (WaistbandNo >= 1) {
    SetImage(D::kWaistband, WaistbandNo);
  } else {
    L(D::kWaistband)->SetOpacity(0);
  }
  const std::pair<D, int> see_through_when_absent[] = {
      {D::kNecklace, NeckLaceNo}, {D::kHandOn, HandsonNo}, {D::kEarrings, EarringNo}};
  for (const auto& [layer, n] : see_through_when_absent) {
    if (n >= 1) {
      SetImage(layer, n);
    } else {
      L(layer)->SetOpacity(0);
    }
  }

  if (HairNo >= 1) SetImage(D::kHair, HairNo);
  // The hair behind the body has to follow the style: a leftover back piece from another style
  // would show behind the new hair.
  if (catalogue::HasHairBack(HairNo)) {
    L(D::kHairBack)->SetVisible(true);
    SetImage(D::kHairBack, HairNo);
  } else {
    L(D::kHairBack)->SetVisible(false);
  }

  if (CrownNo >= 1) {
    L(D::kCrown)->SetVisible(true);
    SetImage(D::kCrown, CrownNo);
  } else {
    L(D::kCrown)->SetVisible(false);
  }
}

// Applies the catalogue's starting rule to each make-up layer. StartLook decides from the rule,
// the chosen item and the flag, with a missing flag counting as false; whatever it leaves unset
// keeps the state the layer was created with.
void DressupView::BuildMakeupFromLook() {
  for (const catalogue::DollLayerInfo& info : catalogue::kDollLayers) {
    if (!info.makeup) continue;
    SkeletonSprite* layer = L(info.layer);
    const catalogue::LayerStartLook look =
        catalogue::StartLook(info.start, ChosenItem(info), info.flag && *LookFlag(*info.flag));
    if (look.chosen_picture) layer->SetTexture(WornImage(info));
    if (look.opacity) layer->SetOpacity(*look.opacity);
    if (look.hidden) layer->SetVisible(false);
  }
  L(DollLayer::kLashesClosed)->SetVisible(false);  // until the blink shows it
}

// Gives each hue group its own manager and tints the layers from the stored percents. It has to
// run after BuildDoll, because it paints the finished layers.
void DressupView::ApplyHueStates() {
  using D = DollLayer;
  using G = DressupHueGroup;
  huemanger1 = zk::RefPtr<HueManger>(HueManger::create());
  for (size_t g = 1; g < group_managers_.size(); ++g) {
    group_managers_[g] = zk::RefPtr<HueManger>(HueManger::create());
  }
  // Does nothing without a sprite or a manager, so a group that has no manager simply keeps its
  // picture's own colours.
  auto paint = [this](zk::Sprite* sprite, G group, float percent) {
    HueManger* manager = GetGroupManager(group);
    if (sprite && manager) sprite->SetProgramState(manager->getHueGLProgramState(Degrees(percent)));
  };
  auto paint_layer = [&](D layer, float percent) {
    paint(L(layer), catalogue::GetDollLayer(layer).hue, percent);
  };

  // Hair and clothes are painted even at 0 percent, unlike the waistband and accessories below,
  // which need a percent above 0.
  paint_layer(D::kHair, Hairpercent);
  paint_layer(D::kHairBack, Hairpercent);
  paint_layer(D::kDress, DressPercent);
  paint_layer(D::kDressFront, DressPercent);
  paint_layer(D::kDressBack, DressPercent);
  paint_layer(D::kTopFront, TopPercent);
  paint_layer(D::kTop, TopPercent);
  paint_layer(D::kTopBack, TopPercent);
  paint_layer(D::kBottom, BottomPercent);

  if (WaistbandPercent > 0) paint_layer(D::kWaistband, WaistbandPercent);
  paint(nodes_.background, G::kBackground, BgPercent);

  struct Worn {
    D layer;
    int32_t item;
    float percent;
  };
  const Worn when_worn_and_coloured[] = {
      {D::kBangles, BraceletNo, BraceletPercent},  {D::kHandOn, HandsonNo, HandonPercent},
      {D::kSandal, SandalNo, SandalPercent},       {D::kCrown, CrownNo, CrownPercent},
      {D::kNecklace, NeckLaceNo, NecklacePercent}, {D::kEarrings, EarringNo, EarringPercent},
  };
  // An accessory is tinted only if it is both worn and coloured. Bracelet 3 at 40 percent is
  // painted at 144 degrees; bracelet 3 at 0 percent, or no bracelet at 40, is left alone.
  for (const Worn& w : when_worn_and_coloured) {
    if (w.item >= 1 && w.percent > 0) paint_layer(w.layer, w.percent);
  }
  // The make-up layers as their rows say, each in its group's hue.
  for (const catalogue::DollLayerInfo& info : catalogue::kDollLayers) {
    const std::optional<LookVar> hue =
        catalogue::kDressupHueGroups[static_cast<size_t>(info.hue)].percent;
    // A hue group without a percent variable has nothing to read, so its layers are passed over.
    if (!hue) continue;
    const float percent = *LookPercent(*hue);
    if (catalogue::TakesHueAtStart(info.hue_at_start, ChosenItem(info), percent)) {
      paint_layer(info.layer, percent);
    }
  }
}

void DressupView::BuildPanels() {
  // The side panel and the thumbnail list hang under this one layer, so a page change hides both
  // with a single call. The bottom panel is a child of the screen itself and stays.
  nodes_.panel_layer = zk::Layer::Create();
  AddChild(nodes_.panel_layer, kPanelZ);
  nodes_.bottom_panel = screen_kit::AddSprite(this, catalogue::kBottomOptionPanel,
                                              {w_ / 2, 87 * sy_}, sx_, sy_, kPanelZ);
  // The side panel and its list keep their place and their 3:4 shape, scaled
  // to fit the frame's width.
  nodes_.side_panel = screen_kit::AddSprite(nodes_.panel_layer, catalogue::kSidePanel,
                                            {702 * sx_, 574 * sy_}, fit_, fit_);

  nodes_.pages[0] = zk::Layer::Create();
  nodes_.pages[1] = zk::Layer::Create();
  for (zk::Layer* page : {nodes_.pages[0], nodes_.pages[1]}) {
    AddChild(page, kPageZ);
    page->SetPosition(kPageOffscreenX, 0);
  }
  // A page counts as being in front when its x is exactly 0. Update, OnTouchBegan and
  // onOptionButtonCallback all test for that, so anything that moves a page must bring it to rest
  // on 0.
  nodes_.pages[0]->SetPosition(0, 0);

  for (DressupCategory category : catalogue::kDressupCreationOrder) {
    // The row is dereferenced at once, so each entry of kDressupCreationOrder needs a catalogue
    // row.
    const catalogue::DressupCategoryInfo& info = *catalogue::FindDressupCategory(category);
    zk::Layer* page = info.page == 1 ? nodes_.pages[0] : nodes_.pages[1];
    nodes_.category_buttons[Index(category)] = screen_kit::AddSprite(
        page, std::string(info.button_image),
        {info.button_x * sx_, catalogue::kCategoryButtonY * sy_}, 0.8f * sx_, 0.8f * sx_);
  }

  nodes_.next_button = screen_kit::AddSprite(
      this, catalogue::kPageNextButton, {723 * sx_, 159 * sy_}, 0.9f * sx_, 0.9f * sx_, kPanelZ);
  nodes_.back_button = screen_kit::AddSprite(
      this, catalogue::kPageBackButton, {45 * sx_, 159 * sy_}, 0.9f * sx_, 0.9f * sx_, kPanelZ);

  std::vector<zk::Node*> buttons(nodes_.category_buttons.begin(), nodes_.category_buttons.end());
  buttons.insert(buttons.end(), {nodes_.next_button, nodes_.back_button});
  pressed_look::Attach(this, std::move(buttons));

  zk::EventListenerTouchOneByOne* touches = zk::EventListenerTouchOneByOne::Create();
  touches->on_touch_began = [this](zk::Touch* touch, zk::Event*) { return OnTouchBegan(touch); };
  touches->on_touch_moved = [](zk::Touch*, zk::Event*) {};
  touches->on_touch_ended = [](zk::Touch*, zk::Event*) {};
  zk::Director::Get().GetEventDispatcher().AddListenerWithSceneGraphPriority(touches, this);
}

// GetContentSize gives the panel's unscaled width, hence the factor fit_. Without a side panel the
// width is 0.
float DressupView::InnerWidth() const {
  return (nodes_.side_panel ? nodes_.side_panel->GetContentSize().width : 0) * fit_;
}

// Builds the thumbnails of the listed categories into one shared scroll view, where they overlap
// at scale 0 until ShowCategory enlarges one set. It reads the side panel's size and position, so
// BuildPanels must have run.
void DressupView::BuildThumbnails() {
  // Size and spacing from one factor, so the thumbnails tile without gaps.
  cell_ = {catalogue::kThumbnailCellWidth * fit_, catalogue::kThumbnailCellHeight * fit_};
  nodes_.scroll = zk::ui::ScrollView::Create();
  const float height = cell_.height * catalogue::kThumbnailViewHeightFactor;
  nodes_.scroll->SetContentSize({InnerWidth(), height});
  nodes_.scroll->SetAnchorPoint({0.5f, 0.5f});
  const zk::Vec2 panel =
      nodes_.side_panel ? nodes_.side_panel->GetPosition() : zk::Vec2{702 * sx_, 574 * sy_};
  nodes_.scroll->SetPosition(panel.x + 10 * fit_, panel.y);
  nodes_.scroll->SetDirectionalPadEnabled(false);
  nodes_.panel_layer->AddChild(nodes_.scroll, kScrollViewZ);

  const float x = nodes_.scroll->GetContentSize().width / 2;
  for (DressupCategory category : catalogue::kDressupCreationOrder) {
    const catalogue::DressupCategoryInfo& info = *catalogue::FindDressupCategory(category);
    std::vector<zk::ui::Button*>& list = nodes_.thumbnails[Index(category)];
    // The divisor sets where the first thumbnail sits: a value of 2 puts it at half the view's
    // height.
    float y = height / static_cast<float>(info.first_thumb_divisor);
    for (int n = info.first_item; n <= info.last_item; ++n) {
      const std::string file = FormatPattern(info.thumbnail_pattern, n);
      zk::ui::Button* button = zk::ui::Button::Create(file, file, file);
      // A thumbnail that can't be created is left out before y advances, so the next one takes its
      // place and no gap appears.
      if (!button) continue;
      button->AddClickEventListener([this](zk::Ref* sender) {
        onOptionButtonCallback(static_cast<zk::ui::Button*>(sender));
      });
      // The tag carries the item number to the callback, which subtracts the same base. With a
      // base of 100, item 7 gets tag 107 and comes back as 7.
      button->SetTag(info.tag_base + n);
      button->SetScale(0);
      nodes_.scroll->AddChild(button, kThumbnailZ);
      button->SetPosition(x, y);
      y += info.step * fit_;
      list.push_back(button);
    }
  }
}

void DressupView::BuildMenuBar() {
  using D = DollLayer;
  using C = DressupCategory;
  ActivityMenuBar::Activity a;
  a.layer = this;
  a.sx = sx_;
  a.sy = sy_;
  a.page_arrows = {nodes_.next_button, nodes_.back_button};
  a.pages = {nodes_.pages[0], nodes_.pages[1]};
  a.bottom_panel = nodes_.bottom_panel;
  a.side_panel_layer = nodes_.panel_layer;
  a.slider_hint = nodes_.hand;
  a.title_logo = nodes_.title;
  a.eye_open = L(D::kEye);
  a.lashes_open = L(D::kLashesOpen);
  a.eye_colour = L(D::kEyeColour);
  a.lashes_closed = L(D::kLashesClosed);
  a.start_percent = DressPercent;
  // The address is passed because the manager does not exist yet; ApplyHueStates creates it after
  // the bar is built.
  a.hue_manager = &huemanger1;
  // A function rather than a value, so the bar reads the category that is open at the time it
  // asks.
  a.active_category = [this] { return static_cast<int>(activeCategory); };
  auto row = [](C category, zk::Node* guard, std::initializer_list<zk::Sprite*> layers) {
    return ActivityMenuBar::HueRow{static_cast<int>(category), dressup_look::HuePercent(category),
                                   guard, std::vector<zk::Sprite*>(layers)};
  };
  // Pieces of one garment share a row, such as the front, middle and back of the dress, so that
  // they are handled together under one category.
  a.hue_rows = {
      row(C::kDress, nullptr, {L(D::kDress), L(D::kDressBack), L(D::kDressFront)}),
      row(C::kSandal, L(D::kSandal), {L(D::kSandal)}),
      row(C::kBangles, L(D::kBangles), {L(D::kBangles)}),
      row(C::kTop, nullptr, {L(D::kTop), L(D::kTopFront), L(D::kTopBack)}),
      row(C::kHairstyle, nullptr, {L(D::kHair), L(D::kHairBack)}),
      row(C::kCrown, nullptr, {L(D::kCrown)}),
      row(C::kEarrings, L(D::kEarrings), {L(D::kEarrings)}),
      row(C::kHandOn, L(D::kHandOn), {L(D::kHandOn)}),
      row(C::kNecklace, L(D::kNecklace), {L(D::kNecklace)}),
      row(C::kBackground, nullptr, {nodes_.background}),
      row(C::kBottom, nullptr, {L(D::kBottom)}),
      row(C::kWaistband, nullptr, {L(D::kWaistband)}),
  };
  bar_ = ActivityMenuBar::create(std::move(a));
  // The slider belongs to the bar and may be null, which is why the handlers test it before use.
  nodes_.slider = bar_ ? bar_->GetSlider() : nullptr;
}

// Swaps the visible thumbnails without touching activeCategory. An unknown category returns before
// anything is hidden, leaving the current list in place.
void DressupView::ShowCategory(DressupCategory category) {
  const catalogue::DressupCategoryInfo* info = catalogue::FindDressupCategory(category);
  if (!info) return;
  HideAllscrolls();
  for (zk::ui::Button* button : nodes_.thumbnails[Index(category)]) button->SetScale(fit_);
  // The inner height is counted in thumbnail cells, so a factor of 6 makes room for six. It is set
  // before scrolling, because where the bottom lies depends on it.
  nodes_.scroll->SetInnerContainerSize(
      {InnerWidth(), catalogue::kThumbnailCellHeight * fit_ * info->inner_height_factor});
  nodes_.scroll->ScrollToBottom(kScrollTime, true);
}

void DressupView::HideAllscrolls() {
  for (const auto& list : nodes_.thumbnails) {
    for (zk::ui::Button* button : list) button->SetScale(0);
  }
}

// Asks the node tree instead of keeping a flag, so the answer changes by itself when the dialog is
// removed.
bool DressupView::ConfirmationOpen() const {
  return GetChildByTag(LoadingScreenToLevel::kTag) != nullptr;
}

void DressupView::OnExit() {
  Layer::OnExit();
  // OnTouchBegan refuses touches while this is set, so it must not stay on after the screen has
  // gone.
  isPreviewOn = false;
}

// Dims the arrow that leads nowhere: back while the first page is at 0, next while the second is.
// The opacity is more than decoration, since OnTouchBegan reads it to decide whether an arrow may
// be used.
void DressupView::Update(float /*dt*/) {
  if (nodes_.back_button) {
    nodes_.back_button->SetOpacity(
        nodes_.pages[0]->GetPosition().x == 0 ? kArrowDimmed : catalogue::kPageArrowShown);
  }
  if (nodes_.next_button) {
    nodes_.next_button->SetOpacity(
        nodes_.pages[1]->GetPosition().x == 0 ? kArrowDimmed : catalogue::kPageArrowShown);
  }
  if (zk::ui::Slider* slider = nodes_.slider) slider->SetEnabled(!IsPopupOpen);
}

bool DressupView::OnTouchBegan(zk::Touch* touch) {
  const zk::Vec2 p = screen_kit::TouchInNode(this, touch);
  if (IsPopupOpen || isPreviewOn || ConfirmationOpen()) return false;
  // Taken once before either arrow is handled. A missing arrow counts as idle; an arrow still
  // running its press or hold action blocks both, so a page can't be turned again during that
  // time.
  const bool arrows_idle =
      (!nodes_.next_button || nodes_.next_button->GetNumberOfRunningActions() == 0) &&
      (!nodes_.back_button || nodes_.back_button->GetNumberOfRunningActions() == 0);
  if (screen_kit::Hits(nodes_.next_button, p) && nodes_.next_button->GetOpacity() >= kArrowUsable &&
      arrows_idle) {
    NextPage();
  }
  if (screen_kit::Hits(nodes_.back_button, p) && nodes_.back_button->GetOpacity() >= kArrowUsable &&
      arrows_idle) {
    PreviousPage();
  }
  for (DressupCategory category : catalogue::kDressupCreationOrder) {
    zk::Sprite* button = nodes_.CategoryButton(category);
    if (!button) continue;
    zk::Node* page = button->GetParent();
    // The touch is converted into the page's own space because the buttons are placed relative to
    // a page that moves.
    const zk::Vec2 on_page = screen_kit::TouchInNode(page, touch);
    // Only a button on the page at rest in front reacts. The busy_ test also keeps activeCategory
    // from changing while a chosen item waits for ApplyItem.
    if (screen_kit::Hits(button, on_page) && page->GetPosition().x == 0 && nodes_.bottom_panel &&
        nodes_.bottom_panel->IsVisible() && !busy_) {
      OpenCategory(category);
    }
  }
  return true;
}

// Slides the next page in and hides the list until a category is opened again. It has no upper
// bound of its own: the dimmed arrow is what stops a call on the last page.
void DressupView::NextPage() {
  zk::ui::Slider* slider = nodes_.slider;
  if (slider) slider->SetVisible(false);
  nodes_.panel_layer->SetVisible(false);
  screen_kit::PlayEffect(catalogue::kSoundClick);
  // A move by nothing changes no position; it only keeps an action running on the arrow for
  // kArrowHoldTime, which arrows_idle sees.
  nodes_.next_button->RunAction(zk::MoveBy::Create(kArrowHoldTime, {0, 0}));
  ++page_index_;
  if (nodes_.hand) nodes_.hand->SetVisible(false);
  nodes_.next_button->RunAction(screen_kit::PressAnimation(sx_, 0.9f, 0.5f));
  // The index has already gone up, so the page that leaves is one below it: going from 1 to 2,
  // page 1 slides out and page 2 comes in.
  if (zk::Layer* leaving = nodes_.Page(page_index_ - 1)) {
    leaving->RunAction(zk::MoveTo::Create(kPageSlideTime, {-5000, 0}));
  }
  if (zk::Layer* coming = nodes_.Page(page_index_)) {
    coming->RunAction(zk::EaseBackInOut::Create(zk::MoveTo::Create(kPageSlideTime, {0, 0})));
  }
}

void DressupView::PreviousPage() {
  zk::ui::Slider* slider = nodes_.slider;
  if (slider) slider->SetVisible(false);
  nodes_.panel_layer->SetVisible(false);
  screen_kit::PlayEffect(catalogue::kSoundClick);
  nodes_.back_button->RunAction(screen_kit::PressAnimation(sx_, 0.9f, 0.5f));
  nodes_.back_button->RunAction(zk::MoveBy::Create(kArrowHoldTime, {0, 0}));
  // Here the leaving page is looked up before the index goes down: from 2 to 1, page 2 leaves to
  // the right and page 1 returns to 0.
  if (zk::Layer* leaving = nodes_.Page(page_index_)) {
    leaving->RunAction(zk::MoveTo::Create(kPageSlideTime, {5000, 0}));
  }
  --page_index_;
  if (zk::Layer* coming = nodes_.Page(page_index_)) {
    coming->RunAction(zk::EaseBackInOut::Create(zk::MoveTo::Create(kPageSlideTime, {0, 0})));
  }
}

void DressupView::OpenCategory(DressupCategory category) {
  zk::ui::Slider* slider = nodes_.slider;
  if (slider) slider->SetVisible(true);
  nodes_.panel_layer->SetVisible(true);
  activeCategory = category;
  zk::Sprite* chosen = nodes_.CategoryButton(category);
  // The button is used without a null test, so callers must pass a category whose sprite exists,
  // as OnTouchBegan does.
  chosen->SetLocalZOrder(kChosenButtonZ);
  for (zk::Sprite* button : nodes_.category_buttons) {
    if (!button) continue;
    // Stopping a wiggle can leave a button tilted, so its rotation is reset too. The loop also
    // covers the chosen button, so its new wiggle must start after it.
    button->StopAllActions();
    button->SetRotation(0);
  }
  chosen->RunAction(zk::RepeatForever::Create(Wiggle()));
  if (slider) {
    // The slider takes over the category's stored hue with the fraction cut off, 37.8 becoming 37.
    // A category without a hue leaves the slider where it was.
    if (const float* percent = dressup_look::HuePercent(category)) {
      slider->SetPercent(static_cast<int>(*percent));
    }
  }
  screen_kit::PlayEffect(catalogue::kSoundClick);
  ShowCategory(category);
}

// Turns a tap into an item number and stores it at once, while the doll follows kBusyTime later.
// The sound plays and the hint goes away even if the tap is then turned down by the page or busy_
// test.
void DressupView::onOptionButtonCallback(zk::ui::Button* button) {
  if (IsPopupOpen || ConfirmationOpen() || !button) return;
  const int tag = button->GetTag();
  zk::audio::AudioEngine::Get().StopAllEffects();
  screen_kit::PlayEffect(catalogue::kSoundObjectTap);
  if (nodes_.hand) nodes_.hand->SetVisible(false);

  const catalogue::DressupCategoryInfo* row = catalogue::FindTapCategory(tag);
  // A tap_page of 0 accepts the tap on any page; otherwise that page must exist and rest at x 0.
  const bool page_ok =
      row && (row->tap_page == 0 ||
              (nodes_.Page(row->tap_page) && nodes_.Page(row->tap_page)->GetPosition().x == 0));
  if (row && page_ok && !busy_) {
    // With a base of 900, tag 905 stores item 5 and starts the delayed fitting, while tag 900
    // stores 0 and takes the item off immediately.
    const int n = tag - row->tag_base;
    if (int32_t* item = dressup_look::ItemNumber(row->code)) *item = n;
    if (n != 0) {
      MoveParticle();
      ScheduleOnce([this](float dt) { ApplyItem(dt); }, kBusyTime, "ApplyItem");
    } else {
      if (zk::ui::Slider* slider = nodes_.slider) slider->SetVisible(false);
      TakeOff(catalogue::SingleWornLayer(row->code));
    }
  }
  // Set after the test above, so a tap does not block itself. ApplyEnable releases it even when no
  // ApplyItem was scheduled, as after a take-off or a refused tap.
  busy_ = true;
  ScheduleOnce([this](float dt) { ApplyEnable(dt); }, kBusyTime, "ApplyEnable");
}

// Sends a trail from the point where the touch on the list began to the category's target on the
// doll. The particles remove themselves when the flight ends, so nothing needs to keep track of
// them.
void DressupView::MoveParticle() {
  const catalogue::DressupCategoryInfo* effect = catalogue::FindDressupCategory(activeCategory);
  zk::ParticleSystem* particles = zk::ParticleSystem::Create(catalogue::kParticleTrail);
  if (!particles || !effect) return;
  particles->SetName(catalogue::kParticleTrail);
  nodes_.panel_layer->AddChild(particles);
  particles->SetScaleXY(sx_, sy_);
  particles->SetPosition(nodes_.scroll->GetTouchBeganPosition());
  const zk::Vec2 target{effect->flight_target.x * sx_, effect->flight_target.y * sy_};
  particles->RunAction(
      zk::Sequence::Create(zk::MoveTo::Create(kFlightTime, target), zk::RemoveSelf::Create()));
}

// Does nothing for a category without a single worn layer. Otherwise it clears both opacity and
// visibility, and Fit has to restore both.
void DressupView::TakeOff(std::optional<DollLayer> worn) {
  if (!worn) return;
  SkeletonSprite* layer = L(*worn);
  layer->SetOpacity(0);
  layer->SetVisible(false);
}

// Reads the number through activeCategory when the delay ends, so it fits whatever the look holds
// at that moment. busy_ is released even if there was nothing to fit.
void DressupView::ApplyItem(float /*dt*/) {
  const catalogue::DressupCategoryInfo* info = catalogue::FindDressupCategory(activeCategory);
  const int32_t* item = dressup_look::ItemNumber(activeCategory);
  if (info && item) Fit(*info, *item);
  busy_ = false;
}

// Puts item n on the doll: first which outfit parts show, then the pictures, and last the numbers
// of the categories it replaces.
void DressupView::Fit(const catalogue::DressupCategoryInfo& info, int n) {
  if (info.fit == catalogue::DressupFit::kAccessory && n == 0) {
    TakeOff(catalogue::SingleWornLayer(info.code));
    if (zk::ui::Slider* slider = nodes_.slider) slider->SetVisible(false);
    return;
  }
  // Null for a category that does not change the outfit; such an item leaves the visible parts and
  // the waistband's depth alone.
  const catalogue::OutfitFitting* outfit = catalogue::FindOutfitFitting(info.code);
  if (outfit) {
    for (const catalogue::OutfitPartInfo& part : catalogue::kOutfitParts) {
      for (DollLayer layer : {part.layer, part.gold}) {
        L(layer)->SetVisible(outfit->shows[part.part]);
      }
    }
    L(DollLayer::kWaistband)->SetLocalZOrder(outfit->waistband_z);
  }
  if (info.fit == catalogue::DressupFit::kAccessory) {
    if (zk::ui::Slider* slider = nodes_.slider) slider->SetVisible(true);
  }
  ToolCompleteParticle();
  // The background is not a doll layer, so the loop below can't reach it and its picture is
  // changed here.
  if (info.fit == catalogue::DressupFit::kBackground) {
    nodes_.background->SetTexture(FormatPattern(catalogue::kBackgroundPattern, n));
  }
  // The category's own layers wear the number.
  for (const catalogue::DollLayerInfo& layer : catalogue::kDollLayers) {
    if (layer.shows != info.code) continue;
    SkeletonSprite* sprite = L(layer.layer);
    if (layer.layer == DollLayer::kHairBack) {
      // Only some styles have hair behind the body.
      const bool back = catalogue::HasHairBack(n);
      sprite->SetVisible(back);
      // Skips SetImage as well, so no back picture is requested for a style that has none.
      if (!back) continue;
    }
    if (info.fit == catalogue::DressupFit::kAccessory) {
      sprite->SetVisible(true);
      sprite->SetOpacity(255);
      // The waistband's depth depends on the top being worn, so it is worked out afresh from TopNo
      // each time one is put on.
      if (layer.layer == DollLayer::kWaistband) {
        sprite->SetLocalZOrder(catalogue::WaistbandZFor(TopNo));
      }
    }
    SetImage(layer.layer, n);
  }
  if (outfit) {
    // Replaced garments are set back to 0 in the look. A number left behind would still count in
    // OutfitFor the next time the doll is dressed from the look.
    for (DressupCategory cleared : outfit->clears) {
      if (int32_t* number = dressup_look::ItemNumber(cleared)) *number = 0;
    }
  }
}

// Plays the sound and shows the sparkles of the active category. The sound comes before the
// category check, so it is heard even if there is no row to place a sparkle.
void DressupView::ToolCompleteParticle() {
  screen_kit::PlayEffect(catalogue::kSoundParticle);
  const catalogue::DressupCategoryInfo* effect = catalogue::FindDressupCategory(activeCategory);
  if (!effect) return;
  auto sparkle = [this, effect](catalogue::Point at) {
    // Named by their file, so dumps and tools tell the sparkles apart.
    const std::string file(effect->sparkle);
    zk::ParticleSystem* p =
        screen_kit::AddParticles(this, file, {at.x * sx_, at.y * sy_}, sx_, sy_);
    if (p) p->SetName(file);
  };
  sparkle(effect->sparkle_at);
  if (effect->second_sparkle_at) sparkle(*effect->second_sparkle_at);
}

// Ends the pause after a tap, whether or not ApplyItem ran.
void DressupView::ApplyEnable(float /*dt*/) {
  busy_ = false;
}
