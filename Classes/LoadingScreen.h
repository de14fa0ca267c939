// The loading screen: 5.5 s of the cycling loading picture with all input shut
// off, then the screen that WHichLevel names.
#pragma once

#include "engine/core/scene.h"

namespace zk {
class Sprite;
}

class LoadingScreen : public zk::Layer {
 public:
  static constexpr float kWait = 5.5f;
  static constexpr float kPictureTime = 0.5f;

  static zk::Scene* createScene();
  static LoadingScreen* create();
  bool Init() override;
  const char* ClassName() const override { return "LoadingScreen"; }

  // The routing step: purge, build the next screen, replace.
  void unzipFile(float dt);

  zk::Sprite* GetLoadingPicture() const { return picture_; }

 public:
  LoadingScreen() = default;

 private:
  zk::Sprite* picture_ = nullptr;
};
