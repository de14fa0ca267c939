/*
 * Builds a layer that shows one engine feature per panel and reports widget input in a status
 * line. Init calls one Add method per part; each creates its nodes, places them with the shared
 * layout functions and returns false if something could not be made. Widget callbacks all lead to
 * ShowEvent, which keeps the latest text and displays it. Update advances a hue angle that the
 * shader's program state was created with. The assets are opened by bare file name, so
 * WriteDemoAssets must have run, and its directory must be searchable, before the layer is
 * created.
 */
#include "tools/engine_demo/demo_layer.h"

#include <cstdio>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/core/log.h"
#include "engine/particles/particle_system.h"
#include "engine/render/animation.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "skeleton/skeleton_animation.h"
#include "tools/engine_demo/demo_assets.h"
#include "tools/engine_demo/demo_layout.h"
#include "tools/engine_demo/hue_rotation.h"

namespace zk::demo {
namespace {

constexpr const char* kFont = "Arial";
constexpr Color3B kCaptionColor{196, 202, 222};
// At 90 degrees per second the hue makes a full turn every 4 seconds.
constexpr float kHueDegreesPerSecond = 90;
constexpr int kListButtons = 6;

// Returns null when the font label cannot be created, so callers check the result before using it.
Label* MakeLabel(const std::string& text, float size, Color3B color) {
  Label* label = Label::CreateWithSystemFont(text, kFont, size);
  if (label) label->SetColor(color);
  return label;
}

}  // namespace

DemoLayer* DemoLayer::Create() {
  return CreateWith<DemoLayer>([](DemoLayer* layer) { return layer->Init(); });
}

bool DemoLayer::Init() {
  if (!Layer::Init()) return false;
  // Every part is tried so that one log names each missing piece.
  bool ok = AddPanels();
  // The call stands to the left of && on purpose: `ok && AddSprite()` would skip the call after an
  // earlier failure. AddPanels comes first because it creates the status label that ShowEvent
  // writes to.
  ok = AddSprite() && ok;
  ok = AddSheetFrame() && ok;
  ok = AddHueShader() && ok;
  ok = AddLabel() && ok;
  ok = AddParticles() && ok;
  ok = AddSkeleton() && ok;
  ok = AddMenuAndButton() && ok;
  ok = AddScrollViewAndSlider() && ok;
  if (!ok) return false;
  // Updates are scheduled only once every part exists, so a half-built layer does not start
  // ticking.
  ScheduleUpdate();
  return true;
}

bool DemoLayer::AddPanels() {
  // Captions are matched to panels by index, so their order must follow the values of the Panel
  // enum. A panel added there needs a caption here too, or its slot holds a null pointer.
  static constexpr const char* kCaptions[kPanelCount] = {
      "Sprite",    "Sheet frame", "Hue shader",   "Label",
      "Particles", "Skeleton",    "Menu, button", "Scroll, slider"};
  for (int i = 0; i < kPanelCount; ++i) {
    const Rect r = PanelRect(static_cast<Panel>(i));
    LayerColor* panel = LayerColor::Create(kPanelColor, r.size.width, r.size.height);
    Label* caption = MakeLabel(kCaptions[i], 16, kCaptionColor);
    if (!panel || !caption) return false;
    panel->SetPosition(r.origin);
    // Order -1 keeps the panel behind the captions and demo nodes, which are added at the default
    // order.
    AddChild(panel, -1);
    caption->SetPosition(r.MidX(), r.MaxY() - 16);
    AddChild(caption);
  }
  const Rect strip = StatusRect();
  LayerColor* bar = LayerColor::Create(kPanelColor, strip.size.width, strip.size.height);
  status_ = MakeLabel("", 16, {255, 255, 255});
  if (!bar || !status_) return false;
  bar->SetPosition(strip.origin);
  AddChild(bar, -1);
  // Anchoring at the middle of the left edge keeps the start of the text fixed while its length
  // changes from event to event.
  status_->SetAnchorPoint({0, 0.5f});
  status_->SetPosition(strip.MinX() + 12, strip.MidY());
  AddChild(status_);
  // Shows the starting text through the same path as later events. The argument is the member that
  // ShowEvent assigns to, which is a harmless self-assignment.
  ShowEvent(last_event_);
  return true;
}

bool DemoLayer::AddSprite() {
  Sprite* sprite = Sprite::Create(assets::kSprite);
  if (!sprite) return false;
  sprite->SetPosition(ContentCentre(Panel::kSprite));
  // Turning about its centre keeps the centre pixel the picture's colour.
  sprite->RunAction(RepeatForever::Create(RotateBy::Create(6, 360)));
  AddChild(sprite);
  return true;
}

bool DemoLayer::AddSheetFrame() {
  SpriteFrameCache& frames = SpriteFrameCache::Get();
  // The index has to be loaded first, since the frame lookups and the sprite below find frames by
  // name in this cache.
  if (!frames.AddSpriteFramesWithFile(assets::kSheetIndex)) return false;
  std::vector<SpriteFrame*> gems;
  for (const char* name : assets::kSheetFrames) {
    SpriteFrame* frame = frames.GetSpriteFrameByName(name);
    if (!frame) {
      LogError("Engine demo: frame %s missing from %s", name, assets::kSheetIndex);
      return false;
    }
    gems.push_back(frame);
  }
  Sprite* gem = Sprite::CreateWithSpriteFrameName(assets::kSheetFrames[0]);
  // Two frames at 0.5 s each make a blink cycle of one second.
  Animation* blink = Animation::CreateWithSpriteFrames(gems, 0.5f);
  if (!gem || !blink) return false;
  gem->SetScale(2.5f);
  gem->SetPosition(ContentCentre(Panel::kSheetFrame));
  gem->RunAction(RepeatForever::Create(Animate::Create(blink)));
  AddChild(gem);
  return true;
}

// Draws the same picture twice and gives only the right-hand copy the hue program state, so the
// left one stays as a reference. The state is created with `hue_angle_`, the value Update changes
// each tick. With 64-wide pictures centred 42 to either side, a gap of 20 remains between them.
bool DemoLayer::AddHueShader() {
  const Vec2 c = ContentCentre(Panel::kHueShader);
  Sprite* plain = Sprite::Create(assets::kHueSource);
  Sprite* turned = Sprite::Create(assets::kHueSource);
  ProgramState* state = CreateHueProgramState(hue_angle_);
  if (!plain || !turned || !state) return false;
  plain->SetPosition(c.x - 42, c.y);
  turned->SetPosition(c.x + 42, c.y);
  turned->SetProgramState(state);
  AddChild(plain);
  AddChild(turned);
  const float below = c.y - 50;
  Label* plain_caption = MakeLabel("picture", 13, kCaptionColor);
  Label* turned_caption = MakeLabel("turning", 13, kCaptionColor);
  if (!plain_caption || !turned_caption) return false;
  plain_caption->SetPosition(c.x - 42, below);
  turned_caption->SetPosition(c.x + 42, below);
  AddChild(plain_caption);
  AddChild(turned_caption);
  return true;
}

bool DemoLayer::AddLabel() {
  Label* title = MakeLabel("Zelkiana", 40, {255, 255, 255});
  if (!title) return false;
  title->SetPosition(ContentCentre(Panel::kLabel));
  AddChild(title);
  return true;
}

bool DemoLayer::AddParticles() {
  ParticleSystem* fountain = ParticleSystem::Create(assets::kParticles);
  if (!fountain) return false;
  const Rect r = PanelRect(Panel::kParticles);
  fountain->SetPosition(r.MidX(), r.MinY() + 40);
  // A fixed seed gives the random variation the same starting point on each run.
  fountain->SetSeed(7);
  AddChild(fountain);
  return true;
}

bool DemoLayer::AddSkeleton() {
  auto* arm =
      skel::SkeletonAnimation::CreateWithFiles(assets::kSkeletonJson, assets::kSkeletonAtlas);
  if (!arm) return false;
  // Plays the animation looped on track 0. The name must exist in the skeleton JSON, and its first
  // and last keys hold equal values, so the loop restarts without a jump.
  if (!arm->SetAnimation(0, assets::kSkeletonAnimation, true)) return false;
  const Rect r = PanelRect(Panel::kSkeleton);
  // The arm reaches out to the right of the root, so the root is set 30 left of the panel's middle
  // to make room.
  arm->SetPosition(r.MidX() - 30, r.MinY() + 80);
  AddChild(arm);
  return true;
}

bool DemoLayer::AddMenuAndButton() {
  const WidgetPlaces places = GetWidgetPlaces();
  auto* item = ui::MenuItemImage::Create(assets::kMenuItem, assets::kMenuItemPressed,
                                         [this](Ref*) { ShowEvent("menu item tapped"); });
  auto* off = ui::MenuItemImage::Create(assets::kToggleOff, assets::kToggleOff, nullptr);
  auto* on = ui::MenuItemImage::Create(assets::kToggleOn, assets::kToggleOn, nullptr);
  if (!item || !off || !on) return false;
  // The order {off, on} fixes the indices: 0 is off and 1 is on, which the callback relies on. The
  // two inner items have no callbacks of their own, so a tap is reported once, by the toggle. The
  // callbacks here capture a bare `this`, so the widgets must not outlive the layer.
  ui::MenuItemToggle* toggle = ui::MenuItemToggle::Create({off, on}, [this](Ref* sender) {
    auto* t = static_cast<ui::MenuItemToggle*>(sender);
    ShowEvent(t->GetSelectedIndex() == 1 ? "toggle on" : "toggle off");
  });
  if (!toggle) return false;
  item->SetPosition(places.menu_item);
  toggle->SetPosition(places.toggle);
  ui::Menu* menu = ui::Menu::Create({item, toggle});
  if (!menu) return false;
  // With the menu at the origin, the item positions, which are given in layer coordinates, apply
  // unchanged.
  menu->SetPosition(0, 0);
  AddChild(menu);

  ui::Button* button = ui::Button::Create(assets::kButton, assets::kButtonPressed);
  Label* text = MakeLabel("Button", 18, {255, 255, 255});
  if (!button || !text) return false;
  button->SetPosition(places.button);
  const Size s = button->GetContentSize();
  // Child positions count from the button's lower left corner, so half the size centres the text:
  // (75, 22) for a 150 x 44 button.
  text->SetPosition(s.width / 2, s.height / 2);
  button->AddChild(text);
  button->AddClickEventListener([this](Ref*) { ShowEvent("button clicked"); });
  AddChild(button);
  return true;
}

bool DemoLayer::AddScrollViewAndSlider() {
  const WidgetPlaces places = GetWidgetPlaces();
  ui::ScrollView* list = ui::ScrollView::Create();
  if (!list) return false;
  list->SetAnchorPoint({0, 0});
  list->SetPosition(places.scroll_view_origin);
  list->SetContentSize(places.scroll_view);
  constexpr float kStep = 42;
  // Six rows of 42 plus 8 spare give an inner height of 260.
  const float inner_height = kStep * kListButtons + 8;
  list->SetInnerContainerSize({places.scroll_view.width, inner_height});
  for (int i = 0; i < kListButtons; ++i) {
    ui::Button* entry = ui::Button::Create(assets::kListButton, assets::kListButtonPressed);
    const std::string name = "Item " + std::to_string(i + 1);
    Label* text = MakeLabel(name, 15, {255, 255, 255});
    if (!entry || !text) return false;
    // Heights count from the bottom, so subtracting puts the first item at the top: row 0 is
    // centred at 260 - 4 - 21 = 235 and row 5 at 25. With 34-high buttons that leaves 8 between
    // rows and 8 at either end.
    entry->SetPosition(places.scroll_view.width / 2, inner_height - 4 - kStep * (i + 0.5f));
    const Size s = entry->GetContentSize();
    text->SetPosition(s.width / 2, s.height / 2);
    entry->AddChild(text);
    // The name is captured by value because the loop's string is gone by the time a click arrives.
    entry->AddClickEventListener([this, name](Ref*) { ShowEvent(name + " clicked"); });
    list->AddChild(entry);
  }
  AddChild(list);

  ui::Slider* slider = ui::Slider::Create(assets::kSliderBar, assets::kSliderProgress,
                                          assets::kSliderThumb, assets::kSliderThumbPressed);
  if (!slider) return false;
  slider->SetPosition(places.slider);
  slider->SetRotation(-90);  // 0 % at the bottom
  // The starting value is set before the listener is attached, so it does not replace the initial
  // status text.
  slider->SetPercent(30);
  slider->AddEventListener([this](ui::Slider* sender, ui::Slider::EventType type) {
    if (type == ui::Slider::EventType::kPercentChanged) {
      ShowEvent("slider " + std::to_string(sender->GetPercent()) + "%");
    }
  });
  AddChild(slider);
  return true;
}

// The text is stored even when there is no status label yet, so `last_event_` holds the latest
// event either way.
void DemoLayer::ShowEvent(const std::string& event) {
  last_event_ = event;
  if (status_) status_->SetString("Last event: " + event);
}

void DemoLayer::Update(float dt) {
  *hue_angle_ += kHueDegreesPerSecond * dt;
  // One subtraction is enough while a tick adds less than 360 degrees, that is, for `dt` under 4
  // s. For example, 359 plus a 0.1 s tick gives 368, which wraps to 8.
  if (*hue_angle_ >= 360) *hue_angle_ -= 360;
}

// Returns null if either the scene or the layer cannot be made, and then leaves `*layer`
// untouched. `layer` may be null when the caller does not need the pointer; otherwise it receives
// the layer that is now the scene's child.
Scene* CreateDemoScene(DemoLayer** layer) {
  Scene* scene = Scene::Create();
  DemoLayer* demo = DemoLayer::Create();
  if (!scene || !demo) return nullptr;
  scene->AddChild(demo);
  if (layer) *layer = demo;
  return scene;
}

}  // namespace zk::demo
