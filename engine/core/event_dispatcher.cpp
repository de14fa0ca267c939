/*
 * Routes touches and keys to registered listeners. Registering retains a listener and stamps it
 * with a growing order number. Each dispatch walks the running scene, builds a sorted list of the
 * listeners that can receive, and calls handlers from that copy. Handlers may therefore add or
 * remove listeners meanwhile: the copy holds its own references, and each entry is checked again
 * before its turn. A touch stays in touches_ from its began phase to its end or cancel, and touch
 * listeners keep the ids they claimed.
 */
#include "engine/core/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace zk {
namespace {

// Visit order of the running scene: a node with a larger index is drawn later,
// that is on top. Negative-z children come before their parent.
void CollectVisitOrder(Node* node, std::unordered_map<const Node*, size_t>& order) {
  // The loops below need the children in ascending z, because the first one stops at the first
  // non-negative child.
  node->SortChildren();
  const auto& children = node->GetChildren();
  size_t i = 0;
  for (; i < children.size() && children[i]->GetLocalZOrder() < 0; ++i) {
    CollectVisitOrder(children[i], order);
  }
  // The index is the map's size before the insertion. A parent with one leaf child at z -1 and one
  // at z 0 gets 1, between their 0 and 2.
  order.emplace(node, order.size());
  for (; i < children.size(); ++i) CollectVisitOrder(children[i], order);
}

}  // namespace

EventListenerTouchOneByOne* EventListenerTouchOneByOne::Create() {
  auto* listener = new EventListenerTouchOneByOne();
  listener->Autorelease();
  return listener;
}

EventListenerKeyboard* EventListenerKeyboard::Create() {
  auto* listener = new EventListenerKeyboard();
  listener->Autorelease();
  return listener;
}

EventDispatcher::~EventDispatcher() {
  RemoveAllListeners();
}

void EventDispatcher::AddListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  // A listener holds one registration at a time, since its node, priority and order are stored in
  // the listener itself. Adding it again changes nothing.
  if (!listener || !node || listener->registered_) return;
  listener->node_ = node;
  listener->fixed_priority_ = 0;
  listener->order_ = next_order_++;
  listener->registered_ = true;
  listener->Retain();
  listeners_.push_back(listener);
}

void EventDispatcher::AddListenerWithFixedPriority(EventListener* listener, int priority) {
  if (!listener || listener->registered_) return;
  listener->node_ = nullptr;
  listener->fixed_priority_ = priority;
  listener->order_ = next_order_++;
  listener->registered_ = true;
  listener->Retain();
  listeners_.push_back(listener);
}

void EventDispatcher::RemoveListener(EventListener* listener) {
  auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it == listeners_.end()) return;
  listeners_.erase(it);
  listener->registered_ = false;
  listener->node_ = nullptr;
  // Comes last, as giving up this reference may destroy the listener.
  listener->Release();
}

void EventDispatcher::RemoveListenersForTarget(const Node* node, bool recursive) {
  // Matches are gathered first because RemoveListener erases from listeners_, which would
  // invalidate the loop's iterators.
  std::vector<EventListener*> doomed;
  for (EventListener* l : listeners_) {
    if (l->node_ == node) doomed.push_back(l);
  }
  for (EventListener* l : doomed) RemoveListener(l);
  if (recursive) {
    for (Node* child : node->GetChildren()) RemoveListenersForTarget(child, true);
  }
}

void EventDispatcher::RemoveAllListeners() {
  std::vector<EventListener*> all;
  // Swapped out first, so code run by a release sees an empty list and not one being walked.
  all.swap(listeners_);
  for (EventListener* l : all) {
    l->registered_ = false;
    l->node_ = nullptr;
    l->Release();
  }
}

// A fixed-priority listener only has to be registered and enabled; one bound to a node also needs
// that node running and not paused.
bool EventDispatcher::Receives(const EventListener* listener) {
  if (!listener->registered_ || !listener->IsEnabled()) return false;
  const Node* node = listener->node_;
  return node == nullptr || (node->IsRunning() && !node->IsPaused());
}

std::vector<EventListener*> EventDispatcher::OrderedListeners(EventListener::Kind kind) const {
  std::unordered_map<const Node*, size_t> visit;
  // Without a running scene the map stays empty, which leaves only fixed-priority listeners in the
  // result.
  if (Scene* scene = Director::Get().GetRunningScene()) CollectVisitOrder(scene, visit);

  struct Ranked {
    EventListener* listener;
    int group;      // 0: fixed < 0, 1: scene graph, 2: fixed >= 0
    long long key;  // ascending within the group
  };
  std::vector<Ranked> ranked;
  for (EventListener* l : listeners_) {
    if (l->GetKind() != kind || !Receives(l)) continue;
    if (l->node_) {
      auto it = visit.find(l->node_);
      if (it == visit.end()) continue;  // not in the running scene
      // Negated so that the node drawn last is asked first: visit indexes 2 and 5 become -2 and
      // -5, and -5 sorts ahead.
      ranked.push_back({l, 1, -static_cast<long long>(it->second)});
    } else {
      ranked.push_back({l, l->fixed_priority_ < 0 ? 0 : 2, l->fixed_priority_});
    }
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    if (a.group != b.group) return a.group < b.group;
    if (a.key != b.key) return a.key < b.key;
    // Listeners of the same node or the same fixed priority go in registration order, oldest
    // first.
    return a.listener->order_ < b.listener->order_;
  });
  std::vector<EventListener*> out;
  out.reserve(ranked.size());
  for (const Ranked& r : ranked) out.push_back(r.listener);
  return out;
}

void EventDispatcher::DispatchTouch(TouchPhase phase, int id, Vec2 view_point, float view_height) {
  if (!enabled_) return;
  Touch* touch = nullptr;
  if (phase == TouchPhase::kBegan) {
    auto& slot = touches_[id];
    slot = std::make_unique<Touch>(id, view_point, view_height);
    touch = slot.get();
  } else {
    auto it = touches_.find(id);
    // Moves and ends of an id whose began was not recorded, for example because the gate was
    // closed then, are dropped.
    if (it == touches_.end()) return;
    touch = it->second.get();
    touch->MoveTo(view_point);
  }

  std::vector<EventListener*> order = OrderedListeners(EventListener::Kind::kTouchOneByOne);
  for (EventListener* l : order) l->Retain();
  Event event;
  for (EventListener* base : order) {
    auto* l = static_cast<EventListenerTouchOneByOne*>(base);
    if (!Receives(l)) continue;
    auto claim = std::find(l->claimed_.begin(), l->claimed_.end(), id);
    if (phase == TouchPhase::kBegan) {
      if (l->on_touch_began && l->on_touch_began(touch, &event)) {
        // A repeated began for an id still claimed must not list it twice.
        if (claim == l->claimed_.end()) l->claimed_.push_back(id);
        if (l->swallow_) break;
      }
    } else if (claim != l->claimed_.end()) {
      // A move keeps the claim; an end or cancel drops it before the handler runs.
      if (phase != TouchPhase::kMoved) l->claimed_.erase(claim);
      auto& handler = phase == TouchPhase::kMoved   ? l->on_touch_moved
                      : phase == TouchPhase::kEnded ? l->on_touch_ended
                                                    : l->on_touch_cancelled;
      if (handler) handler(touch, &event);
    }
    if (event.IsStopped()) break;
  }
  if (phase == TouchPhase::kEnded || phase == TouchPhase::kCancelled) {
    // A claim can outlast the loop above when a handler stops the event or its listener no longer
    // receives. Clearing the id everywhere keeps a later touch with the same id from being taken
    // as already claimed.
    for (EventListener* base : listeners_) {
      if (base->GetKind() == EventListener::Kind::kTouchOneByOne) {
        std::erase(static_cast<EventListenerTouchOneByOne*>(base)->claimed_, id);
      }
    }
    touches_.erase(id);
  }
  for (EventListener* l : order) l->Release();
}

void EventDispatcher::CancelAllTouches() {
  // Works from a copy because each dispatch erases from touches_. The lookup below skips ids that
  // a handler has ended in the meantime.
  std::vector<std::pair<int, Vec2>> live;
  for (auto& [id, touch] : touches_) live.emplace_back(id, touch->GetLocationInView());
  for (auto& [id, point] : live) {
    auto it = touches_.find(id);
    if (it == touches_.end()) continue;
    // Cancelling reuses the dispatch path even when the gate is closed.
    bool was = enabled_;
    // Written directly and not through SetEnabled, so that restoring a closed gate does not raise
    // closes_.
    enabled_ = true;
    // The height of 0 is not used: only the began phase passes it to a Touch.
    DispatchTouch(TouchPhase::kCancelled, id, point, 0);
    enabled_ = was;
  }
}

bool EventDispatcher::HasKeyReceiver() const {
  // Checks the gate, the kind and Receives alone, without the scene walk that DispatchKey does.
  if (!enabled_) return false;
  for (const EventListener* l : listeners_) {
    if (l->GetKind() == EventListener::Kind::kKeyboard && Receives(l)) return true;
  }
  return false;
}

// Keys have no claims: a press and its release are dispatched independently, each going down the
// list until a handler stops the event.
void EventDispatcher::DispatchKey(KeyCode code, bool pressed) {
  if (!enabled_) return;
  std::vector<EventListener*> order = OrderedListeners(EventListener::Kind::kKeyboard);
  for (EventListener* l : order) l->Retain();
  Event event;
  for (EventListener* base : order) {
    auto* l = static_cast<EventListenerKeyboard*>(base);
    if (!Receives(l)) continue;
    auto& handler = pressed ? l->on_key_pressed : l->on_key_released;
    if (handler) handler(code, &event);
    if (event.IsStopped()) break;
  }
  for (EventListener* l : order) l->Release();
}

}  // namespace zk
