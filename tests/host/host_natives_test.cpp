/*
 * Checks the reports a host sends into the game: a view scale, the end of an unzip and the result
 * of an image download. A report may arrive on a thread other than the engine's, so it changes at
 * most an atomic at once and leaves work on the scene or a message box to the next pass of the
 * Director's main loop. The tests therefore look twice, right after the report and again after
 * stepping frames by hand. Settings, message boxes and log lines are caught in vectors of the
 * fixture.
 */
#include "Classes/HostNatives.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <thread>

#include "Classes/LookState.h"
#include "Classes/NativeInterface.h"
#include "Classes/PlatformServices.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace {

class HostNativesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The director, zipFlag and scaleRatio are process-wide, so values from an earlier test would
    // leak into this one.
    zk::Director::Reset();
    zipFlag = 0;
    scaleRatio = 0;
    PlatformServices::SetFloatSettingWriter(
        [this](const std::string& key, float value) { stored_.emplace_back(key, value); });
    PlatformServices::SetMessageBoxPresenter(
        [this](const std::string& message, const std::string& title) {
          boxes_.emplace_back(message, title);
        });
    previous_ = zk::SetLogSink([this](zk::LogLevel, std::string_view, std::string_view line) {
      lines_.emplace_back(line);
    });
  }
  void TearDown() override {
    // The sink and both callbacks capture this fixture, so they are detached before it is
    // destroyed.
    zk::SetLogSink(previous_);
    PlatformServices::SetFloatSettingWriter(nullptr);
    PlatformServices::SetMessageBoxPresenter(nullptr);
    zk::Director::Reset();
    zipFlag = 0;
  }
  zk::Scene* RunScene() {
    zk::Scene* scene = zk::Scene::Create();
    zk::Director::Get().RunWithScene(scene);
    // One frame is stepped so that the scene is running before a test sends its report.
    Frames(1);
    return scene;
  }
  static void Frames(int n) {
    // Each pass advances 1/60 s, so 40 frames are about 0.67 s, enough for the 0.5 s scaling to
    // end.
    for (int i = 0; i < n; ++i) zk::Director::Get().MainLoop(1.0f / 60);
  }
  int CountLines(const std::string& text) const {
    int n = 0;
    // The comparison adds 1 for each line equal to the whole text, not for lines that merely
    // contain it.
    for (const auto& l : lines_) n += l == text;
    return n;
  }

  std::vector<std::pair<std::string, float>> stored_;
  std::vector<std::pair<std::string, std::string>> boxes_;
  std::vector<std::string> lines_;
  zk::LogSink previous_;
};

TEST_F(HostNativesTest, ScaleRatioRescalesTheSceneTowardsItsTopAndStoresIt) {
  zk::Scene* scene = RunScene();
  HostNatives::ScaleRatioReported(0.8f);
  EXPECT_FLOAT_EQ(scaleRatio.load(), 0.8f);
  EXPECT_EQ(CountLines("0.800000 View Scale"), 1);
  EXPECT_EQ(scene->GetNumberOfRunningActions(), 0u);  // the work waits for the engine thread

  Frames(1);  // the posted ScaleView runs
  EXPECT_EQ(scene->GetAnchorPoint().x, 0.5f);
  // An anchor at the top keeps the upper edge in place while the height shrinks.
  EXPECT_EQ(scene->GetAnchorPoint().y, 1.0f);
  EXPECT_EQ(scene->GetNumberOfRunningActions(), 1u);
  ASSERT_EQ(stored_.size(), 1u);
  EXPECT_EQ(stored_[0].first, "ScaleRatio");
  EXPECT_FLOAT_EQ(stored_[0].second, 0.8f);

  Frames(40);  // past 0.5 s
  EXPECT_FLOAT_EQ(scene->GetScaleY(), 0.8f);
  // Only the height follows the ratio; the width keeps its scale.
  EXPECT_FLOAT_EQ(scene->GetScaleX(), 1.0f);
  EXPECT_EQ(scene->GetNumberOfRunningActions(), 0u);
}

TEST_F(HostNativesTest, RatioTheSceneAlreadyHasIsOnlyLoggedAndRemembered) {
  zk::Scene* scene = RunScene();
  // The scene gets the ratio before it is reported, so there is nothing to animate or store.
  scene->SetScaleY(0.75f);
  HostNatives::ScaleRatioReported(0.75f);
  Frames(2);
  EXPECT_FLOAT_EQ(scaleRatio.load(), 0.75f);
  EXPECT_EQ(CountLines("0.750000 View Scale"), 1);
  EXPECT_EQ(scene->GetNumberOfRunningActions(), 0u);
  EXPECT_TRUE(stored_.empty());
  EXPECT_EQ(scene->GetAnchorPoint().y, 0.5f);  // untouched
}

TEST_F(HostNativesTest, RatioBeforeAnySceneIsOnlyRemembered) {
  HostNatives::ScaleRatioReported(0.6f);
  Frames(2);
  EXPECT_FLOAT_EQ(scaleRatio.load(), 0.6f);
  EXPECT_TRUE(stored_.empty());
  EXPECT_EQ(zk::Director::Get().GetRunningScene(), nullptr);
}

TEST_F(HostNativesTest, RatiosThatAreNoScaleAreLoggedAndIgnored) {
  zk::Scene* scene = RunScene();
  // A valid ratio comes first, so that a bad one taken by mistake would show as a change from 0.8.
  HostNatives::ScaleRatioReported(0.8f);
  Frames(1);
  stored_.clear();
  lines_.clear();
  // NaN needs its own case, as it compares false with every bound. 1/17 and 17 are finite and
  // positive, so only the range check can refuse them.
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                       0.0f,
                       -1.0f,
                       std::numeric_limits<float>::infinity(),
                       1e38f,
                       1.0f / 17,
                       17.0f};
  for (const float ratio : bad) {
    HostNatives::ScaleRatioReported(ratio);
    Frames(1);
    EXPECT_FLOAT_EQ(scaleRatio.load(), 0.8f) << ratio;
  }
  // Lets the scaling started by the valid 0.8 finish, so the final height shows that no later
  // ratio replaced it.
  Frames(40);
  EXPECT_TRUE(stored_.empty());
  EXPECT_FLOAT_EQ(scene->GetScaleY(), 0.8f);
  int ignored = 0;
  for (const auto& l : lines_) ignored += l.find("ignored") != std::string::npos;
  // Seven bad values must give seven lines, one each.
  EXPECT_EQ(ignored, static_cast<int>(std::size(bad))) << ::testing::PrintToString(lines_);
  // The bounds themselves are scales.
  HostNatives::ScaleRatioReported(HostNatives::kMaxScaleRatio);
  EXPECT_FLOAT_EQ(scaleRatio.load(), HostNatives::kMaxScaleRatio);
}

TEST_F(HostNativesTest, UnzipReportFromAnotherThreadOnlySetsTheFlag) {
  std::thread host([] {
    // The failure goes first, so the loop below can end only through the success that follows.
    HostNatives::UnzipFinished(false);
    HostNatives::UnzipFinished(true);
  });
  // The engine thread polls meanwhile, as the splash does.
  while (zipFlag.load() != 1) std::this_thread::yield();
  host.join();
  EXPECT_EQ(zipFlag.load(), 1);
  HostNatives::UnzipFinished(false);
  EXPECT_EQ(zipFlag.load(), 1);  // a failure report never clears it
}

TEST_F(HostNativesTest, FailedDownloadShowsTheMessageOnTheEngineThread) {
  std::thread host([] {
    // A successful download shows nothing, so the single box expected below belongs to the
    // failure.
    HostNatives::ImageDownloaded(true);
    HostNatives::ImageDownloaded(false);
  });
  host.join();
  // The host thread has already finished, so an empty list shows that it did not present the box
  // itself.
  EXPECT_TRUE(boxes_.empty());
  Frames(1);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].first,
            "There is some problem in downloading the Image. Please try after some time.");
  EXPECT_EQ(boxes_[0].second, "");
}

}  // namespace
