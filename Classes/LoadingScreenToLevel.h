// The leave confirmation an activity lays over itself (z-order 1111, tag
// 9999): yes leaves for the mode-select screen, no slides the overlay away.
#pragma once

#include "engine/core/scene.h"

namespace zk {
class Sprite;
class Touch;
}  // namespace zk

class LoadingScreenToLevel : public zk::Layer {
 public:
  static constexpr int kTag = 9999;
  static constexpr int kZOrder = 1111;

  static LoadingScreenToLevel* create();
  bool Init() override;
  const char* ClassName() const override { return "LoadingScreenToLevel"; }
  // Leaving the scene any way at all closes the confirmation for the activities.
  void OnExit() override;

  zk::Sprite* GetYesButton() const { return yes_; }
  zk::Sprite* GetNoButton() const { return no_; }

 public:
  LoadingScreenToLevel() = default;

 private:
  bool OnTouchBegan(zk::Touch* touch);
  void Leave();
  void Stay();

  zk::Sprite* yes_ = nullptr;
  zk::Sprite* no_ = nullptr;
};
