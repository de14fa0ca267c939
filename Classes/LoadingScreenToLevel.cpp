#include "Classes/LoadingScreenToLevel.h"

#include "Classes/AssetCatalogue.h"
#include "Classes/LevelScreen.h"
#include "Classes/LookState.h"
#include "Classes/NativeInterface.h"
#include "Classes/PressedLook.h"
#include "Classes/ScreenKit.h"
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_listener.h"
#include "engine/render/sprite.h"

using screen_kit::AddSprite;

LoadingScreenToLevel* LoadingScreenToLevel::create() {
  return zk::CreateWith<LoadingScreenToLevel>(
      [](LoadingScreenToLevel* layer) { return layer->Init(); });
}

bool LoadingScreenToLevel::Init() {
  if (!Layer::Init()) return false;
  const screen_kit::Layout l = screen_kit::CurrentLayout();

  IsLoadingPresent = true;
  NativeInterface::hideMoreButton();

  AddSprite(this, catalogue::FormatPattern(catalogue::kBackgroundPattern, 1), {l.w / 2, l.h / 2},
            l.cover, l.cover);
  // The buttons keep their places; the dialog, whose picture carries the
  // question, keeps its shape and stands over them as it does at 3:4.
  const float buttons_y = 49.5f * l.sy;
  AddSprite(this, catalogue::kLeaveDialog,
            {384 * l.sx, buttons_y + screen_kit::DoubleScaled(179.723 - 49.5, l.fit)}, l.fit,
            l.fit);
  yes_ = AddSprite(this, catalogue::kLeaveYesButton, {513 * l.sx, buttons_y}, l.sx, l.sx);
  no_ = AddSprite(this, catalogue::kLeaveNoButton, {255 * l.sx, buttons_y}, l.sx, l.sx);

  pressed_look::Attach(this, {yes_, no_});  // ahead of the listener that swallows
  // Every touch that begins while it is up stops here: the activity's handlers
  // ignore input then, but its slider, lists and menu are widgets of their own.
  screen_kit::ListenForTouchBegan(this, [this](zk::Touch* touch) {
    return OnTouchBegan(touch);
  })->SetSwallowTouches(true);

  screen_kit::SetInputGate(true);
  return true;
}

void LoadingScreenToLevel::OnExit() {
  Layer::OnExit();
  IsLoadingPresent = false;
}

bool LoadingScreenToLevel::OnTouchBegan(zk::Touch* touch) {
  // While it slides away neither button reacts.
  if (GetNumberOfRunningActions() == 0) {
    const zk::Vec2 p = screen_kit::TouchInNode(this, touch);
    if (screen_kit::Hits(yes_, p)) {
      Leave();
    } else if (screen_kit::Hits(no_, p)) {
      Stay();
    }
  }
  return true;
}

void LoadingScreenToLevel::Leave() {
  IsLoadingPresent = false;
  screen_kit::PlayEffect(catalogue::kSoundClick);
  screen_kit::SetInputGate(false);
  NativeInterface::hideMoreButton();
  screen_kit::PurgeTextures(true);
  if (zk::Scene* scene = LevelScreen::createScene()) zk::Director::Get().ReplaceScene(scene);
}

void LoadingScreenToLevel::Stay() {
  IsLoadingPresent = false;
  screen_kit::PlayEffect(catalogue::kSoundClick);
  NativeInterface::hideMoreButton();
  if (WHichLevel >= 1 && WHichLevel <= 4) NativeInterface::showMoreButton(1);
  RunAction(zk::Sequence::Create(zk::MoveBy::Create(0.1f, {0, -5000}), zk::RemoveSelf::Create()));
}
