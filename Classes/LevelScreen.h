// The mode-select screen: dress-up, make-up, or home to the title. Every build
// resets the look, so each visit starts afresh.
#pragma once

#include "engine/core/scene.h"

namespace zk {
class Sprite;
class Touch;
}  // namespace zk

class LevelScreen : public zk::Layer {
 public:
  static constexpr const char* kScreenName = "ZelkiDoll-2 : LevelScreen";
  static constexpr float kRedirectDelay = 1.0f;
  static constexpr float kFadeDuration = 0.5f;

  static zk::Scene* createScene();
  static LevelScreen* create();
  bool Init() override;
  const char* ClassName() const override { return "LevelScreen"; }

  // Opens the loading screen, which then opens the level in WHichLevel.
  void RedirectLevel(float dt);

  zk::Sprite* GetDressupButton() const { return dressup_; }
  zk::Sprite* GetMakeupButton() const { return makeup_; }
  zk::Sprite* GetHomeButton() const { return home_; }

 public:
  LevelScreen() = default;

 private:
  bool OnTouchBegan(zk::Touch* touch);
  void ChooseLevel(zk::Sprite* button, int level);

  float w_ = 0, h_ = 0, sx_ = 1, sy_ = 1;
  zk::Sprite* dressup_ = nullptr;
  zk::Sprite* makeup_ = nullptr;
  zk::Sprite* home_ = nullptr;
};
