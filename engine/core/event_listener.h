// Listeners for touch and key input. A listener is bound either to a node
// (scene-graph priority: the node drawn on top is asked first) or to a fixed
// priority (lower first, before all scene-graph listeners when negative,
// after them otherwise).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/touch.h"

namespace zk {

class Node;

class Event {
 public:
  void StopPropagation() { stopped_ = true; }
  bool IsStopped() const { return stopped_; }

 private:
  bool stopped_ = false;
};

class EventListener : public Ref {
 public:
  enum class Kind { kTouchOneByOne, kKeyboard };
  Kind GetKind() const { return kind_; }
  void SetEnabled(bool on) { enabled_ = on; }
  bool IsEnabled() const { return enabled_; }
  Node* GetNode() const { return node_; }

 protected:
  explicit EventListener(Kind kind) : kind_(kind) {}

 private:
  friend class EventDispatcher;
  Kind kind_;
  bool enabled_ = true;
  bool registered_ = false;
  Node* node_ = nullptr;  // not retained: the node removes its listeners when destroyed
  int fixed_priority_ = 0;
  uint64_t order_ = 0;
};

// One touch at a time per listener: OnTouchBegan returning true claims the
// touch; the claimer then receives its moves and its end or cancel.
class EventListenerTouchOneByOne : public EventListener {
 public:
  static EventListenerTouchOneByOne* Create();
  std::function<bool(Touch*, Event*)> on_touch_began;
  std::function<void(Touch*, Event*)> on_touch_moved;
  std::function<void(Touch*, Event*)> on_touch_ended;
  std::function<void(Touch*, Event*)> on_touch_cancelled;
  // A swallowed touch is not offered to listeners further down.
  void SetSwallowTouches(bool on) { swallow_ = on; }
  bool IsSwallowTouches() const { return swallow_; }

 private:
  friend class EventDispatcher;
  EventListenerTouchOneByOne() : EventListener(Kind::kTouchOneByOne) {}
  bool swallow_ = false;
  std::vector<int> claimed_;  // touch ids this listener owns
};

class EventListenerKeyboard : public EventListener {
 public:
  static EventListenerKeyboard* Create();
  std::function<void(KeyCode, Event*)> on_key_pressed;
  std::function<void(KeyCode, Event*)> on_key_released;

 private:
  EventListenerKeyboard() : EventListener(Kind::kKeyboard) {}
};

}  // namespace zk
