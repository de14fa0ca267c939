#include "host/desktop/desktop_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/log.h"
#include "tests/host/zip_builder.h"

namespace zk::host {
namespace {

namespace fs = std::filesystem;
using zk::testing::ReadWholeFile;
using zk::testing::TempDir;

class DesktopHostTest : public ::testing::Test {
 protected:
  DesktopHostTest() {
    settings_.cache_dir = tmp_ / "cache";
    settings_.archive_path = tmp_ / "res.zip";
    settings_.writable_dir = tmp_ / "writable";
    settings_.gallery_dir = tmp_ / "Pictures/Zelkiana";
    settings_.share_dir = tmp_ / "share";
    fs::create_directories(settings_.writable_dir);
  }
  void WritePicture(const std::string& bytes) {
    std::ofstream(fs::path(settings_.writable_dir) / "my_image.jpg", std::ios::binary) << bytes;
  }

  TempDir tmp_;
  DesktopSettings settings_;
};

TEST_F(DesktopHostTest, OffersTheSixMethodsBySignatureOnly) {
  DesktopHost host(settings_, nullptr);
  CallResult path = host.CallStatic("getCashPath", "()Ljava/lang/String;", {});
  EXPECT_EQ(path.status, CallStatus::kOk);
  EXPECT_EQ(path.text, settings_.cache_dir);

  // Same name, other signature: not found, as GetStaticMethodID would say.
  EXPECT_EQ(host.CallStatic("showMoreButton", "(J)V", int64_t{1}).status,
            CallStatus::kMethodNotFound);
  EXPECT_EQ(host.CallStatic("noSuchMethod", "()V", {}).status, CallStatus::kMethodNotFound);

  EXPECT_EQ(host.CallStatic("showMoreButton", "(I)V", int32_t{4}).status, CallStatus::kOk);
  EXPECT_TRUE(host.GetMoreButton().shown);
  EXPECT_EQ(host.GetMoreButton().mode, 4);
  EXPECT_EQ(host.CallStatic("hideMoreButton", "()V", {}).status, CallStatus::kOk);
  EXPECT_FALSE(host.GetMoreButton().shown);
}

TEST_F(DesktopHostTest, UnzipReportsFromItsOwnThread) {
  ASSERT_TRUE(zk::testing::WriteZip(settings_.archive_path, {{"a.png", "A"}}, "pw"));
  std::atomic<int> reports{0};
  std::atomic<bool> success{false};
  std::atomic<bool> other_thread{false};
  const auto engine_thread = std::this_thread::get_id();
  {
    DesktopHost host(settings_, [&](bool ok) {
      success = ok;
      other_thread = std::this_thread::get_id() != engine_thread;
      ++reports;
    });
    EXPECT_EQ(host.CallStatic("unzipResources", "(Ljava/lang/String;)V", SecretText{"pw"}).status,
              CallStatus::kOk);
    host.WaitForUnpack();
    EXPECT_EQ(reports.load(), 1);
    EXPECT_TRUE(success.load());
    EXPECT_TRUE(other_thread.load());
    EXPECT_EQ(ReadWholeFile(fs::path(settings_.cache_dir) / "Resources/a.png"), "A");

    host.CallStatic("unzipResources", "(Ljava/lang/String;)V", SecretText{"wrong"});
  }  // the destructor waits for the second unpack
  EXPECT_EQ(reports.load(), 2);
  EXPECT_FALSE(success.load());
}

TEST_F(DesktopHostTest, GallerySaveNeverOverwrites) {
  WritePicture("JPEG1");
  DesktopHost host(settings_, nullptr);
  std::set<std::string> saved;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(host.CallStatic("saveImageToLibrary", "()V", {}).status, CallStatus::kOk);
    saved.insert(host.LastSavedPicture());
  }
  EXPECT_EQ(saved.size(), 3u);
  for (const std::string& p : saved) {
    EXPECT_EQ(fs::path(p).parent_path(), fs::path(settings_.gallery_dir));
    EXPECT_EQ(ReadWholeFile(p), "JPEG1");
  }
}

TEST_F(DesktopHostTest, ShareCopiesThePictureAndMissingPictureFails) {
  DesktopHost host(settings_, nullptr);
  auto previous = SetLogSink([](LogLevel, std::string_view, std::string_view) {});
  EXPECT_EQ(host.CallStatic("saveImageToLibrary", "()V", {}).status, CallStatus::kFailed);
  SetLogSink(previous);

  WritePicture("JPEG2");
  ASSERT_EQ(host.CallStatic("OpenShareActivityWithScore", "(J)V", int64_t{0}).status,
            CallStatus::kOk);
  EXPECT_EQ(fs::path(host.LastSharedPicture()).parent_path(), fs::path(settings_.share_dir));
  EXPECT_EQ(ReadWholeFile(host.LastSharedPicture()), "JPEG2");
}

TEST(DesktopSettingsTest, FlagsOverrideEnvironmentAndDefaultsFollowXdg) {
  setenv("HOME", "/home/kid", 1);
  unsetenv("XDG_CACHE_HOME");
  unsetenv("XDG_PICTURES_DIR");
  unsetenv("ZELKIANA_CACHE_DIR");
  DesktopSettings defaults = DesktopSettings::FromEnvironment();
  EXPECT_EQ(defaults.cache_dir, "/home/kid/.cache/zelkiana");
  EXPECT_EQ(defaults.gallery_dir, "/home/kid/Pictures/Zelkiana");

  setenv("ZELKIANA_CACHE_DIR", "/env/cache", 1);
  EXPECT_EQ(DesktopSettings::FromEnvironment().cache_dir, "/env/cache");
  EXPECT_EQ(DesktopSettings::FromEnvironment({"--cache-dir=/flag/cache"}).cache_dir, "/flag/cache");
  unsetenv("ZELKIANA_CACHE_DIR");
}

}  // namespace
}  // namespace zk::host
