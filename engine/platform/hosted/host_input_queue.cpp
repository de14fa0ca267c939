/*
 * Push appends under the mutex and Drain swaps the whole list out under it, so each event is
 * handed over exactly once.
 */
#include "engine/platform/hosted/host_input_queue.h"

namespace zk {

void HostInputQueue::Push(const HostEvent& event) {
  std::lock_guard lock(mutex_);
  events_.push_back(event);
}

std::vector<HostEvent> HostInputQueue::Drain() {
  std::vector<HostEvent> drained;
  std::lock_guard lock(mutex_);
  drained.swap(events_);
  return drained;
}

size_t HostInputQueue::Size() const {
  std::lock_guard lock(mutex_);
  return events_.size();
}

}  // namespace zk
