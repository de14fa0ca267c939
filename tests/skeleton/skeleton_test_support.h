// Helpers shared by the skeleton tests: captured log lines and small skeletons.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "skeleton/skeleton_json.h"

namespace zk::skel::testing {

// Captures every log line while alive.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture() {
    previous_ = SetLogSink([this](LogLevel level, std::string_view, std::string_view line) {
      lines_.push_back({level, std::string(line)});
    });
  }
  ~LogCapture() { SetLogSink(previous_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> AtLeast(LogLevel level) const {
    std::vector<std::string> out;
    for (const Line& l : lines_) {
      if (l.level >= level) out.push_back(l.text);
    }
    return out;
  }
  std::vector<std::string> Errors() const { return AtLeast(LogLevel::kError); }

 private:
  LogSink previous_;
  std::vector<Line> lines_;
};

// Parses JSON that a test expects to be valid.
inline std::shared_ptr<SkeletonData> MustRead(const std::string& json, float scale = 1) {
  auto data = ReadSkeletonJson(json, "test.json", scale);
  EXPECT_NE(data, nullptr) << json;
  return data;
}

}  // namespace zk::skel::testing
