/*
 * Keeps per-frame callbacks and timers in two vectors that callbacks may change while Update()
 * walks them. While updating_ is set, unscheduling only marks entries removed and new entries go
 * to the end, so indices stay valid; Compact() then erases the marked ones and restores priority
 * order at the end of the frame. Outside a frame the unscheduling calls compact at once. Only the
 * posted queue is guarded by a lock, so other threads must come in through
 * PerformInEngineThread().
 */
#include "engine/core/scheduler.h"

#include <algorithm>

namespace zk {
namespace {
// Timers compare with a tolerance so that sums of 1/60 s steps reach whole
// delays on the expected frame instead of one frame late.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void Scheduler::ScheduleUpdate(const void* target, int priority, Callback fn) {
  for (UpdateEntry& e : updates_) {
    // A removed entry does not count, so a callback can unschedule its target and schedule it
    // again within one frame.
    if (e.target == target && !e.removed) return;
  }
  UpdateEntry entry{target, priority, next_order_++, std::move(fn)};
  auto pos = std::upper_bound(
      updates_.begin(), updates_.end(), entry, [](const UpdateEntry& a, const UpdateEntry& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
      });
  if (updating_) {
    // Inserting would disturb the running loop; append and sort after it.
    updates_.push_back(std::move(entry));
  } else {
    updates_.insert(pos, std::move(entry));
  }
}

void Scheduler::UnscheduleUpdate(const void* target) {
  for (UpdateEntry& e : updates_) {
    if (e.target == target) e.removed = true;
  }
  if (!updating_) Compact();
}

void Scheduler::Schedule(const void* target, const std::string& key, float interval,
                         unsigned repeat, float delay, Callback fn) {
  for (const Timer& t : timers_) {
    if (t.target == target && t.key == key && !t.removed) return;  // keep the first
  }
  Timer timer{target, key, interval, delay, 0, repeat};
  timer.fn = std::move(fn);
  // A timer made by an update callback is already in timers_ when Update() counts them, so this
  // flag, not the count, keeps it from being charged the current dt.
  timer.fresh = updating_;
  timers_.push_back(std::move(timer));
}

void Scheduler::Unschedule(const void* target, const std::string& key) {
  for (Timer& t : timers_) {
    if (t.target == target && t.key == key) t.removed = true;
  }
  if (!updating_) Compact();
}

bool Scheduler::IsScheduled(const void* target, const std::string& key) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
    return t.target == target && t.key == key && !t.removed;
  });
}

void Scheduler::UnscheduleAll(const void* target) {
  for (Timer& t : timers_) {
    if (t.target == target) t.removed = true;
  }
  for (UpdateEntry& e : updates_) {
    if (e.target == target) e.removed = true;
  }
  // The pause is dropped too, so anything scheduled for this target later starts unpaused.
  std::erase(paused_, target);
  if (!updating_) Compact();
}

void Scheduler::UnscheduleEverything() {
  for (Timer& t : timers_) t.removed = true;
  for (UpdateEntry& e : updates_) e.removed = true;
  paused_.clear();
  if (!updating_) Compact();
}

void Scheduler::PauseTarget(const void* target) {
  if (!Paused(target)) paused_.push_back(target);
}

void Scheduler::ResumeTarget(const void* target) {
  std::erase(paused_, target);
}

bool Scheduler::IsTargetPaused(const void* target) const {
  return Paused(target);
}

bool Scheduler::Paused(const void* target) const {
  return std::find(paused_.begin(), paused_.end(), target) != paused_.end();
}

void Scheduler::PerformInEngineThread(std::function<void()> fn) {
  std::lock_guard lock(posted_mutex_);
  posted_.push_back(std::move(fn));
}

void Scheduler::Update(float dt) {
  updating_ = true;

  // Callbacks may schedule or unschedule; iterate by index over what existed.
  const size_t update_count = updates_.size();
  for (size_t i = 0; i < update_count; ++i) {
    if (updates_[i].removed || Paused(updates_[i].target)) continue;
    Callback fn = updates_[i].fn;  // the entry may move while fn runs
    fn(dt);
  }

  const size_t timer_count = timers_.size();
  for (size_t i = 0; i < timer_count; ++i) {
    if (timers_[i].removed || timers_[i].fresh || Paused(timers_[i].target)) continue;
    timers_[i].elapsed += dt;
    const double due = timers_[i].fired_once ? timers_[i].interval : timers_[i].delay;
    if (timers_[i].elapsed + kTimeEpsilon < due) continue;
    // Time past the due point carries over: an interval of 0.1 s reached at 0.12 starts the next
    // wait at 0.02. A timer fires at most once a frame, so the excess of a long dt is worked off
    // over later frames.
    const double overshoot = timers_[i].elapsed - due;
    Timer& t = timers_[i];
    // The first call leaves repeat alone: a repeat of 2 stays 2, then drops to 1 and 0, making
    // three calls.
    if (t.fired_once && t.repeat != kRepeatForever) --t.repeat;
    t.fired_once = true;
    const bool last = t.repeat == 0;
    timers_[i].elapsed = overshoot > 0 ? overshoot : 0;
    // Marked before the call, so fn can schedule the same key again.
    if (last) timers_[i].removed = true;
    // Copied because fn may grow timers_, which would move the Timer along with the function being
    // run.
    Callback fn = timers_[i].fn;
    fn(static_cast<float>(due));
  }

  std::vector<std::function<void()>> posted;
  {
    std::lock_guard lock(posted_mutex_);
    // Swapped out under the lock and run without it, so a function can post another without
    // deadlocking; that one waits for the next frame.
    posted.swap(posted_);
  }
  for (auto& fn : posted) fn();

  updating_ = false;
  for (Timer& t : timers_) t.fresh = false;
  Compact();
}

void Scheduler::Compact() {
  std::erase_if(timers_, [](const Timer& t) { return t.removed; });
  std::erase_if(updates_, [](const UpdateEntry& e) { return e.removed; });
  std::stable_sort(updates_.begin(), updates_.end(),
                   [](const UpdateEntry& a, const UpdateEntry& b) {
                     return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
                   });
}

}  // namespace zk
