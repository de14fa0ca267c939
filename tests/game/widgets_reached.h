// Whether an activity's engine widgets answer a finger: a finger held on the
// settings button and on a shown list button, a drag along the hue slider and
// a drag on the item list. The activities' overlays must stop all four.
#pragma once

#include <ostream>
#include <vector>

#include "Classes/ActivityMenuBar.h"
#include "engine/driver/headless_driver.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "tests/game/game_test_support.h"

namespace game_testing {

struct WidgetsReached {
  bool settings_pressed = false, button_pressed = false, knob_moved = false, list_scrolled = false;
  bool operator==(const WidgetsReached&) const = default;
};
inline constexpr WidgetsReached kNoWidgetReached{};
inline constexpr WidgetsReached kEveryWidgetReached{true, true, true, true};
inline void PrintTo(const WidgetsReached& r, std::ostream* os) {
  *os << "{settings pressed " << r.settings_pressed << ", button pressed " << r.button_pressed
      << ", knob moved " << r.knob_moved << ", list scrolled " << r.list_scrolled << "}";
}

inline WidgetsReached ReachWidgets(zk::HeadlessDriver& driver, ActivityMenuBar& bar,
                                   zk::ui::ScrollView& scroll,
                                   const std::vector<zk::ui::Button*>& list) {
  WidgetsReached r;
  driver.TouchDown(bar.SettingsPlace());
  r.settings_pressed = bar.GetSettings()->IsSelected();
  driver.TouchCancel();
  // A button the list shows now.
  for (zk::ui::Button* b : list) {
    if (b->GetScaleX() == 0 || !scroll.ViewRectInWorld().Contains(CentreInWindow(b))) continue;
    driver.TouchDown(CentreInWindow(b));
    r.button_pressed = b->IsHighlighted();
    driver.TouchCancel();
    break;
  }
  zk::ui::Slider* slider = bar.GetSlider();
  slider->SetPercent(50);
  const zk::Vec2 knob = bar.SliderPlace();
  driver.Drag({knob.x, knob.y + 80}, {knob.x, knob.y - 80}, 0.3);
  r.knob_moved = slider->GetPercent() != 50;
  const float inner = scroll.GetInnerY();
  const zk::Rect view = scroll.ViewRectInWorld();
  const zk::Vec2 middle{view.MidX(), view.MidY()};
  driver.Drag(middle, {middle.x, middle.y - 150}, 0.3);
  r.list_scrolled = scroll.GetInnerY() != inner;
  return r;
}

}  // namespace game_testing
