/*
 * Keeps an integer percent and draws it with up to five child sprites. PercentAt turns a touch
 * into a percent and SetPercent stores it, calling Layout to move the thumb, cut the progress
 * picture and pick which thumb shows. Emit comes after that, so the listener reads the new value.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace zk::ui {
namespace {

Sprite* Load(const std::string& file, bool required) {
  Sprite* s = file.empty() ? nullptr : Sprite::Create(file);
  // The bar, progress and normal thumb are used without null checks, so an empty sprite fills in
  // for them; the optional thumbs stay null.
  if (!s && required) s = Sprite::Create();
  return s;
}

}  // namespace

Slider* Slider::Create(const std::string& bar, const std::string& progress,
                       const std::string& thumb_normal, const std::string& thumb_pressed,
                       const std::string& thumb_disabled) {
  return CreateWith<Slider>([&](Slider* s) {
    return s->InitWithFiles(bar, progress, thumb_normal, thumb_pressed, thumb_disabled);
  });
}

bool Slider::InitWithFiles(const std::string& bar, const std::string& progress,
                           const std::string& thumb_normal, const std::string& thumb_pressed,
                           const std::string& thumb_disabled) {
  SetAnchorPoint({0.5f, 0.5f});
  SetCascadeOpacityEnabled(true);
  bar_ = Load(bar, true);
  progress_ = Load(progress, true);
  thumb_ = Load(thumb_normal, true);
  thumb_pressed_ = Load(thumb_pressed, false);
  thumb_disabled_ = Load(thumb_disabled, false);
  // Layout overwrites the sprite's texture rectangle, so the full one is kept to cut from each
  // time.
  progress_rect_ = progress_->GetTextureRect();
  SetContentSize(bar_->GetContentSize());
  bar_->SetAnchorPoint({0, 0});
  Node::AddChild(bar_, -2);
  progress_->SetAnchorPoint({0, 0.5f});
  Node::AddChild(progress_, -1);
  for (Sprite* t : {thumb_, thumb_pressed_, thumb_disabled_}) {
    if (!t) continue;
    t->SetAnchorPoint({0.5f, 0.5f});
    Node::AddChild(t, 1);
  }
  Layout();
  return true;
}

void Slider::SetPercent(int percent) {
  percent_ = std::clamp(percent, 0, 100);
  Layout();
}

void Slider::Layout() {
  const Size s = GetContentSize();
  // At 40 percent of a width of 200, x = 80.
  const float x = s.width * static_cast<float>(percent_) / 100.0f;
  // The progress bar shows the left part of its picture, up to the thumb.
  if (progress_->GetTexture()) {
    Rect r = progress_rect_;
    r.size.width = progress_rect_.size.width * static_cast<float>(percent_) / 100.0f;
    progress_->SetTextureRect(r);
  }
  progress_->SetPosition({0, s.height / 2});
  progress_->SetVisible(percent_ > 0);
  // Disabled wins over pressed, and a state without its own picture falls back to the normal
  // thumb.
  const bool disabled = !IsEnabled() && thumb_disabled_;
  const bool pressed = pressed_ && thumb_pressed_;
  for (Sprite* t : {thumb_, thumb_pressed_, thumb_disabled_}) {
    if (t) t->SetPosition({x, s.height / 2});
  }
  thumb_->SetVisible(!disabled && !pressed);
  if (thumb_pressed_) thumb_pressed_->SetVisible(pressed && !disabled);
  if (thumb_disabled_) thumb_disabled_->SetVisible(disabled);
}

int Slider::PercentAt(Vec2 world) const {
  const float w = GetContentSize().width;
  if (w <= 0) return percent_;
  const Vec2 local = ConvertToNodeSpace(world);
  const float ratio = std::clamp(local.x / w, 0.0f, 1.0f);
  // Rounds to the nearest percent: 75 of a width of 200 is 37.5, which gives 38.
  return static_cast<int>(std::lround(ratio * 100.0f));
}

bool Slider::InTouchArea(Vec2 world) const {
  if (!IsVisibleInTree(this) || GetScaleX() == 0 || GetScaleY() == 0) return false;
  const Size s = GetContentSize();
  const float thumb_h = thumb_->GetContentSize().height;
  const float h = std::max(s.height, thumb_h);
  const float thumb_w = thumb_->GetContentSize().width;
  const Vec2 local = ConvertToNodeSpace(world);
  // Half a thumb is added at both ends, so the whole thumb can be grabbed at 0 and at 100. A bar
  // of 200 by 20 with a thumb of 40 by 60 gives x from -20 to 220 and y from -20 to 40.
  const Rect area(-thumb_w / 2, (s.height - h) / 2, s.width + thumb_w, h);
  return area.Contains(local) && InsideClippingAncestors(this, world);
}

void Slider::Emit(EventType type) {
  if (listener_) {
    // The listener may drop the last other reference to the slider; this one keeps it alive until
    // the call returns.
    RefPtr<Slider> keep(this);
    listener_(this, type);
  }
}

bool Slider::OnTouchBegan(Touch* touch) {
  if (!InTouchArea(touch->GetLocation())) return false;
  // Set before SetPercent, whose Layout then shows the pressed thumb.
  pressed_ = true;
  SetPercent(PercentAt(touch->GetLocation()));
  Emit(EventType::kSlideBallDown);
  Emit(EventType::kPercentChanged);
  return true;
}

void Slider::OnTouchMoved(Touch* touch) {
  SetPercent(PercentAt(touch->GetLocation()));
  Emit(EventType::kPercentChanged);
}

// The percent stays as the last move left it; Layout brings back the unpressed thumb.
void Slider::OnTouchEnded(Touch*) {
  pressed_ = false;
  Layout();
  Emit(EventType::kSlideBallUp);
}

void Slider::OnTouchCancelled(Touch*) {
  pressed_ = false;
  Layout();
  Emit(EventType::kSlideBallCancel);
}

}  // namespace zk::ui
