/*
 * Checks the message box calls with lambdas in place of a real dialog. A message goes into a
 * process-wide record and, if a backend is set, on to that backend. Record and backend both
 * outlive a test, so the fixture resets them.
 */
#include "engine/platform/message_box.h"

#include <gtest/gtest.h>

#include "tests/platform/test_support.h"

namespace zk {
namespace {

using zk::testing::LogCapture;

class PlatformMessageBox : public ::testing::Test {
 protected:
  void SetUp() override { ClearShownMessageBoxes(); }
  void TearDown() override {
    // The backends capture test locals by reference; one left installed would be called after
    // those locals are gone.
    SetMessageBoxBackend(nullptr);
    ClearShownMessageBoxes();
  }
};

TEST_F(PlatformMessageBox, LogsRecordsAndReachesTheBackend) {
  std::vector<MessageBoxRecord> delivered;
  EXPECT_FALSE(SetMessageBoxBackend([&](const std::string& m, const std::string& t) {
    delivered.push_back({m, t});
  }));
  LogCapture log;
  const std::string text =
      "There is some problem in downloading the Image. Please try after some time.";
  ShowMessageBox(text, "");
  ShowMessageBox("second", "Title");

  const std::vector<MessageBoxRecord> expected = {{text, ""}, {"second", "Title"}};
  EXPECT_EQ(GetShownMessageBoxes(), expected);
  EXPECT_EQ(delivered, expected);
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_NE(log.lines()[0].find(text), std::string::npos);

  ClearShownMessageBoxes();
  EXPECT_TRUE(GetShownMessageBoxes().empty());
}

TEST_F(PlatformMessageBox, ReplacingTheBackendReturnsThePreviousOne) {
  int first_calls = 0;
  SetMessageBoxBackend([&](const std::string&, const std::string&) { ++first_calls; });
  MessageBoxBackend previous = SetMessageBoxBackend(nullptr);
  ASSERT_TRUE(previous);
  ShowMessageBox("unseen", "");
  EXPECT_EQ(first_calls, 0);
  // Calling the returned function raises first_calls from 0 to 1, which proves it is the replaced
  // backend and not just some non-empty function.
  previous("direct", "");
  EXPECT_EQ(first_calls, 1);
  EXPECT_EQ(GetShownMessageBoxes().size(), 1u);  // recorded even with no backend
}

}  // namespace
}  // namespace zk
