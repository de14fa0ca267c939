// Where the demo puts things: a 4 x 2 grid of panels, one per engine
// feature, over a status strip that shows the last widget event. Window
// coordinates, origin bottom-left.
#pragma once

#include "engine/core/math.h"

namespace zk::demo {

inline constexpr Size kWindowSize{800, 600};
inline constexpr Color4B kBackgroundColor{28, 31, 44, 255};
inline constexpr Color4B kPanelColor{44, 49, 68, 255};

enum class Panel {
  kSprite,
  kSheetFrame,
  kHueShader,
  kLabel,
  kParticles,
  kSkeleton,
  kMenu,
  kScroll
};
inline constexpr int kPanelCount = 8;

// The panel's rectangle; the top row holds the first four.
Rect PanelRect(Panel panel);
inline Vec2 PanelCentre(Panel panel) {
  const Rect r = PanelRect(panel);
  return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}
// Centre of the panel's content, below its caption.
Vec2 ContentCentre(Panel panel);
// The status strip along the bottom edge.
Rect StatusRect();

// Places of the widgets, for touches.
struct WidgetPlaces {
  Vec2 menu_item, toggle, button, scroll_view_origin, slider;
  Size scroll_view;
  float slider_length;  // along the turned slider, bottom (0 %) to top (100 %)
};
WidgetPlaces GetWidgetPlaces();

}  // namespace zk::demo
