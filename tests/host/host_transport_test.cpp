/*
 * Checks that calls made through CallHost leave a record with name, signature, arguments, status
 * and game time, and that a secret reaches the transport in clear but is masked in the record. The
 * fixture puts a fake transport in the shared slot, the tests call CallHost and then read
 * HostCallLog back as a snapshot or as JSON. Director, log and slot outlive a single test, so the
 * fixture resets them before and after.
 */
#include "host/api/host_transport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/director.h"

namespace zk::host {
namespace {

class EchoTransport : public HostTransport {
 public:
  CallResult CallStatic(HostMethod method, const HostArg& arg) override {
    // One method is turned away, so a test can see a failure status recorded.
    if (method == HostMethod::kSaveImageToLibrary)
      return {CallStatus::kMethodNotFound, std::nullopt};
    last_arg = arg;
    return {CallStatus::kOk, std::string("ok")};
  }
  HostArg last_arg;
};

class HostTransportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::Reset();
    HostCallLog::Clear();
    SetHostTransport(&transport_);
  }
  void TearDown() override {
    SetHostTransport(nullptr);
    HostCallLog::Clear();
    Director::Reset();
  }
  EchoTransport transport_;
};

TEST_F(HostTransportTest, RecordsEveryCallWithItsOutcomeAndGameTime) {
  // Moves game time off zero, so the recorded time can be told from a default of 0.
  Director::Get().MainLoop(0.25f);
  CallHost(HostMethod::kShowMoreButton, int32_t{4});
  CallHost(HostMethod::kSaveImageToLibrary);
  // Without a transport the call still has to be logged, as the third record.
  SetHostTransport(nullptr);
  EXPECT_EQ(CallHost(HostMethod::kHideMoreButton).status, CallStatus::kNoTransport);

  auto records = HostCallLog::Snapshot();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].method, "showMoreButton");
  EXPECT_EQ(records[0].signature, "(I)V");
  EXPECT_EQ(records[0].args, std::vector<std::string>{"4"});
  EXPECT_DOUBLE_EQ(records[0].game_time, Director::Get().GetTotalTime());
  EXPECT_GT(records[0].game_time, 0.0);
  EXPECT_EQ(records[1].method, "saveImageToLibrary");
  EXPECT_EQ(records[1].signature, "()V");
  EXPECT_EQ(records[1].status, CallStatus::kMethodNotFound);
  EXPECT_TRUE(records[2].args.empty());
  EXPECT_EQ(records[2].status, CallStatus::kNoTransport);
}

TEST_F(HostTransportTest, SecretReachesTheHostButNeverTheRecord) {
  CallHost(HostMethod::kUnzipResources, SecretText{"hunter2"});
  ASSERT_TRUE(std::holds_alternative<SecretText>(transport_.last_arg));
  EXPECT_EQ(std::get<SecretText>(transport_.last_arg).value, "hunter2");

  auto records = HostCallLog::Snapshot();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].args, std::vector<std::string>{"***"});
  std::string dump = HostCallLog::ToJson();
  // Searches the whole dump, so the secret would be found in whatever field it turned up.
  EXPECT_EQ(dump.find("hunter2"), std::string::npos);
  auto json = nlohmann::json::parse(dump);
  EXPECT_EQ(json[0]["method"], "unzipResources");
  EXPECT_EQ(json[0]["args"][0], "***");
  EXPECT_EQ(json[0]["status"], "ok");
}

}  // namespace
}  // namespace zk::host
