// Delivers touches and keys to listeners in priority order. Disabled, it
// drops all input (the game's input gate).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/event_listener.h"

namespace zk {

class Node;

enum class TouchPhase { kBegan, kMoved, kEnded, kCancelled };

class EventDispatcher {
 public:
  EventDispatcher() = default;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;
  ~EventDispatcher();

  void AddListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  void AddListenerWithFixedPriority(EventListener* listener, int priority);
  void RemoveListener(EventListener* listener);
  void RemoveListenersForTarget(const Node* node, bool recursive = false);
  void RemoveAllListeners();

  void SetEnabled(bool on) {
    if (enabled_ && !on) ++closes_;
    enabled_ = on;
  }
  bool IsEnabled() const { return enabled_; }
  // How many times the dispatcher went from enabled to disabled: a screen
  // that commits to a change closes it, even when the next screen's build
  // opens it again at once.
  uint64_t GetCloseCount() const { return closes_; }
  // Whether a key now reaches a listener: enabled, with a keyboard listener
  // that receives.
  bool HasKeyReceiver() const;

  // View coordinates (origin top-left); the view height converts them.
  void DispatchTouch(TouchPhase phase, int id, Vec2 view_point, float view_height);
  void DispatchKey(KeyCode code, bool pressed);
  // Cancels every touch in progress (for example when the app goes to the background).
  void CancelAllTouches();

  size_t ListenerCount() const { return listeners_.size(); }

 private:
  // Listeners able to receive input now, highest priority first.
  std::vector<EventListener*> OrderedListeners(EventListener::Kind kind) const;
  static bool Receives(const EventListener* listener);

  std::vector<EventListener*> listeners_;  // retained
  std::map<int, std::unique_ptr<Touch>> touches_;
  uint64_t next_order_ = 0;
  bool enabled_ = true;
  uint64_t closes_ = 0;
  int dispatching_ = 0;
};

}  // namespace zk
