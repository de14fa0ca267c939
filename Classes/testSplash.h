// The first scene of every run: the splash picture and "Loading...", the
// request to unpack the resource archive 1.5 s after the build, and a poll of
// the host's report each frame; 0.2 s after the report the title replaces it.
#pragma once

#include "engine/core/scene.h"

class testSplash : public zk::Layer {
 public:
  static constexpr float kUnzipDelay = 1.5f;
  static constexpr float kRedirectDelay = 0.2f;

  static zk::Scene* createScene();
  static testSplash* create();
  bool Init() override;
  const char* ClassName() const override { return "testSplash"; }

  // Sends the unpack request with the archive password.
  void unzipFile(float dt);
  // Opens the title screen.
  void RedirectLevel(float dt);
  // The poll of zipFlag.
  void Update(float dt) override;

 public:
  testSplash() = default;
};
