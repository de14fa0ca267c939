// Start-up, the frame loop across background and foreground, the library's
// entry point, and the unpack splash up to the title screen.
#include <gtest/gtest.h>

#include "Classes/AppDelegate.h"
#include "Classes/HostNatives.h"
#include "Classes/MainScreen.h"
#include "Classes/testSplash.h"
#include "engine/core/application.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/message_box.h"
#include "engine/text/label.h"
#include "platform-glue/AppEntry.h"
#include "tests/game/screen_test_support.h"
#include "zk/build_settings.h"

namespace {

using game_testing::RunningScreen;

class AppFlowTest : public game_testing::ScreenTest {
 protected:
  // Launch, then the first frame, in which the first scene enters.
  void Start() {
    // A failed ASSERT leaves only this helper, and the test that called it goes on.
    ASSERT_TRUE(driver_.Start(std::make_unique<AppDelegate>()));
    driver_.Step();
  }
  size_t UnzipRequests() const { return host_.CallsOf("unzipResources").size(); }
};

// The plug-in calls and search paths are compared as whole lists, so their order counts too. The
// host answers the cache path with the scratch directory, which therefore comes before the
// writable path.
TEST_F(AppFlowTest, StartUpStartsPluginsSetsPathsAndRunsTheSplashAt60Fps) {
  Start();
  EXPECT_EQ(zk::Application::GetContextAttributes(), (zk::ContextAttributes{8, 8, 8, 8, 24, 8, 0}));
  EXPECT_EQ(plugins_.calls, (std::vector<std::string>{"InitReviewPrompt:null", "InitAnalytics",
                                                      "SetUserProperty:Zelkiana="}));
  const std::string writable = zk::FileUtils::Get().GetWritablePath();
  EXPECT_EQ(zk::FileUtils::Get().GetSearchPaths(),
            (std::vector<std::string>{dir_.string() + "/", dir_.string() + "/Resources/",
                                      writable + "Resources/"}));
  zk::Director& director = zk::Director::Get();
  // The interval is a float widened to double, which is not the same number as 1.0 / 60, so the
  // exact comparison needs the cast.
  EXPECT_EQ(director.GetAnimationInterval(), static_cast<double>(0.016666668f));
  EXPECT_FALSE(director.IsDisplayStats());
  ASSERT_NE(director.GetView(), nullptr);
  EXPECT_EQ(director.GetView()->GetTitle(), "Zelkiana");
  // The first scene runs at once, without a transition.
  EXPECT_NE(RunningScreen<testSplash>(), nullptr);
  ASSERT_FALSE(host_.Calls().empty());
  EXPECT_EQ(host_.Calls().front().method, "getCashPath");
}

TEST_F(AppFlowTest, WithoutACachePathNothingIsLookedUpFromTheRoot) {
  // Must come before Start, because launch is when the path is asked for. With no host there is no
  // answer, and joining an empty path to "/" would have put the file system's root on the list.
  zk::host::SetHostTransport(nullptr);
  Start();
  EXPECT_EQ(zk::FileUtils::Get().GetSearchPaths(),
            (std::vector<std::string>{zk::FileUtils::Get().GetWritablePath() + "Resources/"}));
  EXPECT_TRUE(driver_.LogContains("no cache path"));
}

TEST_F(AppFlowTest, BackgroundFreezesTheFrameLoopAndForegroundResumesIt) {
  Start();
  driver_.Advance(1.0);
  driver_.EnterBackground();
  EXPECT_FALSE(zk::Director::Get().IsAnimating());
  driver_.Advance(5.0);  // frames while stopped deliver nothing
  EXPECT_EQ(UnzipRequests(), 0u);
  driver_.EnterForeground();
  EXPECT_TRUE(zk::Director::Get().IsAnimating());
  // Start has already run one frame, so that frame is taken off: the splash has now seen 1.0 +
  // 0.45 = 1.45 s, short of its 1.5 s. The 5 s in the background must not count, or the request
  // would have gone out already. The next 0.1 s crosses the mark.
  driver_.Advance(0.45 - 1.0 / 60);
  EXPECT_EQ(UnzipRequests(), 0u);
  driver_.Advance(0.1);
  EXPECT_EQ(UnzipRequests(), 1u);
}

TEST_F(AppFlowTest, EntryPointLogsAndASecondStartReplacesTheFirstObject) {
  zk_app_init();
  AppDelegate* first = InstalledAppDelegate();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(zk::Application::GetInstance(), first);
  EXPECT_EQ(AppDelegate::LiveCount(), 1);
  zk_app_init();
  // The two pointers are not compared, since the new object may be given the old one's address.
  // The live count is what shows that the first was destroyed, and first must not be used from
  // here on.
  AppDelegate* second = InstalledAppDelegate();
  EXPECT_EQ(AppDelegate::LiveCount(), 1);
  EXPECT_EQ(zk::Application::GetInstance(), second);
  size_t main_lines = 0;
  for (const auto& record : driver_.Log()) main_lines += record.tag == "main";
  EXPECT_EQ(main_lines, 2u);
}

TEST_F(AppFlowTest, SplashAsksTheHostToUnpackAfterOneAndAHalfSecondsOnlyOnce) {
  Start();
  const double built = zk::Director::Get().GetTotalTime();
  driver_.Advance(1.49 - 1.0 / 60);
  EXPECT_EQ(UnzipRequests(), 0u);
  driver_.Advance(0.02);
  ASSERT_EQ(UnzipRequests(), 1u);
  // The host stamps each call with the director's total time. A timer can only fire on a frame,
  // hence the tolerance of one frame.
  EXPECT_NEAR(host_.CallsOf("unzipResources")[0].game_time - built, 1.5, 1.0 / 60);
  // The recorded call holds only a redacted argument, so the real value is read from last_secret.
  EXPECT_EQ(host_.last_secret, zk::build_settings::kArchivePassword);
  // The password never reaches a log line.
  EXPECT_FALSE(driver_.LogContains(zk::build_settings::kArchivePassword));
  driver_.Advance(10);
  EXPECT_EQ(UnzipRequests(), 1u);
  EXPECT_TRUE(driver_.LogContains("getCashPath = " + dir_.string()));
}

TEST_F(AppFlowTest, TitleReplacesTheSplashTwelveFramesAfterTheReportIsSeen) {
  Start();
  driver_.Advance(2);
  HostNatives::UnzipFinished(true);
  driver_.Step();  // the poll sees and clears the flag
  EXPECT_EQ(zipFlag.load(), 0);
  // Eleven frames leave the splash up and the twelfth brings the title: 12 / 60 = 0.2 s after the
  // poll.
  driver_.StepFrames(11);
  EXPECT_NE(RunningScreen<testSplash>(), nullptr);
  driver_.Step();
  EXPECT_NE(RunningScreen<MainScreen>(), nullptr);
  // No transition scene in between.
  EXPECT_EQ(zk::Director::Get().GetRunningScene()->TypeName(), std::string("Scene"));
}

// The first label among the children decides. A hidden label and no label at all both give an
// empty text.
std::string SplashLabelText(testSplash* splash) {
  for (zk::Node* child : splash->GetChildren()) {
    if (auto* label = dynamic_cast<zk::Label*>(child))
      return label->IsVisible() ? label->GetString() : "";
  }
  return "";
}

TEST_F(AppFlowTest, AFailedUnpackTellsThePlayerAndATapAsksTheHostAgain) {
  // The boxes are counted below, so the record has to start empty.
  zk::ClearShownMessageBoxes();
  Start();
  driver_.Advance(2);
  ASSERT_EQ(UnzipRequests(), 1u);
  HostNatives::UnzipFinished(false);
  // Three seconds is many polls, yet one report must give one box and no new request.
  driver_.Advance(3);
  testSplash* splash = RunningScreen<testSplash>();
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(zk::GetShownMessageBoxes(),
            (std::vector<zk::MessageBoxRecord>{{HostNatives::kUnzipFailedMessage, ""}}));
  EXPECT_EQ(SplashLabelText(splash), testSplash::kRetryText);
  EXPECT_EQ(UnzipRequests(), 1u);  // nothing is asked again until the player taps

  // After a failure the tap is what sends the request, with the same password, and puts the
  // loading text back.
  driver_.Tap({100, 200});
  EXPECT_EQ(UnzipRequests(), 2u);
  EXPECT_EQ(host_.last_secret, zk::build_settings::kArchivePassword);
  EXPECT_EQ(SplashLabelText(splash), testSplash::kLoadingText);
  driver_.Tap({100, 200});  // a tap while the host works asks nothing more
  EXPECT_EQ(UnzipRequests(), 2u);

  // A second failure is told again; then the retry succeeds.
  HostNatives::UnzipFinished(false);
  // One frame is enough for the poll to see the report and show the second box.
  driver_.Step();
  EXPECT_EQ(zk::GetShownMessageBoxes().size(), 2u);
  driver_.Tap({100, 200});
  EXPECT_EQ(UnzipRequests(), 3u);
  HostNatives::UnzipFinished(true);
  // 0.25 s is 15 frames, enough for the poll and the twelve-frame wait after it.
  driver_.Advance(0.25);
  EXPECT_NE(RunningScreen<MainScreen>(), nullptr);
  EXPECT_EQ(zk::GetShownMessageBoxes().size(), 2u);
}

TEST_F(AppFlowTest, ALaterSuccessAfterAFailureStillOpensTheTitle) {
  Start();
  driver_.Advance(2);
  HostNatives::UnzipFinished(false);
  driver_.Step();
  // No tap comes between the two reports: the splash must keep polling after a failure, so that a
  // success arriving by itself is still seen.
  HostNatives::UnzipFinished(true);
  driver_.Advance(0.25);
  EXPECT_NE(RunningScreen<MainScreen>(), nullptr);
}

TEST_F(AppFlowTest, SplashTouchesOnlyLogWhereTheyEnded) {
  Start();
  driver_.Tap({100, 200});
  EXPECT_TRUE(driver_.LogContains("Vec2(100,200)"));
  EXPECT_NE(RunningScreen<testSplash>(), nullptr);
}

}  // namespace
