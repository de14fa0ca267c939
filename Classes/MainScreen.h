// The title screen: the breathing, blinking doll under the spinning title,
// the play, rate and music buttons, and the background music's one start per run.
#pragma once

#include "engine/core/scene.h"

namespace zk {
class Sprite;
class Touch;
}  // namespace zk

class MainScreen : public zk::Layer {
 public:
  static constexpr const char* kScreenName = "ZelkiDoll-2 : MainScreen";
  // The smallest positive normal float: effects inaudible but not muted.
  static constexpr float kSilentEffectsVolume = 1.17549435e-38f;
  static constexpr float kRedirectDelay = 1.0f;
  static constexpr float kFadeDuration = 0.5f;

  static zk::Scene* createScene();
  static MainScreen* create();
  bool Init() override;
  const char* ClassName() const override { return "MainScreen"; }

  void OnEnter() override;
  // Opens the mode-select screen under a fade.
  void RedirectLevel(float dt);

  zk::Sprite* GetPlayButton() const { return play_; }
  zk::Sprite* GetRateButton() const { return rate_; }
  zk::Sprite* GetMusicButton() const { return music_; }
  zk::Sprite* GetTitle() const { return title_; }
  zk::Sprite* GetDollBody() const { return body_; }
  zk::Sprite* GetEyeOpen() const { return eye_open_; }
  zk::Sprite* GetEyeClose() const { return eye_close_; }

 public:
  MainScreen() = default;

 private:
  // A point in the stretched background's own pixels, in layer coordinates.
  zk::Vec2 OnBackground(zk::Vec2 point) const;
  void BuildDoll();
  void BuildTitle();
  bool OnTouchBegan(zk::Touch* touch);
  void ToggleMusic();

  float w_ = 0, h_ = 0, sx_ = 1, sy_ = 1, avg_ = 1;
  zk::Sprite* background_ = nullptr;
  zk::Sprite* body_ = nullptr;
  zk::Sprite* eye_open_ = nullptr;
  zk::Sprite* eye_close_ = nullptr;
  zk::Sprite* title_ = nullptr;
  zk::Sprite* play_ = nullptr;
  zk::Sprite* rate_ = nullptr;
  zk::Sprite* music_ = nullptr;
};
