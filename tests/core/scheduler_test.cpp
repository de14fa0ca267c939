/*
 * Drives a Scheduler by hand, one 1/60 s frame at a time, and checks when one-shot timers,
 * repeating timers, per-frame updates and functions posted from other threads run. Callbacks
 * record the current frame number, so the tests can compare exact frames. Targets are plain local
 * ints whose addresses serve only as identities. The tests call Update on their own thread, and
 * posted functions run there too.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scheduler.h"
#include "tests/core/test_support.h"

namespace zk {
namespace {

constexpr float kFrame = 1.0f / 60;

// Returns the number of the Update call in which a one-shot with this delay fires, or -1 if it has
// not fired after 1000 frames.
int FrameOfFirstCall(float delay) {
  Scheduler s;
  int frame = 0, fired_at = -1;
  int target = 0;
  s.ScheduleOnce(&target, "k", delay, [&](float) { fired_at = frame; });
  for (frame = 1; frame <= 1000 && fired_at < 0; ++frame) s.Update(kFrame);
  return fired_at;
}

TEST(SchedulerTest, OneShotFiresOnTheFrameItsDelayIsReached) {
  struct Case {
    float delay;
    int frame;
  };
  // A delay of 0.1 s is 6 frames, and float rounding in the summed frame times must not push the
  // call to the seventh. A zero delay still waits for the first Update.
  for (Case c : {Case{0.0f, 1}, Case{kFrame, 1}, Case{0.1f, 6}, Case{0.2f, 12}, Case{0.5f, 30},
                 Case{1.0f, 60}, Case{1.5f, 90}, Case{5.5f, 330}}) {
    EXPECT_EQ(FrameOfFirstCall(c.delay), c.frame) << "delay " << c.delay;
  }
}

TEST(SchedulerTest, SchedulingAPendingKeyKeepsTheFirstDueTime) {
  Scheduler s;
  int target = 0;
  std::vector<int> calls;
  int frame = 0;
  s.ScheduleOnce(&target, "busy", 0.5f, [&](float) { calls.push_back(frame); });
  for (frame = 1; frame <= 12; ++frame) s.Update(kFrame);  // 0.2 s later
  // Ignored while the key is pending; had it replaced the first timer, -42 would be recorded
  // instead of 30.
  s.ScheduleOnce(&target, "busy", 0.5f, [&](float) { calls.push_back(-frame); });
  for (; frame <= 120; ++frame) s.Update(kFrame);
  EXPECT_EQ(calls, std::vector<int>{30});

  // Once fired the key is free again.
  s.ScheduleOnce(&target, "busy", 0.5f, [&](float) { calls.push_back(frame); });
  for (int i = 0; i < 30; ++i, ++frame) s.Update(kFrame);
  EXPECT_EQ(calls.size(), 2u);
}

TEST(SchedulerTest, KeysAreTargetScopedAndUnscheduleCancels) {
  Scheduler s;
  int a = 0, b = 0;
  int fired_a = 0, fired_b = 0;
  s.ScheduleOnce(&a, "k", 0.1f, [&](float) { ++fired_a; });
  s.ScheduleOnce(&b, "k", 0.1f, [&](float) { ++fired_b; });
  EXPECT_TRUE(s.IsScheduled(&a, "k"));
  s.Unschedule(&a, "k");
  for (int i = 0; i < 10; ++i) s.Update(kFrame);
  EXPECT_EQ(fired_a, 0);
  EXPECT_EQ(fired_b, 1);
}

TEST(SchedulerTest, RepeatingTimerFiresTheRightNumberOfTimesWithoutDrift) {
  Scheduler s;
  int target = 0;
  std::vector<int> frames;
  int frame = 0;
  s.Schedule(&target, "tick", 0.5f, 3, 1.0f, [&](float) { frames.push_back(frame); });
  for (frame = 1; frame <= 400; ++frame) s.Update(kFrame);
  // The first call comes after the 1 s delay at frame 60, then 3 repeats follow at 30-frame
  // intervals, four calls in all.
  EXPECT_EQ(frames, (std::vector<int>{60, 90, 120, 150}));
}

TEST(SchedulerTest, UpdatesRunByPriorityThenOrderAndPauseFreezes) {
  Scheduler s;
  int a = 0, b = 0, c = 0;
  std::vector<char> order;
  s.ScheduleUpdate(&a, 0, [&](float) { order.push_back('a'); });
  s.ScheduleUpdate(&b, -1, [&](float) { order.push_back('b'); });
  s.ScheduleUpdate(&c, 0, [&](float) { order.push_back('c'); });
  s.Update(kFrame);
  // Lower priorities run first, and equal ones in the order they were scheduled.
  EXPECT_EQ(order, (std::vector<char>{'b', 'a', 'c'}));

  order.clear();
  s.PauseTarget(&a);
  s.Update(kFrame);
  EXPECT_EQ(order, (std::vector<char>{'b', 'c'}));
  s.ResumeTarget(&a);
  s.UnscheduleUpdate(&b);
  order.clear();
  s.Update(kFrame);
  // Pausing did not cost `a` its place: it still runs before `c`.
  EXPECT_EQ(order, (std::vector<char>{'a', 'c'}));
}

TEST(SchedulerTest, PausedTimerResumesWhereItStopped) {
  Scheduler s;
  int target = 0, frame = 0, fired_at = -1;
  s.ScheduleOnce(&target, "k", 1.0f, [&](float) { fired_at = frame; });
  for (frame = 1; frame <= 30; ++frame) s.Update(kFrame);
  s.PauseTarget(&target);
  for (; frame <= 300; ++frame) s.Update(kFrame);
  s.ResumeTarget(&target);
  for (; frame <= 400 && fired_at < 0; ++frame) s.Update(kFrame);
  EXPECT_EQ(fired_at, 330);  // 30 frames before the pause + 30 after
}

TEST(SchedulerTest, WorkScheduledDuringAFrameStartsInTheNext) {
  Scheduler s;
  int target = 0, inner = 0;
  std::vector<int> seen;
  int frame = 0;
  s.ScheduleOnce(&target, "outer", 0, [&](float) {
    s.ScheduleOnce(&inner, "inner", 0, [&](float) { seen.push_back(frame); });
    s.ScheduleUpdate(&inner, 0, [&](float) { seen.push_back(100 + frame); });
  });
  for (frame = 1; frame <= 2; ++frame) s.Update(kFrame);
  // The outer timer fires in frame 1, so both inner callbacks wait for frame 2, where the
  // per-frame update (100 + 2) runs before the timer (2).
  EXPECT_EQ(seen, (std::vector<int>{102, 2}));
}

TEST(SchedulerTest, FunctionsPostedFromOtherThreadsRunOnTheNextUpdate) {
  Scheduler s;
  int counter = 0;  // touched only by posted functions, on this thread
  std::vector<std::thread> threads;
  threads.reserve(4);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) s.PerformInEngineThread([&] { ++counter; });
    });
  }
  for (auto& th : threads) th.join();
  // Posting only queues the functions: 4 threads times 500 calls are waiting, and none has run
  // before Update.
  EXPECT_EQ(counter, 0);
  s.Update(kFrame);
  EXPECT_EQ(counter, 2000);
}

TEST(SchedulerTest, PostingWhileTheEngineThreadUpdatesIsSafe) {
  Scheduler s;
  std::atomic<bool> done{false};
  int counter = 0;
  std::thread poster([&] {
    for (int i = 0; i < 2000; ++i) s.PerformInEngineThread([&] { ++counter; });
    done = true;
  });
  while (!done) s.Update(kFrame);
  poster.join();
  // Runs what was posted after the loop's last Update but before `done` was seen; without it the
  // count could fall short of 2000.
  s.Update(kFrame);
  EXPECT_EQ(counter, 2000);
}

}  // namespace
}  // namespace zk
