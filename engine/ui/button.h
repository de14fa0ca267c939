// A push button with normal, pressed and disabled images loaded from files.
// Its click listener runs when a touch that began on it is released on it,
// unless the touch turned into a scroll of an enclosing scroll view. Without a
// pressed picture of its own (none, or the normal one again) the pressed
// button shows its normal picture in the pressed shade.
#pragma once

#include <functional>
#include <string>

#include "engine/render/sprite.h"
#include "engine/ui/widget.h"

namespace zk::ui {

class Button : public Widget {
 public:
  using ClickListener = std::function<void(Ref* sender)>;

  // Missing images leave an empty button that still lays out (logged).
  static Button* Create(const std::string& normal, const std::string& pressed = "",
                        const std::string& disabled = "");
  const char* TypeName() const override { return "Button"; }

  void AddClickEventListener(ClickListener listener) { on_click_ = std::move(listener); }
  bool IsHighlighted() const { return highlighted_; }
  // The image file names as given.
  const std::string& GetNormalImage() const { return normal_file_; }

  Button() = default;

 protected:
  bool OnTouchBegan(Touch* touch) override;
  void OnTouchMoved(Touch* touch) override;
  void OnTouchEnded(Touch* touch) override;
  void OnTouchCancelled(Touch* touch) override;
  void OnEnabledChanged() override { ShowState(); }

 private:
  bool InitWithFiles(const std::string& normal, const std::string& pressed,
                     const std::string& disabled);
  void ShowState();

  Sprite* normal_ = nullptr;
  Sprite* pressed_ = nullptr;
  Sprite* disabled_ = nullptr;
  std::string normal_file_;
  bool own_pressed_picture_ = false;
  ClickListener on_click_;
  bool highlighted_ = false;
  bool scrolled_ = false;
};

}  // namespace zk::ui
