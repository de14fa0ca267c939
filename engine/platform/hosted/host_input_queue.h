// Input and lifecycle events a host sends from its own threads (a device's
// UI thread), kept in arrival order until the engine thread drains them at
// the start of its next frame.
#pragma once

#include <mutex>
#include <vector>

namespace zk {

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
  // Any thread.
  void Push(const HostEvent& event);
  // Everything pushed so far, oldest first; the queue is empty afterwards.
  std::vector<HostEvent> Drain();
  size_t Size() const;

 private:
  mutable std::mutex mutex_;
  std::vector<HostEvent> events_;
};

}  // namespace zk
