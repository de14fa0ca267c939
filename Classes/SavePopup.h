// The photo-saved popup an activity lays over itself (z-order 1111). While it
// is in the running scene it swallows every touch that begins, and until OK
// is tapped IsPopupOpen is set, which keeps the activity's other handlers
// from reacting; OK fades it out.
#pragma once

#include "engine/core/scene.h"

namespace zk {
class Sprite;
class Touch;
}  // namespace zk

class SavePopup : public zk::Layer {
 public:
  static constexpr int kZOrder = 1111;

  static SavePopup* create();
  bool Init() override;
  const char* ClassName() const override { return "SavePopup"; }
  // However the popup leaves the scene, the screens that follow accept input.
  void OnExit() override;

  zk::Sprite* GetOkButton() const { return ok_; }

 public:
  SavePopup() = default;

 private:
  bool OnTouchBegan(zk::Touch* touch);
  // Clears the flag, marks OK used and fades the popup out.
  void FadeAway();

  float ok_scale_ = 1;
  zk::Sprite* ok_ = nullptr;
  bool closing_ = false;
};
