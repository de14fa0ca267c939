/*
 * Runs PluginServices against a backend that writes down each call as a line of text, so order and
 * arguments are checked in one comparison. The fixture puts the recorder in the shared backend
 * slot and empties the slot afterwards, because the recorder dies with the fixture.
 */
#include "Classes/PluginServices.h"

#include <gtest/gtest.h>

#include "host/api/plugin_backend.h"

namespace {

class RecordingPlugins : public zk::host::PluginBackend {
 public:
  // Building a std::string from a null pointer is undefined, so a null key gets its own text.
  void InitReviewPrompt(const char* key) override {
    calls.push_back(key ? std::string("review.init ") + key : "review.init null");
  }
  void ShowReviewPrompt(bool force) override {
    calls.push_back(force ? "review.show force" : "review.show");
  }
  void InitAnalytics() override { calls.push_back("analytics.init"); }
  void SetUserProperty(const std::string& n, const std::string& v) override {
    calls.push_back("property " + n + "=" + v);
  }
  void SetScreen(const std::string& name, const std::string& cls) override {
    calls.push_back("screen " + name + " | " + cls);
  }
  std::vector<std::string> calls;
};

class PluginServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { zk::host::SetPluginBackend(&plugins_); }
  void TearDown() override { zk::host::SetPluginBackend(nullptr); }
  RecordingPlugins plugins_;
};

TEST_F(PluginServicesTest, StartUpScreensAndReviewPrompt) {
  PluginServices::Start();
  GASetScreen("ZelkiDoll-2 : MainScreen");
  // GASetScreen sends its one argument as both name and class, hence the doubled text around the
  // bar.
  PluginServices::ShowReviewPrompt();
  EXPECT_EQ(plugins_.calls,
            (std::vector<std::string>{"review.init null", "analytics.init", "property Zelkiana=",
                                      "screen ZelkiDoll-2 : MainScreen | ZelkiDoll-2 : MainScreen",
                                      "review.show force"}));
}

TEST_F(PluginServicesTest, WithoutABackendNothingHappens) {
  // Undoes the fixture's installation, so the calls below meet an empty slot and must simply
  // return.
  zk::host::SetPluginBackend(nullptr);
  PluginServices::Start();
  GASetScreen("x");
  EXPECT_TRUE(plugins_.calls.empty());
}

}  // namespace
