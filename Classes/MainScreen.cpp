/*
 * Builds the title screen and handles its taps. Init measures the frame, purges textures, adds the
 * background, doll, title and buttons, and starts listening for touches last. The screen then runs
 * on endless actions until OnTouchBegan reacts to a button. The play button schedules
 * RedirectLevel, which fades to LevelScreen, while the other two are handled in place. The globals
 * Sound_flag and PlayBg outlive the screen, so a rebuilt title screen shows the right music
 * picture and does not start the music again.
 */
#include "Classes/MainScreen.h"

#include "Classes/AssetCatalogue.h"
#include "Classes/LevelScreen.h"
#include "Classes/LookState.h"
#include "Classes/NativeInterface.h"
#include "Classes/PluginServices.h"
#include "Classes/PressedLook.h"
#include "Classes/ScreenKit.h"
#include "Classes/ScreenPictures.h"
#include "engine/actions/actions.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/event_listener.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"

namespace {

using screen_kit::AddSprite;

zk::Action* Forever(zk::FiniteTimeAction* action) {
  return zk::RepeatForever::Create(action);
}

}  // namespace

zk::Scene* MainScreen::createScene() {
  return screen_kit::SceneWithLayer<MainScreen>();
}

MainScreen* MainScreen::create() {
  return zk::CreateWith<MainScreen>([](MainScreen* layer) { return layer->Init(); });
}

// The axes scale separately because the background is stretched to the frame. With sx_ 0.5 and sy_
// 1, the rate button's {55, 259} becomes {27.5, 259}.
zk::Vec2 MainScreen::OnBackground(zk::Vec2 point) const {
  return {point.x * sx_, point.y * sy_};
}

bool MainScreen::Init() {
  if (!Layer::Init()) return false;
  const screen_kit::Layout l = screen_kit::CurrentLayout();
  w_ = l.w;
  h_ = l.h;
  sx_ = l.sx;
  sy_ = l.sy;
  avg_ = l.avg;

  GASetScreen(kScreenName);
  NativeInterface::showMoreButton(1);
  screen_kit::PurgeTextures(true);

  // The screen's pictures decode at once, ahead of the build that uses them.
  const zk::ScopedPrefetch prefetch(screen_pictures::Title());

  background_ = screen_kit::AddBackground(
      this, catalogue::FormatPattern(catalogue::kBackgroundPattern, 1), l);
  screen_kit::AddParticles(this, catalogue::kParticleBackgroundSparkle, {w_ / 2, h_ / 2}, sx_, sy_);
  screen_kit::AddParticles(this, catalogue::kParticleBackground, {w_ / 2, h_ / 2}, sx_, sy_);
  BuildDoll();
  BuildTitle();

  // The position follows the stretched background, but the scale is sy_ on both axes, so the
  // button keeps its proportions.
  play_ =
      AddSprite(this, catalogue::kTitlePlayButton, OnBackground({153.001f, 470.306f}), sy_, sy_);
  if (play_) {
    // One cycle lasts 2.5 s: a 0.5 s rest, two full turns one way, then two turns back. The turns
    // cancel out, so no rotation builds up over the cycles.
    play_->RunAction(Forever(zk::Sequence::Create(
        zk::DelayTime::Create(0.5f), zk::EaseCircleIn::Create(zk::RotateBy::Create(1, 720)),
        zk::EaseCircleIn::Create(zk::RotateBy::Create(1, -720)))));
  }
  rate_ = AddSprite(this, catalogue::kTitleRateButton, OnBackground({55, 259}), avg_, avg_);
  music_ = AddSprite(this, catalogue::kTitleMusicOnButton, OnBackground({55, 159}), avg_, avg_);
  if (music_) music_->RunAction(screen_kit::AttentionWiggle(avg_, 2, 4));
  // The wiggle has to stay the only endless action on this button. OnTouchBegan accepts a rate tap
  // only at a running count of 1, so a second endless action would block the button for good.
  if (rate_) rate_->RunAction(screen_kit::AttentionWiggle(avg_, 2, 4));
  // Music switched off earlier in the run stays off on every rebuild.
  if (music_) {
    music_->SetTexture(Sound_flag ? catalogue::kTitleMusicOnButton
                                  : catalogue::kTitleMusicOffButton);
  }

  // On frames narrower than 3:4 the buttons at the left would stand over the edge.
  for (zk::Sprite* button : {play_, rate_, music_}) screen_kit::KeepInFrame(button);
  pressed_look::Attach(this, {play_, rate_, music_});
  screen_kit::ListenForTouchBegan(this, [this](zk::Touch* touch) { return OnTouchBegan(touch); });

  // Undoes the SetInputGate(false) of the play press, so a title screen built after that press
  // takes input again.
  screen_kit::SetInputGate(true);
  return true;
}

// The other doll parts are children of the body, placed in its own pixels at scale 1, so they
// breathe and scale with it. Without a body picture the method stops early and both eye pointers
// stay null.
void MainScreen::BuildDoll() {
  zk::Layer* doll = zk::Layer::Create();
  AddChild(doll);

  body_ = AddSprite(doll, catalogue::kTitleDollBody, OnBackground({476.5f, 0}), sy_, sy_, 1);
  if (!body_) return;
  // With the anchor at the bottom centre and y at 0, breathing changes only the height above the
  // feet. The body shrinks to 99% and returns in a 3 s cycle without leaving the ground.
  body_->SetAnchorPoint({0.5f, 0});
  body_->SetPosition(OnBackground({476.5f, 0}));
  body_->RunAction(Forever(zk::Sequence::Create(zk::ScaleTo::Create(1.5f, sy_, 0.99f * sy_),
                                                zk::ScaleTo::Create(1.5f, sy_, sy_))));

  AddSprite(body_, catalogue::kTitleDollDressBack, {478, 416}, 1, 1, -1);
  if (zk::Sprite* hair_back =
          AddSprite(body_, catalogue::kTitleDollHairBack, {482, 860}, 1, 1, -1)) {
    // The anchor at the top edge makes the hair hang from y 860, so only its lower end moves as it
    // shortens to 98% and back.
    hair_back->SetAnchorPoint({0.5f, 1});
    hair_back->RunAction(Forever(
        zk::Sequence::Create(zk::ScaleTo::Create(1, 1, 0.98f), zk::ScaleTo::Create(1, 1, 1))));
  }
  eye_open_ = AddSprite(body_, catalogue::kTitleDollEyeOpen, {478, 416}, 1, 1, 1);
  eye_close_ = AddSprite(body_, catalogue::kTitleDollEyeClose, {478, 416}, 1, 1, 1);
  if (eye_close_) eye_close_->SetVisible(false);
  AddSprite(body_, catalogue::kTitleDollHairFront, {481, 421}, 1, 1, 1);

  // Both loops start together: the eyes close for 0.2 s every 3.2 s.
  if (eye_open_) {
    eye_open_->RunAction(
        Forever(zk::Sequence::Create(zk::DelayTime::Create(3), zk::Hide::Create(),
                                     zk::DelayTime::Create(0.2f), zk::Show::Create())));
  }
  // The mirror image of the open eye's loop, with Show and Hide swapped. The delays in both must
  // stay equal, or the two pictures would drift apart and show together or not at all.
  if (eye_close_) {
    eye_close_->RunAction(
        Forever(zk::Sequence::Create(zk::DelayTime::Create(3), zk::Show::Create(),
                                     zk::DelayTime::Create(0.2f), zk::Hide::Create())));
  }
}

void MainScreen::BuildTitle() {
  // The title starts at scale 0 and three actions run on it at once: a 1 s double spin, a 1 s
  // elastic growth to sx_, and an endless flip. The flip waits 3 s first, so its scaling starts
  // only after the growth has ended. Each flip squeezes one axis to -0.1 of its size, slightly
  // past edge-on, and back.
  title_ = AddSprite(this, catalogue::kTitleLogo, {228.512f * sx_, 772.972f * sy_}, 0, 0);
  if (!title_) return;
  title_->RunAction(zk::EaseCircleInOut::Create(zk::RotateBy::Create(1, 720)));
  title_->RunAction(zk::EaseElasticInOut::Create(zk::ScaleTo::Create(1, sx_), 0.3f));
  title_->RunAction(Forever(zk::Sequence::Create(
      zk::DelayTime::Create(3), zk::ScaleTo::Create(0.2f, -0.1f * sx_, sx_),
      zk::ScaleTo::Create(0.2f, sx_, sx_), zk::ScaleTo::Create(0.2f, sx_, -0.1f * sx_),
      zk::ScaleTo::Create(0.2f, sx_, sx_))));
}

// PlayBg belongs to the control group, which ResetLook leaves alone, so coming back to this screen
// keeps the running music going.
void MainScreen::OnEnter() {
  Layer::OnEnter();
  if (!PlayBg) {
    PlayBg = true;
    zk::audio::AudioEngine::Get().PlayBackgroundMusic(catalogue::kMusicBackground, true);
  }
}

bool MainScreen::OnTouchBegan(zk::Touch* touch) {
  const zk::Vec2 p = screen_kit::TouchInNode(this, touch);

  if (screen_kit::Hits(play_, p) && play_->GetOpacity() == 255) {
    screen_kit::PlayEffect(catalogue::kSoundClickMain);
    screen_kit::SetInputGate(false);
    // Opacity 254 looks the same as 255 but fails the test above, so a second tap during the
    // redirect delay cannot schedule another scene change.
    play_->SetOpacity(254);
    screen_kit::AddParticles(this, catalogue::kParticleButtonChosen, play_->GetPosition(), sx_,
                             sy_);
    play_->RunAction(screen_kit::PressAnimation(sy_, 0.9f, 0.1f));
    ScheduleOnce([this](float dt) { RedirectLevel(dt); }, kRedirectDelay, "RedirectLevel");
    return false;
  }
  // Only while the idle wiggle is its one action: taps during a press do nothing.
  if (screen_kit::Hits(rate_, p) && rate_->GetNumberOfRunningActions() == 1) {
    screen_kit::PlayEffect(catalogue::kSoundClick);
    PluginServices::ShowReviewPrompt();
    rate_->RunAction(screen_kit::PressAnimation(avg_, 0.9f, 0.1f));
  }
  if (screen_kit::Hits(music_, p)) {
    // The click is heard before the volumes change.
    screen_kit::PlayEffect(catalogue::kSoundClick);
    music_->RunAction(screen_kit::PressAnimation(avg_, 0.9f, 0.1f));
    ToggleMusic();
  }
  return true;
}

// The music is silenced by volume and keeps running, so PlayBg stays true and switching back needs
// no restart. Flag and picture change together because Init picks the picture from the flag.
void MainScreen::ToggleMusic() {
  zk::audio::AudioEngine& audio = zk::audio::AudioEngine::Get();
  if (Sound_flag) {
    audio.SetBackgroundMusicVolume(0.0f);
    audio.SetEffectsVolume(kSilentEffectsVolume);
    music_->SetTexture(catalogue::kTitleMusicOffButton);
    Sound_flag = false;
  } else {
    audio.SetBackgroundMusicVolume(1.0f);
    audio.SetEffectsVolume(1.0f);
    Sound_flag = true;
    music_->SetTexture(catalogue::kTitleMusicOnButton);
  }
}

void MainScreen::RedirectLevel(float /*dt*/) {
  screen_kit::PurgeTextures(false);
  if (zk::Scene* scene = LevelScreen::createScene()) {
    zk::Director::Get().ReplaceSceneWithFade(scene, kFadeDuration);
  }
}
