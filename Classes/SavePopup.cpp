#include "Classes/SavePopup.h"

#include "Classes/AssetCatalogue.h"
#include "Classes/LookState.h"
#include "Classes/PressedLook.h"
#include "Classes/ScreenKit.h"
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_listener.h"
#include "engine/render/sprite.h"

using screen_kit::AddSprite;

SavePopup* SavePopup::create() {
  return zk::CreateWith<SavePopup>([](SavePopup* layer) { return layer->Init(); });
}

bool SavePopup::Init() {
  if (!Layer::Init()) return false;
  const screen_kit::Layout l = screen_kit::CurrentLayout();
  ok_scale_ = l.fit;

  IsPopupOpen = true;
  // The fade-out on OK shows on every picture of the popup.
  SetCascadeOpacityEnabled(true);
  AddSprite(this, catalogue::kPopupOverlay, {l.w / 2, l.h / 2}, l.sx, l.sy, 0);
  // OK keeps its place; the panel, whose picture says "Photo saved!", and OK
  // keep their shape, the panel standing round OK as it does at 3:4.
  const zk::Vec2 ok{384 * l.sx, 154 * l.sy};
  AddSprite(this, catalogue::kPopupPanel, {l.w / 2, ok.y + (512 - 154) * l.fit}, l.fit, l.fit, 1);
  ok_ = AddSprite(this, catalogue::kPopupOkButton, ok, l.fit, l.fit, 5);

  pressed_look::Attach(this, {ok_});  // ahead of the listener that swallows
  // Every touch that begins while the popup is in the scene, open or fading,
  // stops here: the flag alone would let the closing tap through to whatever
  // lies under OK once the flag is cleared.
  screen_kit::ListenForTouchBegan(this, [this](zk::Touch* touch) {
    return OnTouchBegan(touch);
  })->SetSwallowTouches(true);
  return true;
}

void SavePopup::OnExit() {
  Layer::OnExit();
  IsPopupOpen = false;
}

bool SavePopup::OnTouchBegan(zk::Touch* touch) {
  const zk::Vec2 p = screen_kit::TouchInNode(this, touch);
  if (screen_kit::Hits(ok_, p) && ok_->GetOpacity() == 255 && !closing_) {
    FadeAway();
    screen_kit::PlayEffect(catalogue::kSoundClick);
    ok_->RunAction(screen_kit::PressAnimation(ok_scale_, 0.9f, 0.1f));
  }
  return true;
}

void SavePopup::FadeAway() {
  closing_ = true;
  IsPopupOpen = false;
  if (ok_) ok_->SetOpacity(254);  // used: a second tap during the fade does nothing
  RunAction(zk::Sequence::Create(zk::FadeOut::Create(0.1f), zk::RemoveSelf::Create()));
}
