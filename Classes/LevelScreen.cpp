/*
 * Builds the mode-select scene and routes a tap on one of its three buttons. Init lays out the
 * pictures, particles and buttons, then resets the look and opens the input gate; a tap that hits
 * a button shuts the gate again. Home fades straight to the title, while the two mode buttons
 * store their level in WHichLevel and, after a delay, go on to the loading screen, which reads it.
 */
#include "Classes/LevelScreen.h"

#include "Classes/AssetCatalogue.h"
#include "Classes/LoadingScreen.h"
#include "Classes/LookState.h"
#include "Classes/MainScreen.h"
#include "Classes/NativeInterface.h"
#include "Classes/PluginServices.h"
#include "Classes/PressedLook.h"
#include "Classes/ScreenKit.h"
#include "Classes/ScreenPictures.h"
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/event_listener.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"

using screen_kit::AddParticles;
using screen_kit::AddSprite;
using screen_kit::DoubleScaled;

zk::Scene* LevelScreen::createScene() {
  return screen_kit::SceneWithLayer<LevelScreen>();
}

LevelScreen* LevelScreen::create() {
  return zk::CreateWith<LevelScreen>([](LevelScreen* layer) { return layer->Init(); });
}

bool LevelScreen::Init() {
  if (!Layer::Init()) return false;
  // The factors turn the design positions below into screen positions: with sx at 1.5, the
  // dress-up button's x of 170 becomes 255.
  const screen_kit::Layout l = screen_kit::CurrentLayout();
  w_ = l.w;
  h_ = l.h;
  sx_ = l.sx;
  sy_ = l.sy;

  GASetScreen(kScreenName);
  NativeInterface::showMoreButton(1);
  // The screen's pictures decode at once, ahead of the build that uses them.
  const zk::ScopedPrefetch prefetch(screen_pictures::ModeSelect());

  AddSprite(this, catalogue::kModeSelectBackground, {w_ / 2, h_ / 2}, l.cover, l.cover, -2);
  AddParticles(this, catalogue::kParticleBackgroundSparkle, {w_ / 2, h_ / 2}, sx_, sy_);
  AddParticles(this, catalogue::kParticleBackground, {w_ / 2, h_ / 2}, sx_, sy_);
  AddParticles(this, catalogue::kParticleModeSelect, {170 * sx_, 393 * sy_}, sx_, sx_);
  AddParticles(this, catalogue::kParticleModeSelect, {DoubleScaled(317.516, sx_), 877 * sy_}, sx_,
               sx_);

  dressup_ = AddSprite(this, catalogue::kModeSelectDressupButton, {170 * sx_, 393 * sy_}, 0, 0);
  if (dressup_) dressup_->RunAction(zk::ScaleTo::Create(0.5f, sx_));
  makeup_ = AddSprite(this, catalogue::kModeSelectMakeupButton,
                      {DoubleScaled(317.516, sx_), 905 * sy_}, 0, 0);
  if (makeup_) makeup_->RunAction(zk::ScaleTo::Create(0.5f, sx_));
  // This button is sized by sy_ on both axes, unlike the other two, which grow to sx_. Its wiggle
  // and press animation therefore take sy_ as well; a different base would change its size when
  // they run.
  home_ = AddSprite(this, catalogue::kModeSelectHomeButton, {35 * sx_, 992 * sy_}, sy_, sy_);
  screen_kit::KeepInFrame(home_);

  if (makeup_) makeup_->RunAction(screen_kit::AttentionWiggle(sx_, 4, 5));
  if (dressup_) dressup_->RunAction(screen_kit::AttentionWiggle(sx_, 4, 5));
  if (home_) home_->RunAction(screen_kit::AttentionWiggle(sy_, 2, 4));

  pressed_look::Attach(this, {dressup_, makeup_, home_});
  screen_kit::ListenForTouchBegan(this, [this](zk::Touch* touch) { return OnTouchBegan(touch); });

  ResetLook();
  // The screens that lead here can leave the gate shut, as the leave confirmation does, so it has
  // to be opened again once the buttons and listener are in place.
  screen_kit::SetInputGate(true);
  return true;
}

bool LevelScreen::OnTouchBegan(zk::Touch* touch) {
  const zk::Vec2 p = screen_kit::TouchInNode(this, touch);
  if (screen_kit::Hits(home_, p)) {
    screen_kit::SetInputGate(false);
    screen_kit::PlayEffect(catalogue::kSoundClick);
    home_->RunAction(screen_kit::PressAnimation(sy_, 0.9f, 0.5f));
    screen_kit::PurgeTextures(false);
    if (zk::Scene* scene = MainScreen::createScene()) {
      zk::Director::Get().ReplaceSceneWithFade(scene, kFadeDuration);
    }
  } else if (screen_kit::Hits(dressup_, p)) {
    ChooseLevel(dressup_, 1);
  } else if (screen_kit::Hits(makeup_, p)) {
    ChooseLevel(makeup_, 2);
  }
  return true;
}

// Level 1 is dress-up and 2 is make-up. The gate is shut first, so that a second tap during the
// redirect delay cannot choose the other level.
void LevelScreen::ChooseLevel(zk::Sprite* button, int level) {
  screen_kit::SetInputGate(false);
  screen_kit::PlayEffect(catalogue::kSoundClick);
  button->RunAction(screen_kit::PressAnimation(sx_, 0.9f, 0.5f));
  AddParticles(this, catalogue::kParticleButtonChosen, button->GetPosition(), sx_, sy_);
  WHichLevel = level;
  // WHichLevel has to be set by the time the loading screen ends its own wait, since that is when
  // the route is looked up. The delay leaves the press animation and particles time to be seen.
  ScheduleOnce([this](float dt) { RedirectLevel(dt); }, kRedirectDelay, "RedirectLevel");
}

void LevelScreen::RedirectLevel(float /*dt*/) {
  // The purge comes before the next scene is built, because building it already loads pictures.
  screen_kit::PurgeTextures(true);
  if (zk::Scene* scene = LoadingScreen::createScene()) zk::Director::Get().ReplaceScene(scene);
}
