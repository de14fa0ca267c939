// The host's threads against the engine's: configure from many threads at
// once, up to and across the first surface; surfaceCreated from a thread that
// is not the GL thread while that thread runs; and a new GL thread that takes
// over once the old one has ended with its context. Runs under ASan and TSan.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/file_utils.h"
#include "engine/view/hosted/hosted_engine.h"
#include "engine/view/hosted/hosted_gl_view.h"
#include "tests/hosted/egl_test_context.h"
#include "tests/support/platform_skip.h"

namespace zk {
namespace {

constexpr int kThreads = 8;
constexpr int kCallsPerThread = 200;

class EmptySceneApp : public Application {
 public:
  bool ApplicationDidFinishLaunching() override {
    Director::Get().RunWithScene(Scene::Create());
    return true;
  }
};

class HostedThreadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.ResetForTesting();
    // The sink runs on whichever thread writes the log, so the append takes mutex_, the same lock
    // LogCount holds while it reads log_.
    previous_ = SetLogSink([this](LogLevel, std::string_view, std::string_view line) {
      std::lock_guard lock(mutex_);
      log_.emplace_back(line);
    });
    std::string error;
    hosted_testing::EglTestContext probe;
    // A probe context is made and destroyed first, so a machine where EGL cannot start skips the
    // test with the reason instead of failing it.
    if (!probe.Create(8, 8, &error)) ZK_SKIP_WITHOUT_PLATFORM("EGL cannot start: " + error);
    probe.Destroy();
  }
  void TearDown() override {
    engine_.ResetForTesting();
    SetLogSink(previous_);
  }
  // Counts lines, not occurrences: a line that holds the text twice adds one.
  size_t LogCount(const std::string& part) {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& l : log_) n += l.find(part) != std::string::npos;
    return n;
  }
  // Gives each thread a path of its own, already ending in a slash, so GetWritablePath can be
  // compared as plain text. Dir(-1) is the value set before the threads start.
  static std::string Dir(int thread) { return "/zk-configure-" + std::to_string(thread) + "/"; }

  HostedEngine engine_;
  EmptySceneApp app_;
  std::mutex mutex_;
  std::vector<std::string> log_;
  LogSink previous_;
};

// Which configure wins is a race, so the test accepts any of the nine paths but requires that the
// one seen right after SurfaceCreated stays in force.
TEST_F(HostedThreadsTest, ConfigureFromEightThreadsUpToAndAcrossTheFirstSurface) {
  hosted_testing::EglTestContext context;
  std::string error;
  ASSERT_TRUE(context.Create(32, 32, &error)) << error;
  engine_.Configure(Dir(-1));
  std::atomic<int> started{0};
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      started.fetch_add(1);
      for (int i = 0; i < kCallsPerThread; ++i) engine_.Configure(Dir(t));
    });
  }
  while (started.load() < kThreads) std::this_thread::yield();
  engine_.SurfaceCreated();
  const std::string at_surface = FileUtils::Get().GetWritablePath();
  for (std::thread& thread : threads) thread.join();

  std::set<std::string> allowed{Dir(-1)};
  for (int t = 0; t < kThreads; ++t) allowed.insert(Dir(t));
  EXPECT_EQ(allowed.count(at_surface), 1u) << at_surface;
  EXPECT_EQ(FileUtils::Get().GetWritablePath(), at_surface) << "a configure after the surface";
  // At most one, not exactly one: if the threads finish before the surface there is nothing to
  // refuse, and if many calls come late they still share a single line.
  EXPECT_LE(LogCount("configure after the first surface"), 1u);
  engine_.SurfaceChanged(32, 32);
  engine_.DrawFrame();
  EXPECT_EQ(Director::Get().GetFrameCount(), 1u);
  engine_.ResetForTesting();
  context.Destroy();
}

// Eight threads make 20 calls each while this thread stays the GL thread. All 160 must leave the
// recreation count at 0, and together they log one line.
TEST_F(HostedThreadsTest, SurfaceCreatedOffTheLivingGlThreadIsRefused) {
  hosted_testing::EglTestContext context;
  std::string error;
  ASSERT_TRUE(context.Create(32, 32, &error)) << error;
  engine_.Configure("/zk-hosted/");
  engine_.SurfaceCreated();
  engine_.SurfaceChanged(32, 32);
  engine_.DrawFrame();
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this] {
      for (int i = 0; i < kCallsPerThread / 10; ++i) engine_.SurfaceCreated();
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(engine_.GetContextRecreations(), 0);
  EXPECT_EQ(LogCount("surfaceCreated off the GL thread"), 1u);
  // The GL thread's frames still count.
  engine_.DrawFrame();
  EXPECT_EQ(Director::Get().GetFrameCount(), 2u);
  EXPECT_EQ(LogCount("drawFrame off the GL thread"), 0u);
  // Its own lost context is still remade.
  engine_.SurfaceCreated();
  // The first SurfaceCreated does not count as a recreation, so this second one on the GL thread
  // brings the count to 1.
  EXPECT_EQ(engine_.GetContextRecreations(), 1);
  engine_.ResetForTesting();
  context.Destroy();
}

TEST_F(HostedThreadsTest, ANewGlThreadTakesOverOnceTheOldOneHasEnded) {
  engine_.Configure("/zk-hosted/");
  std::thread first([this] {
    // The context is made inside the thread because an EGL context is current per thread. A failed
    // ASSERT here leaves just the lambda, so the join below still happens.
    hosted_testing::EglTestContext context;
    std::string error;
    ASSERT_TRUE(context.Create(32, 32, &error)) << error;
    engine_.SurfaceCreated();
    engine_.SurfaceChanged(32, 32);
    engine_.DrawFrame();
    context.Destroy();
  });
  // The join must come before the second thread starts: the takeover is allowed because the old GL
  // thread has ended, not merely gone idle.
  first.join();
  std::thread second([this] {
    hosted_testing::EglTestContext context;
    std::string error;
    ASSERT_TRUE(context.Create(32, 32, &error)) << error;
    engine_.SurfaceCreated();
    engine_.SurfaceChanged(32, 32);
    engine_.DrawFrame();
    // One frame from each thread makes 2, so the Director's count carries over the change of
    // thread, while the new context counts as one recreation.
    EXPECT_EQ(Director::Get().GetFrameCount(), 2u);
    EXPECT_EQ(engine_.GetContextRecreations(), 1);
    engine_.ResetForTesting();
    context.Destroy();
  });
  second.join();
  EXPECT_EQ(LogCount("off the GL thread"), 0u);
}

}  // namespace
}  // namespace zk
