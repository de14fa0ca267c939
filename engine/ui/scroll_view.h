// A vertical scroll view: a view rectangle that clips an inner container the
// player drags up and down (with bounds and inertia), or that code scrolls to
// its bottom over a given time.
//
// Geometry: the inner container's bottom-left corner sits at (0, y) in the
// view's space. y = 0 shows the container's bottom; y = view height - inner
// height shows its top. A container shorter than the view stays top-aligned.
// Resizing the inner container keeps the distance between its top edge and
// the view's top edge, then clamps to the new bounds; so after a resize the
// view shows the same part measured from the top.
#pragma once

#include "engine/ui/widget.h"

namespace zk::ui {

class ScrollView : public Widget {
 public:
  static ScrollView* Create();
  const char* TypeName() const override { return "ScrollView"; }

  // The view size is the content size.
  void SetContentSize(Size s) override;
  void SetInnerContainerSize(Size s);
  Size GetInnerContainerSize() const { return inner_->GetContentSize(); }
  Node* GetInnerContainer() const { return inner_; }
  // Children go into the inner container.
  void AddChild(Node* child, int local_z) override;
  using Node::AddChild;

  // Scrolls to y = 0 over `seconds`; attenuated: decelerating towards the end.
  void ScrollToBottom(float seconds, bool attenuated);
  void ScrollToTop(float seconds, bool attenuated);
  bool IsAutoScrolling() const { return auto_scrolling_; }
  float GetInnerY() const { return inner_->GetPosition().y; }
  void SetInnerY(float y);
  float MinInnerY() const;
  float MaxInnerY() const;

  void SetClippingEnabled(bool on) { clipping_ = on; }
  bool IsClippingEnabled() const { return clipping_; }
  // The view rectangle in world (window) coordinates.
  Rect ViewRectInWorld() const;

  // Where the current (or last) touch on the view began, in world
  // coordinates: also for touches that a child button claimed.
  Vec2 GetTouchBeganPosition() const { return touch_began_; }

  // With the switch on, the directional pad's up and down keys scroll by a
  // quarter of the view height.
  void SetDirectionalPadEnabled(bool on);
  bool IsDirectionalPadEnabled() const { return dpad_; }

  // Children that claimed a touch forward it here so that a drag that starts
  // on a button still scrolls. InterceptMoved returns true once the touch has
  // become a scroll.
  void InterceptBegan(Touch* touch);
  bool InterceptMoved(Touch* touch);
  void InterceptEnded(Touch* touch);
  static ScrollView* EnclosingScrollView(const Node* node);

  void Visit(Renderer& renderer, const Affine& parent_world, bool parent_changed) override;
  void Update(float dt) override;
  void OnEnter() override;
  void OnExit() override;

  ScrollView() = default;
  ~ScrollView() override;

  // A touch that moves more than this many pixels becomes a scroll.
  static constexpr float kScrollThreshold = 8.0f;

 protected:
  bool OnTouchBegan(Touch* touch) override;
  void OnTouchMoved(Touch* touch) override { InterceptMoved(touch); }
  void OnTouchEnded(Touch* touch) override { InterceptEnded(touch); }

 private:
  bool Init() override;
  void StartAutoScroll(float target_y, float seconds, bool attenuated);

  Node* inner_ = nullptr;
  bool clipping_ = true;
  bool dpad_ = false;
  EventListenerKeyboard* keys_ = nullptr;  // retained while the switch is on
  Vec2 touch_began_;
  bool tracking_ = false;
  bool dragging_ = false;
  float velocity_ = 0;  // pixels per second, inertia after release
  double last_move_time_ = 0;
  bool auto_scrolling_ = false;
  float auto_from_ = 0, auto_to_ = 0, auto_time_ = 0, auto_elapsed_ = 0;
  bool auto_attenuated_ = false;
};

}  // namespace zk::ui
