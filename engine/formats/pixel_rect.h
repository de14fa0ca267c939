// A rectangle of whole pixels.
#pragma once

namespace zk::formats {

// Pixels of a picture, origin top-left.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  bool operator==(const PixelRect&) const = default;
};

}  // namespace zk::formats
