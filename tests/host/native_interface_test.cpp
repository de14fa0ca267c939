/*
 * Checks the game's calls to its host without a JVM. A RecordingTransport stands in the shared
 * slot, and the tests compare the table row and the argument that arrive for a NativeInterface
 * call. Each fixture test installs its own recorder, because one offers all methods and the other
 * none, and TearDown clears the slot, the log and the Director. Score truncation is tested by
 * itself, with no transport.
 */
#include "Classes/NativeInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/director.h"
#include "tests/host/recording_transport.h"

namespace {

using zk::host::HostArg;
using zk::testing::RecordingTransport;

// Built from the table, so a row added there is offered without a change here.
std::set<zk::host::HostMethod> AllMethods() {
  std::set<zk::host::HostMethod> all;
  for (const zk::host::HostMethodRow& row : zk::host::kHostMethods) all.insert(row.method);
  return all;
}

class NativeInterfaceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    zk::host::SetHostTransport(nullptr);
    zk::host::HostCallLog::Clear();
    zk::Director::Reset();
  }
  void Install(RecordingTransport& t) { zk::host::SetHostTransport(&t); }
};

TEST_F(NativeInterfaceTest, EachOperationCallsItsHostMethodWithItsArgument) {
  RecordingTransport host(AllMethods());
  Install(host);
  EXPECT_EQ(NativeInterface::getCashPath(), "/cache/dir");
  NativeInterface::unzipResources("pw50");
  NativeInterface::showMoreButton(4);
  NativeInterface::hideMoreButton();
  NativeInterface::SaveImageToGallery();
  NativeInterface::OpenShareActivityWithScore(2.9f);

  struct Expected {
    const char* method;
    const char* signature;
    HostArg arg;
  };
  const Expected expected[] = {
      {"getCashPath", "()Ljava/lang/String;", {}},
      {"unzipResources", "(Ljava/lang/String;)V", zk::host::SecretText{"pw50"}},
      {"showMoreButton", "(I)V", int32_t{4}},
      {"hideMoreButton", "()V", {}},
      {"saveImageToLibrary", "()V", {}},
      {"OpenShareActivityWithScore", "(J)V", int64_t{2}},
  };
  // The names and signatures here are the ones the hosts declare.
  ASSERT_EQ(host.calls.size(), std::size(expected));
  for (size_t i = 0; i < host.calls.size(); ++i) {
    SCOPED_TRACE(expected[i].method);
    EXPECT_STREQ(zk::host::RowOf(host.calls[i].method).name, expected[i].method);
    EXPECT_STREQ(zk::host::RowOf(host.calls[i].method).signature, expected[i].signature);
    EXPECT_EQ(zk::host::DescribeArg(host.calls[i].arg), zk::host::DescribeArg(expected[i].arg));
    EXPECT_EQ(host.calls[i].arg.index(), expected[i].arg.index());
  }
  EXPECT_EQ(std::get<zk::host::SecretText>(host.calls[1].arg).value, "pw50");
  // The record keeps the password out.
  EXPECT_EQ(zk::host::HostCallLog::Snapshot()[1].args, std::vector<std::string>{"***"});
}

TEST_F(NativeInterfaceTest, MissingMethodsDoNothing) {
  RecordingTransport host({});
  Install(host);
  // The recorder refuses the call before storing it, so the path falls back to an empty string and
  // calls stays empty.
  EXPECT_EQ(NativeInterface::getCashPath(), "");
  NativeInterface::showMoreButton(1);
  EXPECT_TRUE(host.calls.empty());
  zk::host::SetHostTransport(nullptr);
  EXPECT_EQ(NativeInterface::getCashPath(), "");
}

TEST(TruncateScoreTest, TruncatesTowardsZeroAndClamps) {
  struct Case {
    float score;
    int64_t expected;
  };
  // -2.9 gives -2, not the -3 of rounding down. 1e30 is far above the int64_t limit of about
  // 9.2e18, and converting such a float or a NaN is undefined in C++, so these cases need an
  // answer without a plain cast.
  const Case cases[] = {
      {2.9f, 2},
      {0.0f, 0},
      {-2.9f, -2},
      {1e30f, std::numeric_limits<int64_t>::max()},
      {-1e30f, std::numeric_limits<int64_t>::min()},
      {std::nanf(""), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    EXPECT_EQ(NativeInterface::TruncateScore(c.score), c.expected);
  }
}

}  // namespace
