// Helpers shared by the text tests: ink bounds of a coverage picture and a
// log capture.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/formats/image.h"

namespace zk::testing_text {

// The bounds are inclusive and start inverted, so the first inked pixel sets all four. Without ink
// they mean nothing, so check Any() first. Ink in columns 10 to 13 has its centre at 11.5.
struct Ink {
  int min_x = 1 << 30, min_y = 1 << 30, max_x = -1, max_y = -1;
  int pixels = 0;   // any coverage
  int partial = 0;  // coverage strictly between 0 and 255 (anti-aliasing)
  bool Any() const { return pixels > 0; }
  float CenterX() const { return (min_x + max_x) / 2.0f; }
  float CenterY() const { return (min_y + max_y) / 2.0f; }
};

// Expects four bytes per pixel and rows without padding, and reads the alpha byte alone. Colour is
// ignored.
inline Ink InkOf(const formats::Image& image) {
  Ink ink;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      uint8_t a = image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3];
      if (a == 0) continue;
      ++ink.pixels;
      if (a < 255) ++ink.partial;
      ink.min_x = std::min(ink.min_x, x);
      ink.max_x = std::max(ink.max_x, x);
      ink.min_y = std::min(ink.min_y, y);
      ink.max_y = std::max(ink.max_y, y);
    }
  }
  return ink;
}

// Swaps in a sink that stores lines and puts the former one back on destruction. The sink holds
// this, hence no copying. Nested captures must end in reverse order.
class LogCapture {
 public:
  LogCapture() {
    previous_ = SetLogSink(
        [this](LogLevel, std::string_view, std::string_view line) { lines_.emplace_back(line); });
  }
  ~LogCapture() { SetLogSink(previous_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& Lines() const { return lines_; }
  // Counts lines, so a text found twice in one line adds one.
  size_t CountContaining(const std::string& text) const {
    size_t n = 0;
    for (const auto& l : lines_) n += l.find(text) != std::string::npos;
    return n;
  }

 private:
  LogSink previous_;
  std::vector<std::string> lines_;
};

}  // namespace zk::testing_text
