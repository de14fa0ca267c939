// Shared fixture of the archive unpacker tests: a temp folder holding the
// archive "res.zip" beside the cache folder, and the captured log lines.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "host/archive/archive_unpacker.h"
#include "tests/host/zip_builder.h"

namespace zk::host {

inline constexpr const char* kPassword = "Pw0rdOfFiftyLettersAndDigits0123456789abcdefghijk";

class ArchiveUnpackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetLogSink(
        [this](LogLevel, std::string_view, std::string_view line) { lines_.emplace_back(line); });
  }
  void TearDown() override { SetLogSink(previous_); }

  // The archive sits beside the cache folder: "outside" is tmp_ itself.
  std::filesystem::path Archive() const { return tmp_ / "res.zip"; }
  std::filesystem::path Cache() const { return tmp_ / "cache"; }
  bool Unpack(const std::string& password = kPassword, unsigned workers = 0) {
    return UnpackArchive(Archive(), password, Cache(), workers);
  }
  bool LogMentions(const std::string& text) const {
    for (const auto& l : lines_) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // Nothing but the archive and the cache folder may exist in tmp_, and no
  // temporary file may be left in the cache.
  void ExpectNothingStrayWritten() const {
    for (const std::string& name : testing::ListTree(tmp_.path())) {
      EXPECT_TRUE(name == "res.zip" || name.rfind("cache", 0) == 0) << name;
      EXPECT_EQ(name.find(".zk-part-"), std::string::npos) << name;
    }
  }

  testing::TempDir tmp_;
  std::vector<std::string> lines_;
  LogSink previous_;
};

}  // namespace zk::host
