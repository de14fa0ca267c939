// The front screens' pictures and sounds as small files, and a fixture that
// drives a screen through the headless driver on a 768 x 1024 window (one
// pixel per design unit, so taps go to design points).
#pragma once

#include <memory>
#include <string>

#include "Classes/AssetCatalogue.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/driver/headless_driver.h"
#include "tests/game/game_test_support.h"

namespace game_testing {

// The first child of the running scene as the screen class, or nullptr while
// another screen runs: an answer, not a failure, so that steps can wait for a
// screen. A test that goes on to use the screen asserts on it first.
template <class T>
T* RunningScreen() {
  zk::Scene* scene = zk::Director::Get().GetRunningScene();
  if (!scene || scene->GetChildren().empty()) return nullptr;
  return dynamic_cast<T*>(scene->GetChildren().front());
}

class ScreenTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    WriteFrontAssets();
  }

  void WriteFrontAssets() {
    using namespace catalogue;
    // Backgrounds cover the design window, so points on them are design points.
    WritePng(FormatPattern(kBackgroundPattern, 1), 768, 1024, {10, 20, 30, 255});
    WritePng(kModeSelectBackground, 768, 1024, {10, 20, 30, 255});
    for (const char* picture :
         {kSplashImage, kTitleDollBody, kTitleDollDressBack, kTitleDollHairBack, kTitleDollEyeOpen,
          kTitleDollEyeClose, kTitleDollHairFront, kTitleLogo, kLeaveDialog, kPopupOverlay,
          kPopupPanel}) {
      WritePng(picture, 16, 16);
    }
    // Buttons: 60 x 60, far enough apart on every screen.
    for (const char* button :
         {kTitlePlayButton, kTitleRateButton, kTitleMusicOnButton, kTitleMusicOffButton,
          kModeSelectDressupButton, kModeSelectMakeupButton, kModeSelectHomeButton, kLeaveYesButton,
          kLeaveNoButton, kPopupOkButton}) {
      WritePng(button, 60, 60);
    }
    // Loading pictures of different widths tell them apart.
    for (int i = 1; i <= kLoadingCount; ++i) {
      WritePng(FormatPattern(kLoadingPattern, i), 20 + i, 10);
    }
    for (const char* sound : {kSoundClick, kSoundClickMain, kMusicBackground}) {
      WriteText(sound, "ID3");
    }
  }

  // Runs `scene` as the first scene and steps one frame.
  void Run(zk::Scene* scene) {
    ASSERT_NE(scene, nullptr);
    zk::Director::Get().RunWithScene(scene);
    driver_.Step();
  }
  bool GateOpen() const { return zk::Director::Get().GetEventDispatcher().IsEnabled(); }

  zk::HeadlessDriver driver_;
};

}  // namespace game_testing
