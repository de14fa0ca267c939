// Input and lifecycle events a host sends from its own threads (a device's
// UI thread), kept in arrival order until the engine thread drains them at
// the start of its next frame.
//
// The queue is bounded: a stalled or slow engine thread under a storm of
// touches must not grow it without end. Moves of a pointer that follow each
// other (other pointers' moves may lie between) merge into the latest one,
// so a finger dragged across a long frame is one move. Once kMaxInputEvents
// input events wait, further presses and moves are dropped; the release of
// a press that was queued is always kept (so that no finger stays down), and
// the release of a dropped press is dropped with it; nothing goes past twice
// the bound. Lifecycle events are never dropped.
#pragma once

#include <cstddef>
#include <mutex>
#include <set>
#include <vector>

namespace zk {

// Android's MotionEvent action codes and the back key's code.
namespace host_codes {
inline constexpr int kActionDown = 0;
inline constexpr int kActionUp = 1;
inline constexpr int kActionMove = 2;
inline constexpr int kActionCancel = 3;
inline constexpr int kActionPointerDown = 5;
inline constexpr int kActionPointerUp = 6;
inline constexpr int kKeyBack = 4;
}  // namespace host_codes

struct HostEvent {
  enum class Kind { kTouch, kKey, kPause, kResume, kLowMemory };
  Kind kind = Kind::kTouch;
  int action = 0;      // touch: the platform's action code
  int pointer = 0;     // touch: pointer id
  float x = 0, y = 0;  // touch: window pixels, origin top-left
  int key_code = 0;    // key: the platform's key code
  bool down = false;   // key: pressed (true) or released
};

class HostInputQueue {
 public:
  static constexpr size_t kMaxInputEvents = 256;

  // Any thread.
  void Push(const HostEvent& event);
  // Everything pushed so far, oldest first; the queue is empty afterwards.
  std::vector<HostEvent> Drain();
  size_t Size() const;
  // Input events dropped because the queue was full, since the last call.
  size_t TakeDroppedCount();

 private:
  bool MergeMove(const HostEvent& move);
  // Whether an input event is let in; false drops it.
  bool Admit(const HostEvent& event);

  mutable std::mutex mutex_;
  std::vector<HostEvent> events_;
  size_t input_events_ = 0;
  size_t dropped_ = 0;
  std::set<int> dropped_pointers_;  // presses dropped whose release has not come
  std::set<int> dropped_keys_;
};

}  // namespace zk
