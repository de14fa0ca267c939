/*
 * Builds a folding row of buttons and a hue slider onto an activity's layer and turns their events
 * into changes of the nodes the activity handed over. Build stores that description in a_, and the
 * handlers work from it; button taps and slider events first pass Guarded, so an open popup or
 * leave confirmation swallows them. Unfold and Fold move the same five buttons between one shared
 * place and their own, and neither starts while a button still moves. Pictures take a longer path:
 * TakePicture rearranges the screen, draws it, restores it and saves the file, and for a gallery
 * copy awaiting_save_ stays set until HostSavedPicture brings the host's report back.
 */
#include "Classes/ActivityMenuBar.h"

#include <memory>

#include "Classes/AssetCatalogue.h"
#include "Classes/HueManger.h"
#include "Classes/LoadingScreenToLevel.h"
#include "Classes/LookState.h"
#include "Classes/NativeInterface.h"
#include "Classes/SavePopup.h"
#include "Classes/ScreenKit.h"
#include "engine/actions/actions.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/event_listener.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/message_box.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/ui/menu.h"

namespace {

using screen_kit::DoubleScaled;

void SetShown(zk::Node* node, bool shown) {
  if (node) node->SetVisible(shown);
}

void SetShown(const std::vector<zk::Node*>& nodes, bool shown) {
  for (zk::Node* node : nodes) SetShown(node, shown);
}

// Four moves down and up that end where they started.
zk::FiniteTimeAction* Bob(float sy) {
  const float d = 50 * sy;
  // Four moves of 0.25 s fill exactly the 1 s of kTravelTime, so the bob and the straight move
  // that Travel runs beside it end together. Changing one of the two constants alone breaks that.
  const float t = ActivityMenuBar::kBobTime;
  return zk::Sequence::Create(zk::MoveBy::Create(t, {0, -d}), zk::MoveBy::Create(t, {0, d}),
                              zk::MoveBy::Create(t, {0, -d}), zk::MoveBy::Create(t, {0, d}));
}

// A 1 s move to `to` while bobbing twice.
zk::FiniteTimeAction* Travel(float sy, zk::Vec2 to) {
  return zk::Spawn::Create(Bob(sy), zk::MoveTo::Create(ActivityMenuBar::kTravelTime, to));
}

}  // namespace

ActivityMenuBar::ActivityMenuBar() = default;
ActivityMenuBar::~ActivityMenuBar() = default;

ActivityMenuBar* ActivityMenuBar::create(Activity activity) {
  return zk::CreateWith<ActivityMenuBar>(
      [&activity](ActivityMenuBar* bar) { return bar->Build(std::move(activity)); });
}

bool ActivityMenuBar::Build(Activity activity) {
  // The layer is the one node the bar cannot do without, so it is checked before anything is moved
  // or built.
  if (!activity.layer || !Init()) return false;
  a_ = std::move(activity);
  // HostSavedPicture looks for bars exactly two levels below the scene, so the bar must stay a
  // direct child of the layer. The callbacks below capture a bare `this` and rely on the bar
  // living as long as the menu and the slider beside it.
  a_.layer->AddChild(this);
  using zk::ui::MenuItemImage;
  using zk::ui::MenuItemToggle;
  const float sx = a_.sx;

  settings_ = MenuItemImage::Create(catalogue::kMenuSettingsButton, catalogue::kMenuSettingsButton,
                                    [this](zk::Ref*) { menuSettingsCallback(); });
  home_ = MenuItemImage::Create(catalogue::kMenuHomeButton, catalogue::kMenuHomeButton,
                                [this](zk::Ref*) { menuChooseOptionCallback(); });
  share_ = MenuItemImage::Create(catalogue::kMenuShareButton, catalogue::kMenuShareButton,
                                 [this](zk::Ref*) { menuShareCallback(); });
  // Both states carry the same picture; only the selected index differs, and menuPreviewCallback
  // reads index 1 as preview on.
  preview_ = MenuItemToggle::Create(
      {MenuItemImage::Create(catalogue::kMenuPreviewButton, catalogue::kMenuPreviewButton, {}),
       MenuItemImage::Create(catalogue::kMenuPreviewButton, catalogue::kMenuPreviewButton, {})},
      [this](zk::Ref*) { ToggleTapped(preview_, &ActivityMenuBar::menuPreviewCallback); });
  save_ = MenuItemImage::Create(catalogue::kMenuSaveButton, catalogue::kMenuSaveButton,
                                [this](zk::Ref*) { menuShareCallbackAndroid(); });
  // The state that matches the current setting comes first, so it shows.
  MenuItemImage* on =
      MenuItemImage::Create(catalogue::kMenuMusicOnButton, catalogue::kMenuMusicOnButton, {});
  MenuItemImage* off =
      MenuItemImage::Create(catalogue::kMenuMusicOffButton, catalogue::kMenuMusicOffButton, {});
  std::vector<zk::ui::MenuItem*> music_states;
  if (Sound_flag) {
    music_states = {on, off};
  } else {
    music_states = {off, on};
  }
  music_ = MenuItemToggle::Create(music_states, [this](zk::Ref*) {
    ToggleTapped(music_, &ActivityMenuBar::menuMusicCallback);
  });

  std::vector<zk::ui::MenuItem*> items;
  for (zk::ui::MenuItem* item : std::initializer_list<zk::ui::MenuItem*>{
           home_, save_, music_, share_, preview_, settings_}) {
    // A button that could not be created is left out here and in Folding, so the bar still works
    // with the others.
    if (!item) continue;
    item->SetScale(sx);
    // All the buttons start stacked on the settings place, which is also where Fold brings them
    // back to.
    item->SetPosition(SettingsPlace());
    items.push_back(item);
  }
  menu_ = zk::ui::Menu::Create(items);
  if (menu_) {
    menu_->SetPosition(0, 0);
    if (a_.layer) a_.layer->AddChild(menu_, kMenuZ);
  }
  // Only the settings button can be seen and used until the bar unfolds.
  for (zk::ui::MenuItem* item : Folding()) {
    item->SetCascadeOpacityEnabled(true);
    item->SetOpacity(0);
    item->SetEnabled(false);
  }

  slider_ = zk::ui::Slider::Create(catalogue::kHueSliderBar, catalogue::kHueSliderBar,
                                   catalogue::kHueSliderThumb, catalogue::kHueSliderThumb);
  if (slider_) {
    slider_->SetPosition(SliderPlace());
    slider_->AddEventListener([this](zk::ui::Slider* sender, zk::ui::Slider::EventType type) {
      sliderEvent(sender, type);
    });
    if (a_.layer) a_.layer->AddChild(slider_, kSliderZ);
    slider_->SetRotation(90);
    slider_->SetScale(sx);
    // The cast drops the fraction, so a start of 42.9 puts the thumb at 42.
    slider_->SetPercent(static_cast<int>(a_.start_percent));
  }
  return true;
}

// The index is not checked: i must be 0 to 5, where 0 is the settings place and 5 the farthest
// one, at design x 518.859.
zk::Vec2 ActivityMenuBar::Place(int i) const {
  return {DoubleScaled(kPlaceX[i], a_.sx), DoubleScaled(kBarY, a_.sy)};
}

zk::Vec2 ActivityMenuBar::SliderPlace() const {
  return {DoubleScaled(kSliderX, a_.sx), kSliderY * a_.sy};
}

std::vector<zk::ui::MenuItem*> ActivityMenuBar::Folding() const {
  std::vector<zk::ui::MenuItem*> out;
  for (zk::ui::MenuItem* item :
       std::initializer_list<zk::ui::MenuItem*>{home_, music_, preview_, share_, save_}) {
    if (item) out.push_back(item);
  }
  return out;
}

// Build does not call this, so the activity has to do it for the back key to work. The listener is
// bound to the layer but captures the bar, so the bar must stay on the layer as long as the
// listener lives.
void ActivityMenuBar::RegisterBackKey() {
  if (!a_.layer) return;
  zk::EventListenerKeyboard* keys = zk::EventListenerKeyboard::Create();
  keys->on_key_released = [this](zk::KeyCode key, zk::Event*) { OnBackKey(key); };
  zk::Director::Get().GetEventDispatcher().AddListenerWithSceneGraphPriority(keys, a_.layer);
}

// The popup is known by a flag shared outside the bar, the confirmation by its tag among the
// layer's children, so the latter stops blocking as soon as it is removed from the layer.
bool ActivityMenuBar::Guarded() const {
  return IsPopupOpen || (a_.layer && a_.layer->GetChildByTag(LoadingScreenToLevel::kTag));
}

// A guarded tap that took the index from 0 to 1 is undone by (1 + 1) % 2 = 0. The handlers are
// public and keep their own guard for calls that do not come through here.
void ActivityMenuBar::ToggleTapped(zk::ui::MenuItemToggle* toggle,
                                   void (ActivityMenuBar::*handler)()) {
  if (Guarded()) {
    // The toggle has already moved on by itself; a tap that does nothing
    // puts it back (both toggles have two states), so its picture keeps
    // telling the setting.
    if (toggle) toggle->SetSelectedIndex((toggle->GetSelectedIndex() + 1) % 2);
    return;
  }
  (this->*handler)();
}

// The click sounds even when the move is refused. Unfold and Fold then leave open_ as it was, so
// the next tap tries the same direction again.
void ActivityMenuBar::menuSettingsCallback() {
  if (Guarded()) return;
  screen_kit::PlayEffect(catalogue::kSoundClick);
  if (open_) {
    Fold();
  } else {
    Unfold();
  }
}

bool ActivityMenuBar::Moving() const {
  for (zk::ui::MenuItem* item : Folding()) {
    // Any running action counts, so one added to a button for another purpose would also hold up
    // folding until it ends.
    if (item->GetNumberOfRunningActions() > 0) return true;
  }
  return false;
}

void ActivityMenuBar::Unfold() {
  // A button still fading or travelling would end half way between the two
  // moves, transparent but enabled or shown but disabled.
  if (Moving()) return;
  // The flag flips when the move starts, not when it ends, so IsOpen is already true while the
  // buttons travel.
  open_ = true;
  if (settings_) settings_->Selected();
  struct Step {
    zk::ui::MenuItem* item;
    int place;
    float wait;
  };
  // The button with the farthest place leaves first. The wait comes after the fade, so all five
  // appear together on the settings place and then set off in turn: save arrives after 0.1 + 0 + 1
  // = 1.1 s, home after 0.1 + 0.5 + 1 = 1.6 s, and until then Moving refuses a fold.
  const Step steps[] = {{save_, 5, 0.0f},
                        {share_, 4, 0.1f},
                        {preview_, 3, 0.3f},
                        {music_, 2, 0.4f},
                        {home_, 1, 0.5f}};
  for (const Step& s : steps) {
    if (!s.item) continue;
    // Enabled at once, so a button can be tapped while it is still on its way.
    s.item->SetEnabled(true);
    s.item->RunAction(zk::Sequence::Create(zk::FadeIn::Create(kFadeTime),
                                           zk::DelayTime::Create(s.wait),
                                           Travel(a_.sy, Place(s.place))));
  }
}

void ActivityMenuBar::Fold() {
  if (Moving()) return;
  open_ = false;
  if (settings_) settings_->Unselected();
  struct Step {
    zk::ui::MenuItem* item;
    float wait;
  };
  // Here the nearest button leaves first and the fade comes last, so each one vanishes only on the
  // settings place. Home is done after 0.1 + 1 + 0.1 = 1.2 s, save after 0.5 + 1 + 0.1 = 1.6 s.
  const Step steps[] = {
      {home_, 0.1f}, {music_, 0.2f}, {preview_, 0.3f}, {share_, 0.4f}, {save_, 0.5f}};
  for (const Step& s : steps) {
    if (!s.item) continue;
    // Disabled before the move begins, so a button on its way back takes no more taps.
    s.item->SetEnabled(false);
    s.item->RunAction(zk::Sequence::Create(zk::DelayTime::Create(s.wait),
                                           Travel(a_.sy, SettingsPlace()),
                                           zk::FadeOut::Create(kFadeTime)));
  }
}

void ActivityMenuBar::OpenLeaveConfirmation() {
  if (!a_.layer) return;
  if (LoadingScreenToLevel* confirm = LoadingScreenToLevel::create()) {
    // Guarded and OnBackKey find the confirmation by this tag; without it a second one could be
    // stacked on the first.
    a_.layer->AddChild(confirm, LoadingScreenToLevel::kZOrder, LoadingScreenToLevel::kTag);
  }
}

void ActivityMenuBar::menuChooseOptionCallback() {
  if (Guarded()) return;
  screen_kit::PlayEffect(catalogue::kSoundClick);
  OpenLeaveConfirmation();
}

void ActivityMenuBar::OnBackKey(zk::KeyCode key) {
  if (key != zk::KeyCode::kBack) return;
  // Sounding effects are cut off even when the key is then ignored.
  zk::audio::AudioEngine::Get().StopAllEffects();
  // The popup does not block the way out; an open confirmation does.
  if (IsLoadingPresent || (a_.layer && a_.layer->GetChildByTag(LoadingScreenToLevel::kTag))) {
    return;
  }
  OpenLeaveConfirmation();
}

void ActivityMenuBar::menuMusicCallback() {
  if (Guarded()) return;
  screen_kit::PlayEffect(catalogue::kSoundClick);
  zk::audio::AudioEngine& audio = zk::audio::AudioEngine::Get();
  // The setting is read from Sound_flag and not from the toggle's index, because index 0 means
  // "on" only if sound was on when the bar was built. Only volumes change; no playback is stopped
  // here.
  if (Sound_flag) {
    audio.SetBackgroundMusicVolume(0);
    // Not 0: the effects stay "playing", only inaudible.
    audio.SetEffectsVolume(kMutedEffectsVolume);
    Sound_flag = false;
  } else {
    audio.SetBackgroundMusicVolume(1.0f);
    audio.SetEffectsVolume(1.0f);
    Sound_flag = true;
  }
}

void ActivityMenuBar::menuPreviewCallback() {
  if (Guarded()) return;
  screen_kit::PlayEffect(catalogue::kSoundClick);
  // The toggle has already advanced when this runs, so the index is the new state. Without a
  // toggle the state is 0, which takes the path that shows everything.
  const unsigned state = preview_ ? preview_->GetSelectedIndex() : 0;
  if (a_.log_preview_state) {
    zk::LogDebug("%s menuItem->getSelectedIndex() : %d", "menuPreviewCallback",
                 static_cast<int>(state));
  }
  const bool on = state == 1;
  isPreviewOn = on;
  // The preview button is not in this list: it stays on screen as the way back.
  for (zk::Node* node : std::initializer_list<zk::Node*>{music_, settings_, share_, home_, save_}) {
    SetShown(node, !on);
  }
  SetShown(a_.page_arrows, !on);
  SetShown(a_.pages, !on);
  SetShown(a_.bottom_panel, !on);
  if (on) {
    // The hint is not shown again when the preview ends.
    SetShown(a_.slider_hint, false);
    constexpr zk::Vec2 kFarAway{50000, 50000};
    // The slider and the side panel are moved out of the window instead of hidden, so their
    // visibility is untouched and a panel hidden before the preview does not appear after it.
    if (slider_) slider_->SetPosition(kFarAway);
    if (a_.side_panel_layer) a_.side_panel_layer->SetPosition(kFarAway);
  } else {
    if (slider_) slider_->SetPosition(SliderPlace());
    // Assumes that the side panel layer's normal position is the origin; another resting place
    // would be lost here.
    if (a_.side_panel_layer) a_.side_panel_layer->SetPosition(0, 0);
  }
}

void ActivityMenuBar::menuShareCallback() {
  if (Guarded()) return;
  screen_kit::PlayEffect(catalogue::kSoundClick);
  TakePicture(Capture::kShare);
}

void ActivityMenuBar::menuShareCallbackAndroid() {
  if (Guarded()) return;
  screen_kit::PlayEffect(catalogue::kSoundClick);
  TakePicture(Capture::kSave);
}

void ActivityMenuBar::TakePicture(Capture kind) {
  const zk::Size win = zk::Director::Get().GetWinSize();
  zk::RenderTexture* picture =
      zk::RenderTexture::Create(static_cast<int>(win.width), static_cast<int>(win.height));

  // The lists may hold null nodes; both remember and SetShown skip them.
  std::vector<zk::Node*> hidden = {home_, save_, music_, share_, preview_, settings_};
  hidden.insert(hidden.end(), a_.page_arrows.begin(), a_.page_arrows.end());
  hidden.insert(hidden.end(), {a_.side_panel_layer, slider_, a_.slider_hint});
  hidden.insert(hidden.end(), a_.pages.begin(), a_.pages.end());
  hidden.push_back(a_.bottom_panel);
  const std::vector<zk::Node*> eyes = {a_.eye_open, a_.lashes_open, a_.eye_colour,
                                       a_.lashes_closed};

  // Every node the picture changes, with the visibility it has now: afterwards
  // the player finds the screen exactly as it was (a hint that went stays
  // gone, a panel that was up stays up).
  std::vector<std::pair<zk::Node*, bool>> before;
  auto remember = [&before](const std::vector<zk::Node*>& nodes) {
    for (zk::Node* node : nodes) {
      if (node) before.emplace_back(node, node->IsVisible());
    }
  };
  // Everything is remembered before the first change below; a list remembered later could record a
  // visibility that the picture itself had set.
  remember(hidden);
  remember({a_.title_logo});
  remember(eyes);
  remember(a_.shown_in_pictures);

  SetShown(hidden, false);
  SetShown(a_.title_logo, true);

  // Whatever the blink phase, the picture shows open eyes.
  for (zk::Node* eye : eyes) {
    // Each pause needs its Resume below, so no return may come between the two.
    if (eye) eye->Pause();
  }
  SetShown({a_.eye_open, a_.lashes_open, a_.eye_colour}, true);
  SetShown(a_.lashes_closed, false);
  // Later calls win: a node that is both in the hidden list and in this one appears in the
  // picture.
  SetShown(a_.shown_in_pictures, true);

  zk::Scene* scene = zk::Director::Get().GetRunningScene();
  if (picture && scene) picture->DrawNode(scene);

  // Backwards, so a node remembered twice ends with its first value.
  for (auto it = before.rbegin(); it != before.rend(); ++it) it->first->SetVisible(it->second);
  // The blink goes on from where it was paused.
  for (zk::Node* eye : eyes) {
    if (eye) eye->Resume();
  }

  // Tested only after the restoring above, so a failed picture does not leave the screen stripped
  // of its buttons.
  if (!picture) {
    // Nothing was drawn, so there is no picture for a popup to announce.
    zk::ShowMessageBox(kSaveFailedMessage, "");
    return;
  }
  // The popup waits for the host's report on the gallery copy: a picture the
  // host could not save gets the host's failure message and nothing else.
  zk::RefPtr<ActivityMenuBar> self(this);
  // The callback's counted reference keeps the bar alive until the file is dealt with, even if the
  // activity is left first.
  picture->SaveToFile(kPictureName, zk::RenderTexture::Format::kJpeg,
                      [kind, self](zk::RenderTexture*, const std::string& path, bool ok) {
                        zk::LogDebug("filepath : %s", path.c_str());
                        // A picture that is not on disk is never handed to the host.
                        if (!ok) {
                          zk::ShowMessageBox(kSaveFailedMessage, "");
                          return;
                        }
                        if (kind == Capture::kShare) {
                          NativeInterface::OpenShareActivityWithScore(0);
                        } else {
                          // Set before the host is asked, so a report that arrives during the call
                          // already finds the bar waiting. Sharing does not set it and so leads to
                          // no popup.
                          self->awaiting_save_ = true;
                          NativeInterface::SaveImageToGallery();
                        }
                      });
}

void ActivityMenuBar::HostSavedPicture(bool saved) {
  zk::Scene* scene = zk::Director::Get().GetRunningScene();
  if (!scene) return;
  // The bars are collected first because PictureSaved may add a popup to a layer, which would
  // change a child list while it is being walked. The counted references keep them alive
  // meanwhile.
  std::vector<zk::RefPtr<ActivityMenuBar>> bars;
  for (zk::Node* screen : scene->GetChildren()) {
    for (zk::Node* child : screen->GetChildren()) {
      if (auto* bar = dynamic_cast<ActivityMenuBar*>(child)) bars.emplace_back(bar);
    }
  }
  for (const zk::RefPtr<ActivityMenuBar>& bar : bars) bar->PictureSaved(saved);
}

void ActivityMenuBar::PictureSaved(bool saved) {
  if (!awaiting_save_) return;
  // Cleared before the other checks, so one report settles one request whether or not a popup
  // follows.
  awaiting_save_ = false;
  // One popup at a time, on an activity still on screen.
  if (!saved || IsPopupOpen || !a_.layer || !IsRunning()) return;
  if (SavePopup* popup = SavePopup::create()) a_.layer->AddChild(popup, kPopupZ);
}

// The first row with the category wins; a later duplicate is never reached.
const ActivityMenuBar::HueRow* ActivityMenuBar::FindHueRow(int category) const {
  for (const HueRow& row : a_.hue_rows) {
    if (row.category == category) return &row;
  }
  return nullptr;
}

void ActivityMenuBar::sliderEvent(zk::ui::Slider* slider, zk::ui::Slider::EventType type) {
  if (Guarded() || type != zk::ui::Slider::EventType::kPercentChanged) return;
  SetShown(a_.slider_hint, false);
  last_slider_ = slider;
  HueManger* manager = HueManger::create();
  // Replaced on each change of the slider, even when no row matches below and nothing is
  // recoloured.
  if (a_.hue_manager) *a_.hue_manager = zk::RefPtr<HueManger>(manager);
  if (!slider || !manager) return;
  const int p = slider->GetPercent();
  const HueRow* row = FindHueRow(a_.active_category ? a_.active_category() : 0);
  if (!row || !row->percent) return;
  // Leaves before the percent is stored, so a category that is not worn keeps its old value.
  if (row->guard && row->guard->GetOpacity() == 0) return;
  *row->percent = static_cast<float>(p);
  // The percent spans the full hue circle: 25 gives 0.25 * 360 = 90 degrees, 100 gives 360.
  const float degrees = static_cast<float>(p) / 100.0f * 360.0f;
  for (zk::Sprite* layer : row->layers) {
    if (layer) layer->SetProgramState(manager->getHueGLProgramState(degrees));
  }
}
