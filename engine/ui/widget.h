// Base of the touchable widgets: an enabled switch, hit testing that respects
// visibility, zero scale and clipping ancestors, and a one-touch listener
// that swallows the touches it claims.
#pragma once

#include "engine/core/event_listener.h"
#include "engine/core/node.h"

namespace zk::ui {

class Widget : public Node {
 public:
  void SetEnabled(bool on) {
    enabled_ = on;
    OnEnabledChanged();
  }
  bool IsEnabled() const { return enabled_; }
  void SetTouchEnabled(bool on) { touch_enabled_ = on; }
  bool IsTouchEnabled() const { return touch_enabled_; }

  // Whether a touch at `world` (engine coordinates) lands on this widget: it
  // must be visible with every ancestor, have a non-zero scale, lie inside
  // its content rectangle, and inside every clipping ancestor.
  bool HitTest(Vec2 world) const;
  // Visible and enabled with visible ancestors: may claim a touch.
  bool CanClaim() const;

  void OnEnter() override;
  void OnExit() override;

 protected:
  Widget() = default;
  // Touch handlers; OnTouchBegan returns whether the widget claims the touch.
  virtual bool OnTouchBegan(Touch* touch) = 0;
  virtual void OnTouchMoved(Touch* /*touch*/) {}
  virtual void OnTouchEnded(Touch* /*touch*/) {}
  virtual void OnTouchCancelled(Touch* touch) { OnTouchEnded(touch); }
  // Refreshes the look after SetEnabled.
  virtual void OnEnabledChanged() {}

 public:
  ~Widget() override;

 private:
  EventListenerTouchOneByOne* listener_ = nullptr;  // retained
  bool enabled_ = true;
  bool touch_enabled_ = true;
};

// True when `node` and all its ancestors are visible.
bool IsVisibleInTree(const Node* node);
// True when `world` lies inside every clipping ancestor of `node`.
bool InsideClippingAncestors(const Node* node, Vec2 world);

}  // namespace zk::ui
