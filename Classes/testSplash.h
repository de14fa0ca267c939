// The first scene of every run: the splash picture and "Loading...", the
// request to unpack the resource archive 1.5 s after the build, and a poll of
// the host's report each frame; 0.2 s after the report the title replaces it.
// A failed unpack shows the system message box and the next tap on the
// splash asks the host again.
#pragma once

#include "Classes/ScreenKit.h"
#include "engine/core/scene.h"

namespace zk {
class Label;
class Touch;
}  // namespace zk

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
  // The poll of zipFlag and of a failure report.
  void Update(float dt) override;

  static constexpr const char* kLoadingText = "Loading...";
  static constexpr const char* kRetryText = "Tap to try again";
  // A failure was reported and the next tap sends the request again.
  bool IsWaitingForRetry() const { return retry_armed_; }

 public:
  testSplash() = default;

 private:
  // Rows of the picture's top and bottom edge drawn taller above and below it.
  static constexpr float kEdgeRows = 4;
  void AddEdgeBands(zk::Size picture, const screen_kit::Layout& l);
  void TouchEnded(zk::Touch* touch);

  zk::Label* label_ = nullptr;
  bool retry_armed_ = false;
};
