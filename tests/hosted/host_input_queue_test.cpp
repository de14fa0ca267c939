#include "engine/view/hosted/host_input_queue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

namespace zk {
namespace {

HostEvent TouchEvent(int action, int pointer, float x = 0, float y = 0) {
  HostEvent e;
  e.kind = HostEvent::Kind::kTouch;
  e.action = action;
  e.pointer = pointer;
  e.x = x;
  e.y = y;
  return e;
}

HostEvent KeyEvent(bool down) {
  HostEvent e;
  e.kind = HostEvent::Kind::kKey;
  e.key_code = 4;
  e.down = down;
  return e;
}

std::string Describe(const std::vector<HostEvent>& events) {
  std::string out;
  for (const HostEvent& e : events) {
    if (!out.empty()) out += " ";
    switch (e.kind) {
      case HostEvent::Kind::kTouch:
        out += std::to_string(e.action) + "/" + std::to_string(e.pointer) + "@" +
               std::to_string(static_cast<int>(e.x));
        break;
      case HostEvent::Kind::kKey:
        out += e.down ? "key-down" : "key-up";
        break;
      case HostEvent::Kind::kPause:
        out += "pause";
        break;
      default:
        out += "other";
        break;
    }
  }
  return out;
}

TEST(HostInputQueueTest, EventsFromManyThreadsKeepEachThreadsOrder) {
  HostInputQueue queue;
  constexpr int kThreads = 4, kEach = 500;
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&queue, t] {
      for (int i = 0; i < kEach; ++i) {
        // Lifecycle events are never merged or dropped: every one arrives.
        HostEvent e;
        e.kind = HostEvent::Kind::kLowMemory;
        e.pointer = t;
        e.action = i;
        queue.Push(e);
      }
    });
  }
  std::vector<HostEvent> drained;
  while (drained.size() < static_cast<size_t>(kThreads) * kEach) {
    for (const HostEvent& e : queue.Drain()) drained.push_back(e);
  }
  for (auto& t : threads) t.join();
  std::vector<int> next(kThreads, 0);
  for (const HostEvent& e : drained) {
    EXPECT_EQ(e.action, next[e.pointer]++) << "thread " << e.pointer;
  }
  EXPECT_EQ(queue.Size(), 0u);
}

TEST(HostInputQueueTest, FollowingMovesOfOnePointerMergeIntoTheLatest) {
  struct Case {
    const char* name;
    std::vector<HostEvent> pushed;
    std::string drained;
  };
  const std::vector<Case> cases = {
      {"one finger",
       {TouchEvent(0, 1, 1), TouchEvent(2, 1, 2), TouchEvent(2, 1, 3), TouchEvent(2, 1, 4),
        TouchEvent(1, 1, 5)},
       "0/1@1 2/1@4 1/1@5"},
      // A device reports every pointer's move in one event: they interleave.
      {"two fingers",
       {TouchEvent(2, 1, 1), TouchEvent(2, 2, 10), TouchEvent(2, 1, 2), TouchEvent(2, 2, 20)},
       "2/1@2 2/2@20"},
      // A press or a release between them keeps the moves apart.
      {"across a press",
       {TouchEvent(2, 1, 1), TouchEvent(5, 2, 10), TouchEvent(2, 1, 2)},
       "2/1@1 5/2@10 2/1@2"},
      {"across a pause",
       {TouchEvent(2, 1, 1), HostEvent{HostEvent::Kind::kPause}, TouchEvent(2, 1, 2)},
       "2/1@1 pause 2/1@2"},
  };
  for (const Case& c : cases) {
    HostInputQueue queue;
    for (const HostEvent& e : c.pushed) queue.Push(e);
    EXPECT_EQ(Describe(queue.Drain()), c.drained) << c.name;
  }
}

TEST(HostInputQueueTest, AFullQueueDropsPressesButNeverAQueuedPressesReleaseOrALifecycleEvent) {
  HostInputQueue queue;
  // Fingers tapping without a frame: each press and release is one event.
  int pointer = 0;
  for (; queue.Size() < HostInputQueue::kMaxInputEvents - 2; pointer = (pointer + 1) % 10) {
    queue.Push(TouchEvent(5, pointer));
    queue.Push(TouchEvent(6, pointer));
  }
  // The last two places: a press whose release must follow, and its move.
  queue.Push(TouchEvent(0, 40));
  queue.Push(TouchEvent(2, 40));
  ASSERT_EQ(queue.Size(), HostInputQueue::kMaxInputEvents);
  queue.Push(TouchEvent(5, 41));  // full: dropped, and so are its move and release
  queue.Push(TouchEvent(2, 41));
  queue.Push(TouchEvent(6, 41));
  queue.Push(KeyEvent(true));  // dropped with its release
  queue.Push(KeyEvent(false));
  queue.Push(HostEvent{HostEvent::Kind::kPause});
  queue.Push(TouchEvent(1, 40));
  std::vector<HostEvent> drained = queue.Drain();
  ASSERT_EQ(drained.size(), HostInputQueue::kMaxInputEvents + 2);
  EXPECT_EQ(Describe({drained.end() - 4, drained.end()}), "0/40@0 2/40@0 pause 1/40@0");
  EXPECT_EQ(queue.TakeDroppedCount(), 5u);
  EXPECT_EQ(queue.TakeDroppedCount(), 0u);

  // Drained, the queue takes input again.
  queue.Push(TouchEvent(0, 41));
  EXPECT_EQ(queue.Size(), 1u);
}

TEST(HostInputQueueTest, AStormFromManyThreadsStaysBounded) {
  HostInputQueue queue;
  std::vector<std::thread> threads;
  threads.reserve(4);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&queue, t] {
      // Each finger presses, moves twice and lifts; eight fingers a thread.
      constexpr int kActions[] = {5, 2, 2, 6};
      for (int i = 0; i < 100000; ++i) {
        queue.Push(TouchEvent(kActions[i % 4], t * 8 + (i / 4) % 8, static_cast<float>(i)));
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_LE(queue.Size(), 2 * HostInputQueue::kMaxInputEvents);
  // Every release that arrives belongs to a press that arrived.
  std::set<int> down;
  for (const HostEvent& e : queue.Drain()) {
    if (e.action == 5) {
      EXPECT_TRUE(down.insert(e.pointer).second) << e.pointer;
    } else if (e.action == 6) {
      EXPECT_EQ(down.erase(e.pointer), 1u) << e.pointer;
    }
  }
  EXPECT_GT(queue.TakeDroppedCount(), 0u);
}

}  // namespace
}  // namespace zk
