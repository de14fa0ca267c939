/*
 * Gives each widget one touch listener and decides which touches it may claim. The listener is
 * made on the first OnEnter and kept until the destructor, so entering again adds no second one. A
 * touch must pass CanClaim before OnTouchBegan sees it; where it landed is left to the subclass.
 */
#include "engine/ui/widget.h"

#include "engine/core/director.h"
#include "engine/ui/scroll_view.h"

namespace zk::ui {

bool IsVisibleInTree(const Node* node) {
  for (const Node* n = node; n; n = n->GetParent()) {
    if (!n->IsVisible()) return false;
  }
  return true;
}

// Starts at the parent, so a scroll view's own clip does not count for itself.
bool InsideClippingAncestors(const Node* node, Vec2 world) {
  for (const Node* n = node->GetParent(); n; n = n->GetParent()) {
    if (auto* scroll = dynamic_cast<const ScrollView*>(n)) {
      if (scroll->IsClippingEnabled() && !scroll->ViewRectInWorld().Contains(world)) return false;
    }
  }
  return true;
}

Widget::~Widget() {
  if (listener_) {
    // The handlers capture this, so they must be unregistered before the widget is gone.
    Director::Get().GetEventDispatcher().RemoveListener(listener_);
    listener_->Release();
  }
}

bool Widget::CanClaim() const {
  return enabled_ && touch_enabled_ && IsVisibleInTree(this);
}

bool Widget::HitTest(Vec2 world) const {
  if (!IsVisibleInTree(this)) return false;
  // A zero scale has no inverse, so it is ruled out before ConvertToNodeSpace.
  for (const Node* n = this; n; n = n->GetParent()) {
    if (n->GetScaleX() == 0 || n->GetScaleY() == 0) return false;
  }
  const Size s = GetContentSize();
  if (s.width <= 0 || s.height <= 0) return false;
  const Vec2 local = ConvertToNodeSpace(world);
  if (!Rect(0, 0, s.width, s.height).Contains(local)) return false;
  return InsideClippingAncestors(this, world);
}

void Widget::OnEnter() {
  Node::OnEnter();
  if (!listener_) {
    listener_ = EventListenerTouchOneByOne::Create();
    listener_->Retain();
    listener_->SetSwallowTouches(true);
    listener_->on_touch_began = [this](Touch* t, Event*) { return CanClaim() && OnTouchBegan(t); };
    // Not gated by CanClaim, so a widget disabled during a touch can still finish it.
    listener_->on_touch_moved = [this](Touch* t, Event*) { OnTouchMoved(t); };
    listener_->on_touch_ended = [this](Touch* t, Event*) { OnTouchEnded(t); };
    listener_->on_touch_cancelled = [this](Touch* t, Event*) { OnTouchCancelled(t); };
    Director::Get().GetEventDispatcher().AddListenerWithSceneGraphPriority(listener_, this);
  }
}

void Widget::OnExit() {
  Node::OnExit();
}

}  // namespace zk::ui
