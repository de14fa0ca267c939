/*
 * Checks reference counting, the release pool, the CreateWith factory, RefPtr and the assert log.
 * Counted objects bump an outside counter when destroyed, which shows the exact moment of
 * deletion. The pool is shared by the tests, so those that fill it also drain it.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/ref.h"

namespace zk {
namespace {

class Counted : public Ref {
 public:
  explicit Counted(int* deaths = nullptr) : deaths_(deaths) {}
  ~Counted() override {
    if (deaths_) ++*deaths_;
  }
  bool ok = true;
  // Public so that a CreateWith callback can set it after default construction; null means deaths
  // are not counted.
  int* deaths_;
};

TEST(ReleasePoolTest, AutoreleasedObjectLivesUntilDrain) {
  int deaths = 0;
  auto* object = new Counted(&deaths);
  object->Autorelease();
  EXPECT_EQ(deaths, 0);
  ReleasePool::Drain();
  EXPECT_EQ(deaths, 1);
}

TEST(ReleasePoolTest, RetainedObjectSurvivesDrain) {
  int deaths = 0;
  auto* object = new Counted(&deaths);
  object->Autorelease();
  object->Retain();
  ReleasePool::Drain();
  EXPECT_EQ(deaths, 0);
  // The object starts with one reference, which Drain drops; the one from Retain is left.
  EXPECT_EQ(object->RefCount(), 1u);
  object->Release();
  EXPECT_EQ(deaths, 1);
}

TEST(ReleasePoolTest, FactoryDestroysObjectWhoseInitFails) {
  int deaths = 0;
  Counted* failed = CreateWith<Counted>([&](Counted* c) {
    c->deaths_ = &deaths;
    return false;
  });
  EXPECT_EQ(failed, nullptr);
  EXPECT_EQ(deaths, 1);
  // A failed object is destroyed at once and never enters the pool.
  EXPECT_EQ(ReleasePool::Size(), 0u);

  Counted* made = CreateWith<Counted>([&](Counted* c) {
    c->deaths_ = &deaths;
    return true;
  });
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(ReleasePool::Size(), 1u);
  ReleasePool::Drain();
  EXPECT_EQ(deaths, 2);
}

TEST(ReleasePoolTest, RefPtrHoldsAndReleases) {
  int deaths = 0;
  {
    RefPtr<Counted> a(new Counted(&deaths));
    a->Release();  // RefPtr now holds the only reference
    RefPtr<Counted> b = a;
    EXPECT_EQ(a->RefCount(), 2u);
    // Leaves `b` as the sole holder, so the object dies when the block ends.
    a.Reset();
    EXPECT_EQ(deaths, 0);
  }
  EXPECT_EQ(deaths, 1);
}

TEST(AssertLogTest, WritesMessageAndLocationAndGoesOn) {
  std::vector<std::string> lines;
  LogSink previous = SetLogSink(
      [&](LogLevel, std::string_view, std::string_view line) { lines.emplace_back(line); });
  ZK_ASSERT_LOG(1 + 1 == 3, "Invalid filename for sprite");
  ZK_ASSERT_LOG(true, "never written");
  SetLogSink(std::move(previous));
  // A failed check writes two lines, message then location, and execution continues; the true one
  // writes nothing.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Assert failed: Invalid filename for sprite");
  EXPECT_NE(lines[1].find("ref_test.cpp function:TestBody line:"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace zk
