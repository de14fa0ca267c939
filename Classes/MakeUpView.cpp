// Building the make-up screen from the look state.
#include "Classes/MakeUpView.h"

#include "Classes/ActivityMenuBar.h"
#include "Classes/AssetCatalogue.h"
#include "Classes/LookState.h"
#include "Classes/NativeInterface.h"
#include "Classes/PluginServices.h"
#include "Classes/PressedLook.h"
#include "Classes/ScreenKit.h"
#include "Classes/ScreenPictures.h"
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_listener.h"
#include "engine/formats/sheet_container.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "zk/build_settings.h"

using catalogue::FaceLayer;
using catalogue::FormatPattern;
using catalogue::ImageSource;
using screen_kit::AddParticles;
using screen_kit::DoubleScaled;

namespace {

// One blink lasts 3.2 s: 3 s with the eyes open, then 0.2 s closed.
constexpr float kBlinkOpen = 3.0f;
constexpr float kBlinkClosed = 0.2f;

// The key goes in before the first sheet is read; it is never logged.
void UseSheetKey() {
  for (int part = 0; part < 4; ++part) {
    zk::formats::SetSheetKeyPart(part, zk::build_settings::kSheetKey[part]);
  }
}

// A sprite of a file or of a sheet frame; an empty sprite when the picture is
// missing (the engine has logged it), so the layer still exists.
zk::Sprite* MakeSprite(const std::string& image, ImageSource source) {
  zk::Sprite* sprite = source == ImageSource::kSheetFrame
                           ? zk::Sprite::CreateWithSpriteFrameName(image)
                           : zk::Sprite::Create(image);
  return sprite ? sprite : zk::Sprite::Create();
}

// Adds a file picture to `parent` at draw order z and returns it. Through MakeSprite a missing
// picture still yields an empty sprite, so callers use the result unchecked.
zk::Sprite* AddFileSprite(zk::Node* parent, const std::string& file, zk::Vec2 position,
                          float scale_x, float scale_y, int z) {
  zk::Sprite* sprite = MakeSprite(file, ImageSource::kImageFile);
  sprite->SetPosition(position);
  sprite->SetScaleXY(scale_x, scale_y);
  parent->AddChild(sprite, z);
  return sprite;
}

// The blink's action tag, so that it can be restarted alone.
constexpr int kBlinkTag = 0xB1;

// The blink cycle from its open phase.
zk::Action* Blink(bool closed_layer) {
  // An open layer waits 3 s, hides, waits 0.2 s and shows; the closed layer does the reverse at
  // the same moments. The casts are needed because Show and Hide pointers share no type that the
  // conditional could pick itself.
  zk::FiniteTimeAction* first =
      closed_layer ? static_cast<zk::FiniteTimeAction*>(zk::Show::Create()) : zk::Hide::Create();
  zk::FiniteTimeAction* second =
      closed_layer ? static_cast<zk::FiniteTimeAction*>(zk::Hide::Create()) : zk::Show::Create();
  zk::Action* blink = zk::RepeatForever::Create(zk::Sequence::Create(
      zk::DelayTime::Create(kBlinkOpen), first, zk::DelayTime::Create(kBlinkClosed), second));
  blink->SetTag(kBlinkTag);
  return blink;
}

// The program state of `percent` from a fresh manager, so each layer keeps
// its own angle.
void Recolour(zk::Sprite* sprite, float percent) {
  HueManger* manager = HueManger::create();
  if (!manager) return;
  // Maps 0 to 100 percent onto 0 to 360 degrees, so 50 gives 180. Without a manager or state the
  // sprite keeps its own colours.
  if (zk::ProgramState* state = manager->getHueGLProgramState(percent / 100.0f * 360.0f)) {
    sprite->SetProgramState(state);
  }
}

}  // namespace

MakeUpView::MakeUpView() = default;
MakeUpView::~MakeUpView() = default;

// Takes out the frames that LoadSheets put into the shared cache. Both loops must run over the
// same sheet count and index pattern, or frames would stay behind.
void MakeUpView::Cleanup() {
  zk::SpriteFrameCache& frames = zk::SpriteFrameCache::Get();
  for (int sheet = 0; sheet < catalogue::kMakeupSheetCount; ++sheet) {
    frames.RemoveSpriteFramesFromFile(FormatPattern(catalogue::kMakeupSheetIndexPattern, sheet));
  }
  zk::Layer::Cleanup();
}

void MakeUpView::OnExit() {
  Layer::OnExit();
  // OnTouchBegan refuses touches while this is set, so it must not outlast a screen that was left
  // during a preview.
  isPreviewOn = false;
}

zk::Scene* MakeUpView::createScene() {
  return screen_kit::SceneWithLayer<MakeUpView>();
}

MakeUpView* MakeUpView::create() {
  return zk::CreateWith<MakeUpView>([](MakeUpView* layer) { return layer->Init(); });
}

// Builds the screen in an order the steps depend on. The layout factors come first, then the
// sheets the face layers draw from. Panels precede the picture lists, which take their size from
// the side panel. The menu bar needs the faces, panels and arrows, and creates the hand that
// BuildHandHint places. Listeners come after all the buttons they watch.
bool MakeUpView::Init() {
  if (!Layer::Init()) return false;
  GASetScreen(kScreenName);
  NativeInterface::showMoreButton(1);
  page_index_ = 1;
  // Agrees with the hairstyle list shown below and with Hairpercent as the slider's start, so a
  // first tap on a picture works before any tool is touched.
  activeCategory = catalogue::MakeupCategory::kHairstyle;
  // Runs ahead of the prefetch, so it cannot drop pictures that were only just decoded.
  screen_kit::PurgeTextures(true);
  UseSheetKey();  // before the prefetch, which opens the sheets too
  // The screen's pictures decode at once, ahead of the build that uses them.
  const zk::ScopedPrefetch prefetch(screen_pictures::MakeUp());

  const screen_kit::Layout l = screen_kit::CurrentLayout();
  w_ = l.w;
  h_ = l.h;
  sx_ = l.sx;
  sy_ = l.sy;
  fit_ = l.fit;
  const zk::Vec2 centre{w_ / 2, h_ / 2};

  const std::string bg = FormatPattern(catalogue::kBackgroundPattern, 1);
  // The same picture is added twice. This hidden copy has the sy_ scale of the face layers, while
  // the visible one uses the layout's cover scale.
  nodes_.reference_background = AddFileSprite(this, bg, centre, sy_, sy_, -5);
  nodes_.reference_background->SetVisible(false);
  nodes_.background = AddFileSprite(this, bg, centre, l.cover, l.cover, -2);
  nodes_.title =
      AddFileSprite(this, catalogue::kTitleLogo, {170 * sx_, 914 * sy_}, 0.6f * sx_, 0.6f * sx_, 0);
  nodes_.title->SetVisible(false);

  LoadSheets();
  AddParticles(this, catalogue::kParticleBackgroundSparkle, centre, sx_, sy_);
  AddParticles(this, catalogue::kParticleBackground, centre, sx_, sy_);
  BuildFaceLayers();
  BuildPanels();
  BuildPages();
  BuildPictureLists();
  BuildMenuBar();
  BuildSponges();

  HideAllscrolls();
  ShowList(catalogue::MakeupList::kHairstyles);
  RecolourAtStart();
  // Update uses both arrows without a null check, so it may only start once BuildPages has made
  // them.
  ScheduleUpdate();
  BuildHandHint();
  BuildListeners();
  screen_kit::SetInputGate(true);
  return true;
}

void MakeUpView::LoadSheets() {
  // Sets the same parts Init has already set, so this method does not rely on its caller having
  // done so.
  UseSheetKey();
  zk::SpriteFrameCache& frames = zk::SpriteFrameCache::Get();
  for (int sheet = 0; sheet < catalogue::kMakeupSheetCount; ++sheet) {
    frames.AddSpriteFramesWithFile(FormatPattern(catalogue::kMakeupSheetIndexPattern, sheet),
                                   FormatPattern(catalogue::kMakeupSheetTexturePattern, sheet));
  }
}

// Creates one layer at the screen centre or at its own face point and files it under its enum
// value, where nodes_.Face finds it.
zk::Sprite* MakeUpView::AddFaceLayer(FaceLayer layer, const std::string& image) {
  const catalogue::FaceLayerInfo& info = catalogue::GetFaceLayer(layer);
  zk::Sprite* sprite = MakeSprite(image, info.source);
  sprite->SetScale(sy_);
  sprite->SetPosition(info.anchor == catalogue::FaceAnchor::kScreenCentre ? zk::Vec2{w_ / 2, h_ / 2}
                                                                          : FacePoint(info.point));
  // The layers share z 0, so the order of adding decides which lies on top. Reordering the rows of
  // kFaceLayers would change how the face is stacked.
  AddChild(sprite, 0);
  nodes_.face[static_cast<size_t>(layer)] = sprite;
  return sprite;
}

void MakeUpView::BuildFaceLayers() {
  // Bottom to top, each as its row says the look starts it: the chosen item's
  // picture (where the layer has one for it) or the start picture.
  for (const catalogue::FaceLayerInfo& info : catalogue::kFaceLayers) {
    const int chosen = makeup_panel::ChosenItem(info);
    // A layer without a has_picture test has a picture for whatever item is chosen. Where the test
    // says no, the layer still gets its start picture but is hidden, and Apply can show it later.
    const bool has_picture = !info.has_picture || info.has_picture(chosen);
    const catalogue::LayerStartLook look =
        catalogue::StartLook(info.start, chosen, info.flag && *LookFlag(*info.flag));
    zk::Sprite* sprite = AddFaceLayer(info.layer, look.chosen_picture && has_picture
                                                      ? makeup_panel::FacePicture(info, chosen)
                                                      : std::string(info.start_image));
    if (look.opacity) sprite->SetOpacity(*look.opacity);
    if (look.hidden || !has_picture) sprite->SetVisible(false);
  }
  // Has to follow the loop, since it needs the eye and lash layers to exist. It also sets their
  // visibility anew; an opacity set in the loop survives it.
  StartBlink();
  BuildHitRegions();
}

// Starts the blink, or restarts it from the open phase. The layers are started together so that
// the closed lashes appear just as the open eye, lens and lashes vanish.
void MakeUpView::StartBlink() {
  for (FaceLayer layer :
       {FaceLayer::kOpenEye, FaceLayer::kLens, FaceLayer::kNaturalLashes, FaceLayer::kOpenLashes}) {
    // Stopping by tag ends only the old blink and leaves other actions on the layer running.
    // Without it a restart would leave two cycles fighting over visibility.
    nodes_.Face(layer)->StopActionByTag(kBlinkTag);
    nodes_.Face(layer)->SetVisible(true);
    nodes_.Face(layer)->RunAction(Blink(false));
  }
  zk::Sprite* closed = nodes_.Face(FaceLayer::kClosedLashes);
  closed->StopActionByTag(kBlinkTag);
  closed->SetVisible(false);
  closed->RunAction(Blink(true));
}

void MakeUpView::BuildHitRegions() {
  // Behind the background: only their rectangles matter.
  const zk::Vec2 centre{w_ / 2, h_ / 2};
  // Offsets are measured from the screen centre, with x and y scaled separately.
  auto at = [&](catalogue::Point offset) {
    return zk::Vec2{centre.x + offset.x * sx_, centre.y + offset.y * sy_};
  };
  nodes_.eyelid_region = AddFileSprite(this, catalogue::kEyelidRegion,
                                       at(catalogue::kEyelidRegionOffset), sy_, sy_, -1000);
  nodes_.cheek_region = AddFileSprite(this, catalogue::kCheekRegion,
                                      at(catalogue::kCheekRegionOffset), sy_, sy_, -100);
  nodes_.lip_region =
      AddFileSprite(this, catalogue::kLipRegion, at(catalogue::kLipRegionOffset), sy_, sy_, -100);
}

// The side panel hangs in panel_layer, so it disappears when TurnPage hides that layer. The bottom
// panel belongs to the view itself and stays.
void MakeUpView::BuildPanels() {
  zk::Layer* panel = zk::Layer::Create();
  AddChild(panel, 0);
  nodes_.panel_layer = panel;
  nodes_.bottom_panel =
      AddFileSprite(this, catalogue::kBottomOptionPanel, {w_ / 2, 87 * sy_}, sx_, sy_, 0);
  nodes_.side_panel =
      AddFileSprite(panel, catalogue::kSidePanel, {702 * sx_, 574 * sy_}, fit_, fit_, 0);
  nodes_.probe = AddFileSprite(this, catalogue::kProbe, {w_ / 2, h_ / 2}, 2 * sx_, 2 * sx_, 1000);
  nodes_.probe->SetVisible(false);
}

void MakeUpView::BuildPages() {
  using catalogue::MakeupToolKind;
  for (auto& page : nodes_.pages) {
    zk::Layer* layer = zk::Layer::Create();
    // Pages wait off to the side until TurnPage slides them in. Only the first is moved to the
    // origin, matching page_index_ = 1.
    layer->SetPosition({3000, 0});
    AddChild(layer, 0);
    page = layer;
  }
  nodes_.pages[0]->SetPosition({0, 0});

  // Repeated tools are numbered by their order in kMakeupTools. The first pencil row becomes
  // pencils[0], which TouchPencils reads as eyebrow 1, and the mascara rows must follow the order
  // of kMascaras, because TouchMascaras pairs the two by index.
  size_t cleaner = 0, pencil = 0, mascara = 0;
  for (const catalogue::MakeupToolPlacement& tool : catalogue::kMakeupTools) {
    zk::Sprite* sprite = AddFileSprite(
        nodes_.pages[static_cast<size_t>(tool.page - 1)], std::string(tool.image),
        {DoubleScaled(tool.position.x, sx_), DoubleScaled(tool.position.y, sy_)}, sx_, sx_, 0);
    // A kind with a slot of its own is stored here. Kinds without one fall through to the switch,
    // which files them in arrays.
    if (zk::Sprite** slot = nodes_.ToolSlot(tool.kind)) {
      *slot = sprite;
      continue;
    }
    switch (tool.kind) {
      case MakeupToolKind::kCleaner:
        // at() checks the index, so a table with more rows than the array has places fails here
        // instead of writing past its end.
        nodes_.cleaners.at(cleaner++) = sprite;
        break;
      case MakeupToolKind::kEyebrowPencil:
        nodes_.pencils.at(pencil++) = sprite;
        break;
      case MakeupToolKind::kMascara:
        nodes_.mascaras.at(mascara++) = sprite;
        break;
      default:
        break;
    }
  }

  const zk::Vec2 finish{catalogue::kFinishButtonPosition.x * sx_,
                        catalogue::kFinishButtonPosition.y * sy_};
  // Being a child of the last page, it slides in and out with that page, while the arrows belong
  // to the view and stay put.
  nodes_.finish_button =
      AddFileSprite(nodes_.pages.back(), catalogue::kFinishButtonImage, finish, sy_, sy_, 0);
  nodes_.finish_button->RunAction(
      zk::RepeatForever::Create(screen_kit::PressAnimation(sy_, 0.9f, 0.5f)));
  nodes_.next_button = AddFileSprite(this, catalogue::kPageNextButton, finish, sy_, sy_, 0);
  nodes_.back_button =
      AddFileSprite(this, catalogue::kPageBackButton, {45 * sx_, 159 * sy_}, sy_, sy_, 0);
  // On frames narrower than 3:4 the arrows would stand over the edges.
  for (zk::Sprite* control : {nodes_.finish_button, nodes_.next_button, nodes_.back_button}) {
    screen_kit::KeepInFrame(control);
  }
  // Saved after KeepInFrame may have shifted the arrow, because Update returns it to this place on
  // each frame outside the last page.
  next_place_ = nodes_.next_button->GetPosition();
}

// Fills one scroll view with the buttons of all the picture lists. The lists lie over each other
// from the same first position, and nodes_.lists keeps them apart, in the order of
// kMakeupPictureLists.
void MakeUpView::BuildPictureLists() {
  zk::ui::ScrollView* scroll = zk::ui::ScrollView::Create();
  // Size and spacing from one factor, so the pictures tile without gaps.
  const float width = nodes_.side_panel->GetContentSize().width * fit_;
  scroll->SetContentSize(
      {width, catalogue::kListCellHeight * fit_ * catalogue::kListViewHeightFactor});
  scroll->SetAnchorPoint({0.5f, 0.5f});
  const zk::Vec2 side = nodes_.side_panel->GetPosition();
  scroll->SetPosition({side.x + 10 * fit_, side.y});
  scroll->SetDirectionalPadEnabled(false);
  nodes_.panel_layer->AddChild(scroll, 200);
  nodes_.scroll = scroll;

  const zk::Size view = scroll->GetContentSize();
  for (size_t i = 0; i < std::size(catalogue::kMakeupPictureLists); ++i) {
    const catalogue::MakeupPictureList& list = catalogue::kMakeupPictureLists[i];
    zk::Vec2 position{view.width / 2, view.height / catalogue::kListFirstDivisor};
    for (int n = list.first; n <= list.last; ++n) {
      const std::string image = FormatPattern(list.button_pattern, n);
      zk::ui::Button* button = zk::ui::Button::Create(image, image, image);
      if (button) {
        // This is how ChooseItem learns list and item from a tap, so the tag ranges of two lists
        // must not overlap.
        button->SetTag(list.tag_base + n);
        // At scale 0 a button is invisible, which keeps the overlapping lists from showing through
        // each other until one is opened.
        button->SetScale(0);
        button->SetPosition(position);
        button->AddClickEventListener([this](zk::Ref* sender) { onOptionButtonCallback(sender); });
        scroll->AddChild(button, 100);
        nodes_.lists[i].push_back(button);
      }
      // Advances even when a button could not be made, so a missing picture leaves a gap and the
      // others keep their places. With a spacing of 100 and fit_ 0.5 each button sits 50 further
      // along y.
      position.y += list.spacing * fit_;
    }
  }
}

void MakeUpView::BuildSponges() {
  // Idle sponges wait far outside the screen instead of being hidden.
  const zk::Vec2 parked{w_ / 2, 50000 * sy_};
  nodes_.eye_glow_sponge = AddFileSprite(this, catalogue::kGlowSpongeImage, parked, sx_, sx_, 0);
  nodes_.cheek_sponge = AddFileSprite(this, catalogue::kGlowSpongeImage, parked, sx_, sx_, 0);
  nodes_.remover_sponge = AddFileSprite(this, catalogue::kRemoverSpongeImage, parked, sx_, sx_, 0);
}

// Brings back the saved colours on the freshly built face. A layer that shows no category is
// passed over, and TakesHueAtStart decides for the rest from the chosen item and percent.
void MakeUpView::RecolourAtStart() {
  huemanger = HueManger::create();
  for (const catalogue::FaceLayerInfo& info : catalogue::kFaceLayers) {
    const catalogue::MakeupCategoryInfo* category = catalogue::FindMakeupCategory(info.shows);
    if (!category) continue;
    const float percent = *LookPercent(category->percent);
    if (catalogue::TakesHueAtStart(info.hue_at_start, makeup_panel::ChosenItem(info), percent)) {
      Recolour(nodes_.Face(info.layer), percent);
    }
  }
}

void MakeUpView::BuildHandHint() {
  // The hand already exists here: BuildMenuBar made it without adding it to the view, so that
  // method must have run.
  nodes_.hand->SetPosition({129 * sx_, 765 * sy_});
  nodes_.hand->SetScale(sy_);
  AddChild(nodes_.hand, 100);
  // The two moves cancel out, 100 x sy_ down and the same up, so the hand does not drift however
  // long it repeats.
  nodes_.hand->RunAction(zk::RepeatForever::Create(zk::Sequence::Create(
      zk::MoveBy::Create(1.0f, {0, -100 * sy_}), zk::MoveBy::Create(1.0f, {0, 100 * sy_}))));
}

void MakeUpView::BuildListeners() {
  const MakeUpNodes& n = nodes_;
  // A button later in the list is asked first where two overlap.
  std::vector<zk::Node*> buttons;
  for (const catalogue::MakeupToolPlacement& tool : catalogue::kMakeupTools) {
    // Tools that stand more than once are left out here and come from their own arrays below.
    if (catalogue::StandsOnce(tool.kind)) buttons.push_back(n.Tool(tool.kind));
  }
  buttons.insert(buttons.end(), {n.finish_button, n.next_button, n.back_button});
  buttons.insert(buttons.end(), n.cleaners.begin(), n.cleaners.end());
  buttons.insert(buttons.end(), n.pencils.begin(), n.pencils.end());
  buttons.insert(buttons.end(), n.mascaras.begin(), n.mascaras.end());
  pressed_look::Attach(this, std::move(buttons));
  zk::EventListenerTouchOneByOne* touches = zk::EventListenerTouchOneByOne::Create();
  touches->on_touch_began = [this](zk::Touch* touch, zk::Event*) { return OnTouchBegan(touch); };
  touches->on_touch_moved = [this](zk::Touch* touch, zk::Event*) { OnTouchMoved(touch); };
  touches->on_touch_ended = [this](zk::Touch* touch, zk::Event*) { OnTouchEnded(touch); };
  zk::Director::Get().GetEventDispatcher().AddListenerWithSceneGraphPriority(touches, this);
  // The menu bar may have failed to build; the screen then runs without its back key.
  if (bar_) bar_->RegisterBackKey();
}

// Hands the menu bar the nodes it works on, so they must be built by now. Pages, arrows and layers
// are passed as pointers, not copies.
void MakeUpView::BuildMenuBar() {
  auto face = [this](FaceLayer layer) { return nodes_.Face(layer); };
  ActivityMenuBar::Activity a;
  a.layer = this;
  a.sx = sx_;
  a.sy = sy_;
  a.page_arrows = {nodes_.next_button, nodes_.back_button};
  a.pages.assign(nodes_.pages.begin(), nodes_.pages.end());
  a.bottom_panel = nodes_.bottom_panel;
  a.side_panel_layer = nodes_.panel_layer;
  // The hand is made now for the bar and added last (BuildHandHint), over the menu.
  nodes_.hand = MakeSprite(catalogue::kHandHint, ImageSource::kImageFile);
  a.slider_hint = nodes_.hand;
  a.title_logo = nodes_.title;
  a.eye_open = face(FaceLayer::kOpenEye);
  a.lashes_open = face(FaceLayer::kOpenLashes);
  a.eye_colour = face(FaceLayer::kLens);
  a.lashes_closed = face(FaceLayer::kClosedLashes);
  a.shown_in_pictures = {face(FaceLayer::kNaturalLashes)};
  a.start_percent = Hairpercent;
  // Passes the address of the member, because MoveItem replaces the manager later and the bar must
  // see the new one.
  a.hue_manager = &huemanger;
  // Asked at the time of use, so the bar follows the tool chosen last. The number is the same cast
  // of the category that each hue row below carries, which lets the two be matched.
  a.active_category = [this] { return static_cast<int>(activeCategory); };
  a.log_preview_state = true;
  // One hue row per category: the percent its slider moves and every face
  // layer that shows it.
  for (const catalogue::MakeupCategoryInfo& c : catalogue::kMakeupCategories) {
    ActivityMenuBar::HueRow row{static_cast<int>(c.code),
                                LookPercent(c.percent),
                                c.hue_needs_layer ? face(c.face) : nullptr,
                                {}};
    for (const catalogue::FaceLayerInfo& layer : catalogue::kFaceLayers) {
      if (layer.shows == c.code) row.layers.push_back(face(layer.layer));
    }
    a.hue_rows.push_back(std::move(row));
  }
  bar_ = ActivityMenuBar::create(std::move(a));
  // Without a bar there is no slider, which is why the code that shows or enables it tests for
  // null first.
  nodes_.slider = bar_ ? bar_->GetSlider() : nullptr;
}
