/*
 * Keeps a tree of reference-counted nodes and turns it into draw calls. Placement setters store a
 * value and raise dirty flags; Visit later walks from parent to child, rebuilds stale matrices,
 * sorts children and draws. Opacity and colour are instead pushed down the tree as soon as they
 * are set. A parent holds one reference on each child, while the child's link back is a plain
 * pointer. Entering or leaving a running tree resumes or pauses the node's timers and actions,
 * which the director's managers hold.
 */
#include "engine/core/node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/action.h"
#include "engine/core/action_manager.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"

namespace zk {
namespace {
// Shared by all nodes and only ever incremented, so a later insertion or z change sorts after its
// equals.
uint64_t g_next_arrival = 0;
}

Node* Node::Create() {
  return CreateWith<Node>([](Node* n) { return n->Init(); });
}

Node::Node() = default;

Node::~Node() {
  Director& director = Director::Get();
  // The update callback captures a raw pointer to this node, so it must be dropped before the
  // memory goes.
  director.GetScheduler().UnscheduleAll(this);
  director.GetEventDispatcher().RemoveListenersForTarget(this);
  for (Node* child : children_) {
    // A child retained elsewhere outlives this node, so its parent link is cleared before the
    // release.
    child->parent_ = nullptr;
    child->Release();
  }
}

// Both flags are needed: a transform query between frames clears local_dirty_, and world_dirty_
// then still tells Visit to refresh the world matrix.
void Node::MarkTransformDirty() {
  local_dirty_ = true;
  world_dirty_ = true;
}

void Node::SetPosition(Vec2 p) {
  if (p == position_) return;
  position_ = p;
  MarkTransformDirty();
}

void Node::SetAnchorPoint(Vec2 a) {
  if (a == anchor_) return;
  anchor_ = a;
  MarkTransformDirty();
}

void Node::SetContentSize(Size s) {
  if (s == content_size_) return;
  content_size_ = s;
  // Size moves the pivot, because the anchor is a fraction of it: anchor 0.5 on width 200 pivots
  // at x = 100.
  MarkTransformDirty();
}

void Node::SetIgnoreAnchorPointForPosition(bool ignore) {
  if (ignore == ignore_anchor_) return;
  ignore_anchor_ = ignore;
  MarkTransformDirty();
}

void Node::SetScaleXY(float sx, float sy) {
  if (sx == scale_x_ && sy == scale_y_) return;
  scale_x_ = sx;
  scale_y_ = sy;
  MarkTransformDirty();
}

void Node::SetRotation(float degrees) {
  if (degrees == rotation_) return;
  rotation_ = degrees;
  MarkTransformDirty();
}

void Node::SetSkewX(float degrees) {
  if (degrees == skew_x_) return;
  skew_x_ = degrees;
  MarkTransformDirty();
}

void Node::SetSkewY(float degrees) {
  if (degrees == skew_y_) return;
  skew_y_ = degrees;
  MarkTransformDirty();
}

// ---- opacity and colour ----

void Node::SetOpacity(uint8_t opacity) {
  real_opacity_ = opacity;
  uint8_t parent_opacity = 255;
  if (parent_ && parent_->cascade_opacity_) parent_opacity = parent_->displayed_opacity_;
  UpdateDisplayedOpacity(parent_opacity);
}

void Node::UpdateDisplayedOpacity(uint8_t parent_opacity) {
  // The product is computed as int, so it cannot overflow, and division rounds down: 128 under a
  // parent at 128 gives 16384 / 255 = 64. A parent value of 255 leaves the node's own opacity
  // unchanged.
  displayed_opacity_ = static_cast<uint8_t>(real_opacity_ * parent_opacity / 255);
  OnDisplayedColorChanged();
  // Without cascading the walk stops here, and the children keep the values they had.
  if (cascade_opacity_) {
    for (Node* child : children_) child->UpdateDisplayedOpacity(displayed_opacity_);
  }
}

void Node::SetCascadeOpacityEnabled(bool on) {
  if (cascade_opacity_ == on) return;
  cascade_opacity_ = on;
  // Passing 255 when cascading is turned off returns children to their own opacity.
  for (Node* child : children_) child->UpdateDisplayedOpacity(on ? displayed_opacity_ : 255);
}

void Node::SetColor(Color3B c) {
  real_color_ = c;
  Color3B parent_color = Color3B::White();
  if (parent_ && parent_->cascade_color_) parent_color = parent_->displayed_color_;
  UpdateDisplayedColor(parent_color);
}

void Node::UpdateDisplayedColor(Color3B parent) {
  // Each channel is scaled like opacity, so white is the neutral parent colour: 200 under 128
  // gives 25600 / 255 = 100.
  displayed_color_ = {static_cast<uint8_t>(real_color_.r * parent.r / 255),
                      static_cast<uint8_t>(real_color_.g * parent.g / 255),
                      static_cast<uint8_t>(real_color_.b * parent.b / 255)};
  OnDisplayedColorChanged();
  if (cascade_color_) {
    for (Node* child : children_) child->UpdateDisplayedColor(displayed_color_);
  }
}

void Node::SetCascadeColorEnabled(bool on) {
  if (cascade_color_ == on) return;
  cascade_color_ = on;
  for (Node* child : children_)
    child->UpdateDisplayedColor(on ? displayed_color_ : Color3B::White());
}

// ---- tree ----

void Node::AddChild(Node* child) {
  // Keeps the z-order the child already has; a null child is passed on so that the overload below
  // reports it.
  AddChild(child, child ? child->local_z_ : 0);
}

void Node::AddChild(Node* child, int local_z, int tag) {
  if (child) child->tag_ = tag;
  AddChild(child, local_z);
}

void Node::AddChild(Node* child, int local_z) {
  ZK_ASSERT_LOG(child != nullptr, "Argument must be non-nil");
  if (!child) return;
  ZK_ASSERT_LOG(child->parent_ == nullptr, "child already added. It can't be added again");
  if (child->parent_) return;
  InsertChild(child, local_z);
  // Inherited opacity and colour are settled before OnEnter, so code run there already reads the
  // final displayed values.
  child->UpdateDisplayedOpacity(cascade_opacity_ ? displayed_opacity_ : 255);
  child->UpdateDisplayedColor(cascade_color_ ? displayed_color_ : Color3B::White());
  if (running_) child->OnEnter();
}

void Node::InsertChild(Node* child, int local_z) {
  // This reference keeps a freshly created child alive once the release pool drains.
  child->Retain();
  child->parent_ = this;
  child->local_z_ = local_z;
  child->arrival_ = ++g_next_arrival;
  // The cached world matrix may come from a former parent; the local one does not depend on the
  // parent and stays valid.
  child->world_dirty_ = true;
  children_.push_back(child);
  reorder_dirty_ = true;
}

void Node::SetLocalZOrder(int z) {
  if (z == local_z_) return;
  local_z_ = z;
  if (parent_) {
    // A new z-order counts as a new arrival among equals.
    arrival_ = ++g_next_arrival;
    parent_->reorder_dirty_ = true;
  }
}

void Node::SortChildren() {
  if (!reorder_dirty_) return;
  std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
    // Lower z comes first, then earlier arrival: z 0 with arrivals 5 and 9 plus z -1 with arrival
    // 12 sorts as 12, 5, 9.
    return a->local_z_ != b->local_z_ ? a->local_z_ < b->local_z_ : a->arrival_ < b->arrival_;
  });
  reorder_dirty_ = false;
}

void Node::DetachChild(Node* child, size_t index, bool cleanup) {
  // OnExit and Cleanup run while the child is still linked, so they can reach the parent. Release
  // comes last because it may delete the child.
  if (running_) child->OnExit();
  if (cleanup) child->Cleanup();
  child->parent_ = nullptr;
  children_.erase(children_.begin() + static_cast<long>(index));
  child->Release();
}

void Node::RemoveChild(Node* child, bool cleanup) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  DetachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::RemoveChildByTag(int tag, bool cleanup) {
  if (Node* child = GetChildByTag(tag)) RemoveChild(child, cleanup);
}

void Node::RemoveAllChildren(bool cleanup) {
  std::vector<Node*> children;
  // Emptying children_ first means callbacks that add or remove children cannot disturb the loop
  // below; the references move along with the swapped vector.
  children.swap(children_);
  for (Node* child : children) {
    if (running_) child->OnExit();
    if (cleanup) child->Cleanup();
    child->parent_ = nullptr;
    child->Release();
  }
}

void Node::RemoveFromParent(bool cleanup) {
  // The parent may hold the last reference, so this node can be gone when the call returns and
  // nothing may touch its members afterwards.
  if (parent_) parent_->RemoveChild(this, cleanup);
}

Node* Node::GetChildByTag(int tag) const {
  // With duplicate tags the first in the current child order wins, and sorting can change that
  // order.
  for (Node* child : children_) {
    if (child->tag_ == tag) return child;
  }
  return nullptr;
}

Node* Node::GetChildByName(const std::string& name) const {
  for (Node* child : children_) {
    if (child->name_ == name) return child;
  }
  return nullptr;
}

Scene* Node::GetScene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  // Yields nullptr when the topmost ancestor is not a Scene, as in a detached subtree.
  return const_cast<Scene*>(dynamic_cast<const Scene*>(n));
}

// ---- lifecycle ----

void Node::OnEnter() {
  // Set before the loop so that a child added during it is entered by AddChild itself.
  running_ = true;
  // Children may add or remove siblings in their OnEnter; iterate a copy.
  std::vector<Node*> children = children_;
  for (Node* child : children) child->Retain();
  for (Node* child : children) {
    // Skips children that a sibling removed meanwhile or that are already running; the extra
    // reference keeps removed ones valid until this check.
    if (child->parent_ == this && !child->running_) child->OnEnter();
    child->Release();
  }
  // Runs after the children have entered, and also lifts a Pause made before entering.
  Resume();
}

void Node::OnExit() {
  Pause();
  // Since this is already false, DetachChild sends no OnExit to a child removed during the loop;
  // the copy below still does.
  running_ = false;
  std::vector<Node*> children = children_;
  for (Node* child : children) child->Retain();
  for (Node* child : children) {
    if (child->running_) child->OnExit();
    child->Release();
  }
}

void Node::Cleanup() {
  StopAllActions();
  UnscheduleAllCallbacks();
  for (Node* child : children_) child->Cleanup();
}

// ---- actions and scheduling ----

Action* Node::RunAction(Action* action) {
  ZK_ASSERT_LOG(action != nullptr, "Argument must be non-nil");
  if (!action) return nullptr;
  // Work added to a node outside a running tree waits until OnEnter calls Resume.
  Director::Get().GetActionManager().AddAction(action, this, !running_ || paused_);
  return action;
}

void Node::StopAllActions() {
  Director::Get().GetActionManager().RemoveAllActionsFromTarget(this);
}

void Node::StopAction(Action* action) {
  Director::Get().GetActionManager().RemoveAction(action);
}

void Node::StopActionByTag(int tag) {
  Director::Get().GetActionManager().RemoveActionByTag(tag, this);
}

size_t Node::GetNumberOfRunningActions() const {
  return Director::Get().GetActionManager().NumberOfRunningActionsInTarget(this);
}

void Node::ScheduleUpdate(int priority) {
  update_scheduled_ = true;
  Director::Get().GetScheduler().ScheduleUpdate(this, priority, [this](float dt) { Update(dt); });
  if (!running_) Director::Get().GetScheduler().PauseTarget(this);
}

void Node::UnscheduleUpdate() {
  update_scheduled_ = false;
  Director::Get().GetScheduler().UnscheduleUpdate(this);
}

void Node::ScheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
  Scheduler& s = Director::Get().GetScheduler();
  s.ScheduleOnce(this, key, delay, std::move(fn));
  // Pausing covers the whole target, not just this call; OnEnter or an explicit Resume lifts it.
  if (!running_ || paused_) s.PauseTarget(this);
}

void Node::Unschedule(const std::string& key) {
  Director::Get().GetScheduler().Unschedule(this, key);
}

bool Node::IsScheduled(const std::string& key) const {
  return Director::Get().GetScheduler().IsScheduled(this, key);
}

void Node::UnscheduleAllCallbacks() {
  update_scheduled_ = false;
  Director::Get().GetScheduler().UnscheduleAll(this);
}

void Node::Pause() {
  // Affects this node alone, not its children. RunAction and ScheduleOnce read the flag so that
  // new work also starts paused.
  paused_ = true;
  Director::Get().GetScheduler().PauseTarget(this);
  Director::Get().GetActionManager().PauseTarget(this);
}

void Node::Resume() {
  paused_ = false;
  Director::Get().GetScheduler().ResumeTarget(this);
  Director::Get().GetActionManager().ResumeTarget(this);
}

// ---- transforms ----

const Affine& Node::NodeToParentTransform() const {
  if (!local_dirty_) return local_;
  const Vec2 anchor = GetAnchorPointInPoints();
  Vec2 pos = position_;
  // Adding the anchor cancels the pivot offset at scale 1. With anchor point (100, 50) and
  // position (0, 0), tx is 100 - 100 = 0; at scale 2 it is 100 - 200 = -100, so the node grows
  // around its centre.
  if (ignore_anchor_) pos += anchor;

  // T(pos) · R · K · S · T(-anchor); rotation is clockwise in degrees.
  const float rad = -DegToRad(rotation_);
  // For rotation 90 without skew, cr is 0 and sr is -1, so the x axis maps to (0, -1), pointing
  // down.
  const float cr = std::cos(rad), sr = std::sin(rad);
  const float tx = std::tan(DegToRad(skew_x_)), ty = std::tan(DegToRad(skew_y_));
  // R·K with K = [1 tx; ty 1] (columns: x-axis image, y-axis image).
  const float rk_a = cr - sr * ty, rk_b = sr + cr * ty;
  const float rk_c = cr * tx - sr, rk_d = sr * tx + cr;
  Affine m;
  m.a = rk_a * scale_x_;
  m.b = rk_b * scale_x_;
  m.c = rk_c * scale_y_;
  m.d = rk_d * scale_y_;
  // Chosen so that the anchor point itself lands exactly on pos, whatever the scale, rotation or
  // skew.
  m.tx = pos.x - (m.a * anchor.x + m.c * anchor.y);
  m.ty = pos.y - (m.b * anchor.x + m.d * anchor.y);
  local_ = m;
  local_dirty_ = false;
  return local_;
}

Affine Node::NodeToWorldTransform() const {
  Affine t = NodeToParentTransform();
  // Composes current local matrices up to the root instead of using world_, which is only as fresh
  // as the last Visit.
  for (const Node* p = parent_; p; p = p->parent_) t = t.Then(p->NodeToParentTransform());
  return t;
}

Vec2 Node::ConvertTouchToNodeSpace(Vec2 view_point) const {
  const float h = Director::Get().GetWinSize().height;
  // Flips y to the bottom-left origin: in a window 720 high, a touch at y = 100 becomes 620.
  return ConvertToNodeSpace({view_point.x, h - view_point.y});
}

Rect Node::GetBoundingBox() const {
  Rect r(0, 0, content_size_.width, content_size_.height);
  return NodeToParentTransform().ApplyToRect(r);
}

// ---- drawing ----

void Node::Visit(Renderer& renderer, const Affine& parent_world, bool parent_changed) {
  if (!visible_) {
    // Skipped subtrees catch up on their transforms once shown again.
    if (parent_changed) world_dirty_ = true;
    return;
  }
  // Handed on to the children, so one moved node refreshes its visible subtree. It must be read
  // before the flags are cleared below.
  const bool changed = parent_changed || world_dirty_ || local_dirty_;
  if (changed) {
    world_ = NodeToParentTransform().Then(parent_world);
    world_dirty_ = false;
  }
  // Must precede the loops, which split at the first non-negative z: with z -2, -1, 0, 3, two
  // children are drawn behind this node and two in front.
  SortChildren();
  size_t i = 0;
  for (; i < children_.size() && children_[i]->local_z_ < 0; ++i) {
    children_[i]->Visit(renderer, world_, changed);
  }
  Draw(renderer, world_);
  for (; i < children_.size(); ++i) children_[i]->Visit(renderer, world_, changed);
}

}  // namespace zk
