// The scene-graph node: placement, z-order, visibility, opacity and colour,
// children, lifecycle notifications and cached transforms.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/renderer.h"

namespace zk {

class Action;
class Scene;

class Node : public Ref {
 public:
  static Node* Create();
  virtual bool Init() { return true; }

  // Engine node type for tools and dumps ("Node", "Sprite", "Layer", ...).
  virtual const char* TypeName() const { return "Node"; }
  // Game class name for dumps; empty for plain engine nodes.
  virtual const char* ClassName() const { return ""; }

  // --- placement ---
  void SetPosition(Vec2 p);
  void SetPosition(float x, float y) { SetPosition({x, y}); }
  Vec2 GetPosition() const { return position_; }
  void SetPositionX(float x) { SetPosition({x, position_.y}); }
  void SetPositionY(float y) { SetPosition({position_.x, y}); }
  void SetAnchorPoint(Vec2 a);
  Vec2 GetAnchorPoint() const { return anchor_; }
  Vec2 GetAnchorPointInPoints() const {
    return {anchor_.x * content_size_.width, anchor_.y * content_size_.height};
  }
  virtual void SetContentSize(Size s);
  Size GetContentSize() const { return content_size_; }
  // Layers and scenes: position names the bottom-left corner while scale and
  // rotation still pivot on the anchor point.
  void SetIgnoreAnchorPointForPosition(bool ignore);
  bool IsIgnoreAnchorPointForPosition() const { return ignore_anchor_; }

  void SetScale(float s) { SetScaleXY(s, s); }
  void SetScaleX(float s) { SetScaleXY(s, scale_y_); }
  void SetScaleY(float s) { SetScaleXY(scale_x_, s); }
  void SetScaleXY(float sx, float sy);
  float GetScale() const { return scale_x_; }
  float GetScaleX() const { return scale_x_; }
  float GetScaleY() const { return scale_y_; }
  // Degrees, clockwise.
  void SetRotation(float degrees);
  float GetRotation() const { return rotation_; }
  void SetSkewX(float degrees);
  void SetSkewY(float degrees);
  float GetSkewX() const { return skew_x_; }
  float GetSkewY() const { return skew_y_; }

  // --- appearance ---
  virtual void SetVisible(bool v) { visible_ = v; }
  bool IsVisible() const { return visible_; }
  void SetOpacity(uint8_t opacity);
  uint8_t GetOpacity() const { return real_opacity_; }
  uint8_t GetDisplayedOpacity() const { return displayed_opacity_; }
  void SetCascadeOpacityEnabled(bool on);
  bool IsCascadeOpacityEnabled() const { return cascade_opacity_; }
  void SetColor(Color3B c);
  Color3B GetColor() const { return real_color_; }
  Color3B GetDisplayedColor() const { return displayed_color_; }
  void SetCascadeColorEnabled(bool on);

  void SetTag(int tag) { tag_ = tag; }
  int GetTag() const { return tag_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& GetName() const { return name_; }

  // --- tree ---
  void AddChild(Node* child);
  // Containers (a scroll view) may redirect children to an inner node.
  virtual void AddChild(Node* child, int local_z);
  void AddChild(Node* child, int local_z, int tag);
  void RemoveChild(Node* child, bool cleanup = true);
  void RemoveChildByTag(int tag, bool cleanup = true);
  void RemoveAllChildren(bool cleanup = true);
  void RemoveFromParent(bool cleanup = true);
  Node* GetChildByTag(int tag) const;
  Node* GetChildByName(const std::string& name) const;
  const std::vector<Node*>& GetChildren() const { return children_; }
  Node* GetParent() const { return parent_; }
  void SetLocalZOrder(int z);
  int GetLocalZOrder() const { return local_z_; }
  // The scene this node is in, or nullptr.
  Scene* GetScene() const;

  // --- lifecycle ---
  virtual void OnEnter();
  virtual void OnExit();
  // Stops actions and timers of this node and its subtree.
  virtual void Cleanup();
  bool IsRunning() const { return running_; }

  // --- actions and scheduling (forwarded to the director's managers) ---
  Action* RunAction(Action* action);
  void StopAllActions();
  void StopAction(Action* action);
  void StopActionByTag(int tag);
  size_t GetNumberOfRunningActions() const;
  // Calls Update(dt) every frame while running. Lower priority runs earlier.
  void ScheduleUpdate(int priority = 0);
  void UnscheduleUpdate();
  virtual void Update(float /*dt*/) {}
  // One-shot call after `delay` seconds, keyed by this node and `key`. While a
  // call with that key is pending, scheduling it again keeps the first due time.
  void ScheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
  void Unschedule(const std::string& key);
  bool IsScheduled(const std::string& key) const;
  void UnscheduleAllCallbacks();
  // Freezes the node's actions, timers and input listeners.
  void Pause();
  void Resume();
  bool IsPaused() const { return paused_; }

  // --- transforms ---
  const Affine& NodeToParentTransform() const;
  Affine NodeToWorldTransform() const;
  Affine WorldToNodeTransform() const { return NodeToWorldTransform().Inverse(); }
  Vec2 ConvertToNodeSpace(Vec2 world) const { return WorldToNodeTransform().Apply(world); }
  Vec2 ConvertToWorldSpace(Vec2 local) const { return NodeToWorldTransform().Apply(local); }
  // Touch location (view coordinates, origin top-left) to node space.
  Vec2 ConvertTouchToNodeSpace(Vec2 view_point) const;
  // Content rectangle in the parent's coordinates.
  Rect GetBoundingBox() const;

  // --- drawing ---
  // Visits children with negative z, draws itself, then the others.
  // `parent_changed` tells whether the parent's world transform moved since
  // the last visit, so unchanged subtrees skip the matrix work.
  virtual void Visit(Renderer& renderer, const Affine& parent_world, bool parent_changed);
  virtual void Draw(Renderer& /*renderer*/, const Affine& /*world*/) {}
  const Affine& CachedWorldTransform() const { return world_; }

  // Sorts children by z-order then arrival (done lazily before a visit).
  void SortChildren();

  // Update cascade after an ancestor's opacity or colour changes.
  virtual void UpdateDisplayedOpacity(uint8_t parent_opacity);
  virtual void UpdateDisplayedColor(Color3B parent_color);

 public:
  // Public so that factories can build and destroy; code uses Create().
  Node();
  ~Node() override;

 protected:
  // Called when the displayed colour or opacity changed (sprites refresh vertices).
  virtual void OnDisplayedColorChanged() {}
  void MarkTransformDirty();

  std::vector<Node*> children_;

 private:
  void InsertChild(Node* child, int local_z);
  void DetachChild(Node* child, size_t index, bool cleanup);

  Node* parent_ = nullptr;
  Vec2 position_;
  Vec2 anchor_;
  Size content_size_;
  float scale_x_ = 1, scale_y_ = 1, rotation_ = 0, skew_x_ = 0, skew_y_ = 0;
  bool ignore_anchor_ = false;
  bool visible_ = true;
  bool running_ = false;
  bool paused_ = false;
  bool cascade_opacity_ = false;
  bool cascade_color_ = false;
  bool reorder_dirty_ = false;
  uint8_t real_opacity_ = 255, displayed_opacity_ = 255;
  Color3B real_color_, displayed_color_;
  int tag_ = -1;
  int local_z_ = 0;
  uint64_t arrival_ = 0;
  std::string name_;
  mutable Affine local_;
  mutable bool local_dirty_ = true;
  Affine world_;
  bool world_dirty_ = true;
  bool update_scheduled_ = false;
};

}  // namespace zk
