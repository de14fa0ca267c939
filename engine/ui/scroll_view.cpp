/*
 * Moves an inner container vertically behind a clipping view rectangle. Drags, inertia, timed
 * scrolling and the directional pad all go through SetInnerY, which clamps to the bounds. A touch
 * enters by InterceptBegan, whether the view claimed it or a child forwarded it, and stops any
 * motion. InterceptMoved then drags and measures the speed, and InterceptEnded leaves that speed
 * for Update to play out.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/core/renderer.h"

namespace zk::ui {
namespace {
// Inertia decays by e^(-kDecay * t): most of the glide is over in half a second.
constexpr float kDecay = 6.0f;
constexpr float kStopSpeed = 5.0f;
}  // namespace

ScrollView* ScrollView::Create() {
  return CreateWith<ScrollView>([](ScrollView* s) { return s->Init(); });
}

bool ScrollView::Init() {
  inner_ = Node::Create();
  inner_->SetAnchorPoint({0, 0});
  Node::AddChild(inner_, 0);
  return true;
}

ScrollView::~ScrollView() {
  if (keys_) {
    Director::Get().GetEventDispatcher().RemoveListener(keys_);
    keys_->Release();
  }
}

void ScrollView::AddChild(Node* child, int local_z) {
  // The container itself must become a direct child; passed on to inner_ it would be added to
  // itself.
  if (!inner_ || child == inner_) {
    Node::AddChild(child, local_z);
    return;
  }
  inner_->AddChild(child, local_z);
}

void ScrollView::SetContentSize(Size s) {
  Node::SetContentSize(s);
  if (inner_) SetInnerY(GetInnerY());
}

float ScrollView::MinInnerY() const {
  // For a view 300 high, a container of 1000 gives -700 and one of 200 gives 100.
  return GetContentSize().height - inner_->GetContentSize().height;
}

float ScrollView::MaxInnerY() const {
  // Equals the minimum for a short container, which pins it to the top, and keeps the clamp's
  // lower bound from passing its upper one.
  return std::max(0.0f, MinInnerY());
}

void ScrollView::SetInnerY(float y) {
  inner_->SetPosition({0, std::clamp(y, MinInnerY(), MaxInnerY())});
}

void ScrollView::SetInnerContainerSize(Size s) {
  const float view_h = GetContentSize().height;
  const Size old = inner_->GetContentSize();
  // Distance of the container's top edge above the view's top edge.
  const float top_gap = GetInnerY() + old.height - view_h;
  inner_->SetContentSize(s);
  // With a view of 300, an old height of 1000 and y = -200 the gap is 500; a new height of 1200
  // gives y = -900 + 500 = -400.
  SetInnerY(view_h - s.height + top_gap);
}

void ScrollView::StartAutoScroll(float target_y, float seconds, bool attenuated) {
  velocity_ = 0;
  auto_from_ = GetInnerY();
  auto_to_ = std::clamp(target_y, MinInnerY(), MaxInnerY());
  auto_time_ = std::max(seconds, 0.0f);
  auto_elapsed_ = 0;
  auto_attenuated_ = attenuated;
  auto_scrolling_ = true;
  // Update divides by auto_time_, so a zero or negative duration jumps to the target here.
  if (auto_time_ == 0) {
    SetInnerY(auto_to_);
    auto_scrolling_ = false;
  }
}

void ScrollView::ScrollToBottom(float seconds, bool attenuated) {
  StartAutoScroll(0, seconds, attenuated);
}

void ScrollView::ScrollToTop(float seconds, bool attenuated) {
  StartAutoScroll(MinInnerY(), seconds, attenuated);
}

void ScrollView::Update(float dt) {
  if (auto_scrolling_) {
    auto_elapsed_ += dt;
    // Sums of frame steps fall a hair short of whole durations.
    if (auto_time_ - auto_elapsed_ < 1e-5f) auto_elapsed_ = auto_time_;
    float t = std::min(1.0f, auto_elapsed_ / auto_time_);
    // Halfway through the time, t = 0.5 becomes 1 - 0.125 = 0.875 of the way.
    if (auto_attenuated_) t = 1 - (1 - t) * (1 - t) * (1 - t);  // ease out (cubic)
    SetInnerY(auto_from_ + (auto_to_ - auto_from_) * t);
    if (auto_elapsed_ >= auto_time_) auto_scrolling_ = false;
    return;
  }
  if (!tracking_ && velocity_ != 0) {
    const float before = GetInnerY();
    SetInnerY(before + velocity_ * dt);
    // The exponential ties the decay to elapsed time, not to the number of frames: two steps of dt
    // / 2 slow it as much as one of dt.
    velocity_ *= std::exp(-kDecay * dt);
    // Stop at a bound or once slow.
    if (GetInnerY() == before || std::fabs(velocity_) < kStopSpeed) velocity_ = 0;
  }
}

Rect ScrollView::ViewRectInWorld() const {
  const Size s = GetContentSize();
  return NodeToWorldTransform().ApplyToRect(Rect(0, 0, s.width, s.height));
}

void ScrollView::Visit(Renderer& renderer, const Affine& parent_world, bool parent_changed) {
  if (!IsVisible()) {
    Node::Visit(renderer, parent_world, parent_changed);
    return;
  }
  // The renderer keeps what is drawn under the clip held with the rest, so
  // later opaque parts may still hide what came before.
  if (clipping_) renderer.PushClip(ViewRectInWorld());
  Node::Visit(renderer, parent_world, parent_changed);
  if (clipping_) renderer.PopClip();
}

void ScrollView::OnEnter() {
  Widget::OnEnter();
  ScheduleUpdate();
}

void ScrollView::OnExit() {
  Widget::OnExit();
}

bool ScrollView::OnTouchBegan(Touch* touch) {
  if (!HitTest(touch->GetLocation())) return false;
  InterceptBegan(touch);
  return true;
}

void ScrollView::InterceptBegan(Touch* touch) {
  touch_began_ = touch->GetLocation();
  tracking_ = true;
  dragging_ = false;
  velocity_ = 0;
  auto_scrolling_ = false;
  last_move_time_ = Director::Get().GetTotalTime();
}

bool ScrollView::InterceptMoved(Touch* touch) {
  if (!tracking_) return dragging_;
  const Vec2 now = touch->GetLocation();
  // Only vertical travel counts, and a drag lasts until the touch ends. The move that crosses the
  // threshold scrolls by its own step alone: after two moves of 5 pixels, 10 > 8 and an unscaled
  // view scrolls by 5, not 10.
  if (!dragging_ && std::fabs(now.y - touch_began_.y) > kScrollThreshold) dragging_ = true;
  if (dragging_) {
    // Scale of the view converts window pixels to view units.
    const Affine inverse = NodeToWorldTransform().Inverse();
    const Vec2 a = inverse.Apply(touch->GetPreviousLocation());
    const Vec2 b = inverse.Apply(now);
    const float dy = b.y - a.y;
    SetInnerY(GetInnerY() + dy);
    const double t = Director::Get().GetTotalTime();
    // Two moves in one frame may read the same time; the floor avoids a division by zero.
    const double elapsed = std::max(t - last_move_time_, 1.0 / 60);
    velocity_ = static_cast<float>(dy / elapsed);
    last_move_time_ = t;
  }
  return dragging_;
}

void ScrollView::InterceptEnded(Touch*) {
  tracking_ = false;
  // A tap leaves no glide; after a drag the last speed stays for Update.
  if (!dragging_) velocity_ = 0;
  dragging_ = false;
}

ScrollView* ScrollView::EnclosingScrollView(const Node* node) {
  // Starts at the parent, so a scroll view finds the one around it, not itself.
  for (Node* n = node ? node->GetParent() : nullptr; n; n = n->GetParent()) {
    if (auto* s = dynamic_cast<ScrollView*>(n)) return s;
  }
  return nullptr;
}

void ScrollView::SetDirectionalPadEnabled(bool on) {
  dpad_ = on;
  auto& dispatcher = Director::Get().GetEventDispatcher();
  if (on && !keys_) {
    keys_ = EventListenerKeyboard::Create();
    keys_->Retain();
    keys_->on_key_released = [this](KeyCode code, Event*) {
      const float step = GetContentSize().height / 4;
      // A lower y brings the container's top nearer, so up subtracts.
      if (code == KeyCode::kDpadUp) SetInnerY(GetInnerY() - step);
      if (code == KeyCode::kDpadDown) SetInnerY(GetInnerY() + step);
    };
    dispatcher.AddListenerWithSceneGraphPriority(keys_, this);
  } else if (!on && keys_) {
    dispatcher.RemoveListener(keys_);
    keys_->Release();
    keys_ = nullptr;
  }
}

}  // namespace zk::ui
