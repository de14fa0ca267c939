/*
 * Collects host events under a mutex until Drain takes them all. Push first tries to fold a touch
 * move into a queued one, then asks Admit whether there is room; events that are neither touch nor
 * key skip both and are not counted. Presses refused for lack of room are remembered, so that
 * their releases can be refused too.
 */
#include "engine/view/hosted/host_input_queue.h"

namespace zk {
namespace {

using namespace host_codes;

bool IsInput(const HostEvent& e) {
  return e.kind == HostEvent::Kind::kTouch || e.kind == HostEvent::Kind::kKey;
}
bool IsMove(const HostEvent& e) {
  return e.kind == HostEvent::Kind::kTouch && e.action == kActionMove;
}
bool IsPress(const HostEvent& e) {
  return e.kind == HostEvent::Kind::kTouch &&
         (e.action == kActionDown || e.action == kActionPointerDown);
}
bool IsRelease(const HostEvent& e) {
  return e.kind == HostEvent::Kind::kTouch &&
         (e.action == kActionUp || e.action == kActionPointerUp || e.action == kActionCancel);
}

}  // namespace

bool HostInputQueue::MergeMove(const HostEvent& move) {
  // Looks back over the trailing moves only; going past a press or release would change the order
  // of events.
  for (auto it = events_.rbegin(); it != events_.rend() && IsMove(*it); ++it) {
    if (it->pointer == move.pointer) {
      it->x = move.x;
      it->y = move.y;
      return true;
    }
  }
  return false;
}

bool HostInputQueue::Admit(const HostEvent& event) {
  // Releases of queued presses may go past the bound (a device tracks at
  // most a few dozen pointers); nothing goes past twice the bound.
  if (input_events_ >= 2 * kMaxInputEvents) return false;
  const bool full = input_events_ >= kMaxInputEvents;
  if (event.kind == HostEvent::Kind::kKey) {
    if (!event.down) return dropped_keys_.erase(event.key_code) == 0;
    if (full) dropped_keys_.insert(event.key_code);
    return !full;
  }
  // Erasing 1 entry means the press was dropped, so its release is too; 0 lets the release in even
  // when the queue is full.
  if (IsRelease(event)) return dropped_pointers_.erase(event.pointer) == 0;
  if (dropped_pointers_.count(event.pointer)) return false;  // a move of a dropped press
  if (full && IsPress(event)) dropped_pointers_.insert(event.pointer);
  return !full;
}

void HostInputQueue::Push(const HostEvent& event) {
  std::lock_guard lock(mutex_);
  if (IsInput(event)) {
    // Merging comes before the bound, so a full queue can still take a finger's newest position.
    if (IsMove(event) && !dropped_pointers_.count(event.pointer) && MergeMove(event)) return;
    if (!Admit(event)) {
      ++dropped_;
      return;
    }
    ++input_events_;
  }
  events_.push_back(event);
}

std::vector<HostEvent> HostInputQueue::Drain() {
  std::vector<HostEvent> drained;
  std::lock_guard lock(mutex_);
  // The swap empties the queue at once, and the caller handles the events without the lock. The
  // dropped presses stay noted, as their releases may come later.
  drained.swap(events_);
  input_events_ = 0;
  return drained;
}

size_t HostInputQueue::Size() const {
  std::lock_guard lock(mutex_);
  return events_.size();
}

size_t HostInputQueue::TakeDroppedCount() {
  std::lock_guard lock(mutex_);
  const size_t n = dropped_;
  dropped_ = 0;
  return n;
}

}  // namespace zk
