// Collects the engine's log lines for the lifetime of a test.
#pragma once

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace zk::formats::testing {

class LogCapture {
 public:
  LogCapture() {
    previous_ = zk::SetLogSink([this](zk::LogLevel level, std::string_view, std::string_view line) {
      if (level == zk::LogLevel::kError) lines_.emplace_back(line);
    });
  }
  ~LogCapture() { zk::SetLogSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  // Exactly one error line, and it names `file`.
  bool OneLineNaming(const std::string& file) const {
    return lines_.size() == 1 && lines_[0].find(file) != std::string::npos;
  }
  void Clear() { lines_.clear(); }

 private:
  zk::LogSink previous_;
  std::vector<std::string> lines_;
};

}  // namespace zk::formats::testing
