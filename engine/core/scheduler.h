// Per-frame updates and timed calls on the engine thread, plus a thread-safe
// queue of functions posted from other threads.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace zk {

class Scheduler {
 public:
  using Callback = std::function<void(float)>;
  static constexpr unsigned kRepeatForever = 0xffffffffu;

  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Per-frame update of a target. Lower priority runs first; equal priorities
  // run in the order they were scheduled. The target is not retained.
  void ScheduleUpdate(const void* target, int priority, Callback fn);
  void UnscheduleUpdate(const void* target);

  // A call after `delay` seconds, then every `interval` seconds, `repeat` more
  // times. While a timer with this (target, key) exists, scheduling it again
  // keeps the existing one and its due time.
  void Schedule(const void* target, const std::string& key, float interval, unsigned repeat,
                float delay, Callback fn);
  void ScheduleOnce(const void* target, const std::string& key, float delay, Callback fn) {
    Schedule(target, key, 0, 0, delay, std::move(fn));
  }
  void Unschedule(const void* target, const std::string& key);
  bool IsScheduled(const void* target, const std::string& key) const;
  // Timers and the update of the target.
  void UnscheduleAll(const void* target);
  void UnscheduleEverything();

  void PauseTarget(const void* target);
  void ResumeTarget(const void* target);
  bool IsTargetPaused(const void* target) const;

  // Thread-safe: runs fn on the engine thread during the next Update().
  void PerformInEngineThread(std::function<void()> fn);

  // One frame: updates by priority, then timers in the order they were made,
  // then posted functions. Anything scheduled during this call starts counting
  // in the next one.
  void Update(float dt);

 private:
  struct UpdateEntry {
    const void* target;
    int priority;
    uint64_t order;
    Callback fn;
    bool removed = false;
  };
  struct Timer {
    const void* target;
    std::string key;
    double interval, delay, elapsed = 0;
    unsigned repeat;  // calls still to come after the first
    bool fired_once = false;
    bool removed = false;
    bool fresh = true;  // made during the current Update(): skips it
    Callback fn;
  };
  bool Paused(const void* target) const;
  void Compact();

  std::vector<UpdateEntry> updates_;
  std::vector<Timer> timers_;
  std::vector<const void*> paused_;
  uint64_t next_order_ = 0;
  bool updating_ = false;

  std::mutex posted_mutex_;
  std::vector<std::function<void()>> posted_;
};

}  // namespace zk
