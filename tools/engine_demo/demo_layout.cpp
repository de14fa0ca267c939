/*
 * Derives the demo's rectangles and widget positions from the window size and a few spacing
 * constants. ContentCentre and GetWidgetPlaces both build on PanelRect, so a change to the grid
 * moves them too.
 */
#include "tools/engine_demo/demo_layout.h"

namespace zk::demo {
namespace {

constexpr float kGap = 8;
constexpr float kStatusHeight = 40;
constexpr float kCaptionHeight = 32;
constexpr int kColumns = 4;

}  // namespace

Rect PanelRect(Panel panel) {
  const int index = static_cast<int>(panel);
  const int column = index % kColumns;
  const int row = index / kColumns;  // 0: top
  // In the 800 x 600 window a panel is (800 - 40) / 4 = 190 wide and (600 - 40 - 24) / 2 = 268
  // high.
  const float width = (kWindowSize.width - kGap * (kColumns + 1)) / kColumns;
  const float height = (kWindowSize.height - kStatusHeight - kGap * 3) / 2;
  const float x = kGap + column * (width + kGap);
  // y grows upwards, hence 1 - row: row 0 starts at 324, row 1 at 48.
  const float y = kStatusHeight + kGap + (1 - row) * (height + kGap);
  return Rect(x, y, width, height);
}

Vec2 ContentCentre(Panel panel) {
  const Rect r = PanelRect(panel);
  return {r.origin.x + r.size.width / 2, r.origin.y + (r.size.height - kCaptionHeight) / 2};
}

Rect StatusRect() {
  return Rect(kGap, 4, kWindowSize.width - 2 * kGap, kStatusHeight - 8);
}

WidgetPlaces GetWidgetPlaces() {
  const Rect menu = PanelRect(Panel::kMenu);
  const Rect scroll = PanelRect(Panel::kScroll);
  const float mx = menu.origin.x + menu.size.width / 2;
  WidgetPlaces p;
  p.menu_item = {mx - 42, menu.origin.y + 150};
  p.toggle = {mx + 42, menu.origin.y + 150};
  p.button = {mx, menu.origin.y + 70};
  p.scroll_view = {104, 200};
  p.scroll_view_origin = {scroll.origin.x + 12, scroll.origin.y + 20};
  p.slider_length = 180;
  // The 100 is half the scroll view's height, so both share a middle line; change them together.
  p.slider = {scroll.origin.x + scroll.size.width - 36, scroll.origin.y + 20 + 100};
  return p;
}

}  // namespace zk::demo
