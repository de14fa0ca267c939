/*
 * Follows a touch from press to release and calls the click listener when it ends on the button.
 * OnTouchBegan sets highlighted_ and clears scrolled_, OnTouchMoved updates both, and the end or a
 * cancel clears the highlight. Each step also informs an enclosing scroll view, and ShowState then
 * picks the visible sprite from the state.
 */
#include "engine/ui/button.h"

#include "engine/ui/pressed_shade.h"
#include "engine/ui/scroll_view.h"

namespace zk::ui {
namespace {

Sprite* LoadImage(const std::string& file) {
  if (file.empty()) return nullptr;
  return Sprite::Create(file);  // logs when missing
}

}  // namespace

Button* Button::Create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled) {
  return CreateWith<Button>([&](Button* b) { return b->InitWithFiles(normal, pressed, disabled); });
}

bool Button::InitWithFiles(const std::string& normal, const std::string& pressed,
                           const std::string& disabled) {
  normal_file_ = normal;
  own_pressed_picture_ = !pressed.empty() && pressed != normal;
  SetAnchorPoint({0.5f, 0.5f});
  SetCascadeOpacityEnabled(true);
  SetCascadeColorEnabled(true);
  normal_ = LoadImage(normal);
  // ShowState uses normal_ without a check, and the button takes its size from this sprite, so a
  // missing picture becomes an empty sprite.
  if (!normal_) normal_ = Sprite::Create();
  pressed_ = LoadImage(pressed);
  disabled_ = LoadImage(disabled);
  Size size = normal_->GetContentSize();
  SetContentSize(size);
  for (Sprite* s : {normal_, pressed_, disabled_}) {
    if (!s) continue;
    s->SetAnchorPoint({0.5f, 0.5f});
    s->SetPosition({size.width / 2, size.height / 2});
    Node::AddChild(s, 0);
  }
  ShowState();
  return true;
}

void Button::ShowState() {
  const bool disabled = !IsEnabled() && disabled_;
  const bool down = IsEnabled() && highlighted_;
  // Without a pressed picture of its own the normal sprite stays visible and is shaded; a disabled
  // button without a disabled picture shows the normal one unshaded.
  const bool pressed = down && pressed_ && own_pressed_picture_;
  normal_->SetVisible(!disabled && !pressed);
  normal_->SetColor(down && !pressed ? kPressedShade : Color3B::White());
  if (pressed_) pressed_->SetVisible(pressed);
  if (disabled_) disabled_->SetVisible(disabled);
}

bool Button::OnTouchBegan(Touch* touch) {
  if (!HitTest(touch->GetLocation())) return false;
  highlighted_ = true;
  scrolled_ = false;
  if (ScrollView* scroll = ScrollView::EnclosingScrollView(this)) scroll->InterceptBegan(touch);
  ShowState();
  return true;
}

void Button::OnTouchMoved(Touch* touch) {
  if (ScrollView* scroll = ScrollView::EnclosingScrollView(this)) {
    if (scroll->InterceptMoved(touch)) scrolled_ = true;
  }
  // Once set, scrolled_ holds until the next touch begins, so moving back over the button neither
  // highlights nor clicks it.
  highlighted_ = !scrolled_ && HitTest(touch->GetLocation());
  ShowState();
}

void Button::OnTouchEnded(Touch* touch) {
  if (ScrollView* scroll = ScrollView::EnclosingScrollView(this)) scroll->InterceptEnded(touch);
  const bool click = !scrolled_ && IsEnabled() && HitTest(touch->GetLocation());
  // State and picture are settled before the listener runs, since it may change or remove the
  // button.
  highlighted_ = false;
  ShowState();
  if (click && on_click_) {
    RefPtr<Button> keep(this);  // the listener may remove the button
    on_click_(this);
  }
}

void Button::OnTouchCancelled(Touch* touch) {
  if (ScrollView* scroll = ScrollView::EnclosingScrollView(this)) scroll->InterceptEnded(touch);
  highlighted_ = false;
  ShowState();
}

}  // namespace zk::ui
