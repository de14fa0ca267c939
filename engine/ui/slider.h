// A horizontal slider with an integer percent from 0 to 100: a bar, a progress
// bar filled up to the percent, and a thumb. Touches map through the node's
// full transform, so a slider turned by 90 degrees or scaled still puts the
// thumb under the finger.
#pragma once

#include <functional>
#include <string>

#include "engine/render/sprite.h"
#include "engine/ui/widget.h"

namespace zk::ui {

class Slider : public Widget {
 public:
  enum class EventType { kPercentChanged, kSlideBallDown, kSlideBallUp, kSlideBallCancel };
  using Listener = std::function<void(Slider* sender, EventType type)>;

  // Missing images leave parts empty (logged); the slider still lays out.
  static Slider* Create(const std::string& bar, const std::string& progress,
                        const std::string& thumb_normal, const std::string& thumb_pressed = "",
                        const std::string& thumb_disabled = "");
  const char* TypeName() const override { return "Slider"; }

  // Clamped to 0..100; sends no event.
  void SetPercent(int percent);
  int GetPercent() const { return percent_; }
  void AddEventListener(Listener listener) { listener_ = std::move(listener); }

  Slider() = default;

 protected:
  bool OnTouchBegan(Touch* touch) override;
  void OnTouchMoved(Touch* touch) override;
  void OnTouchEnded(Touch* touch) override;
  void OnTouchCancelled(Touch* touch) override;
  void OnEnabledChanged() override { Layout(); }

 private:
  bool InitWithFiles(const std::string& bar, const std::string& progress,
                     const std::string& thumb_normal, const std::string& thumb_pressed,
                     const std::string& thumb_disabled);
  int PercentAt(Vec2 world) const;
  void Layout();
  void Emit(EventType type);
  // The touchable area: the bar widened to the thumb's height.
  bool InTouchArea(Vec2 world) const;

  Sprite* bar_ = nullptr;
  Sprite* progress_ = nullptr;
  Sprite* thumb_ = nullptr;
  Sprite* thumb_pressed_ = nullptr;
  Sprite* thumb_disabled_ = nullptr;
  Rect progress_rect_;
  int percent_ = 0;
  bool pressed_ = false;
  Listener listener_;
};

}  // namespace zk::ui
