#include "engine/platform/hosted/host_input_queue.h"

#include <gtest/gtest.h>

#include <thread>

namespace zk {
namespace {

TEST(HostInputQueueTest, EventsFromManyThreadsKeepEachThreadsOrder) {
  HostInputQueue queue;
  constexpr int kThreads = 4, kEach = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&queue, t] {
      for (int i = 0; i < kEach; ++i) {
        HostEvent e;
        e.pointer = t;
        e.action = i;
        queue.Push(e);
      }
    });
  }
  std::vector<HostEvent> drained;
  while (drained.size() < static_cast<size_t>(kThreads * kEach)) {
    for (const HostEvent& e : queue.Drain()) drained.push_back(e);
  }
  for (auto& t : threads) t.join();
  std::vector<int> next(kThreads, 0);
  for (const HostEvent& e : drained) {
    EXPECT_EQ(e.action, next[e.pointer]++) << "thread " << e.pointer;
  }
  EXPECT_EQ(queue.Size(), 0u);
}

}  // namespace
}  // namespace zk
