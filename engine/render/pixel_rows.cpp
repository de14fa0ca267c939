/*
 * Reads pixels back from a device and turns premultiplied colour into straight colour.
 * ReadStraightRows does the reading and the conversion in place, keeping the bottom row first;
 * ReadFramebuffer builds on it and copies the rows in reverse into an image.
 */
#include "engine/render/pixel_rows.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zk {
namespace {
void Unpremultiply(uint8_t* pixel) {
  const unsigned a = pixel[3];
  // Zero alpha would divide by zero, and 255 leaves the colour as it is.
  if (a == 0 || a == 255) return;
  for (size_t c = 0; c < 3; ++c) {
    // Half of alpha rounds to nearest: colour 64 at alpha 128 gives 16384 / 128 = 128. Colour
    // above alpha would pass 255, hence the cap.
    pixel[c] = static_cast<uint8_t>(std::min(255u, (pixel[c] * 255 + a / 2) / a));
  }
}
}  // namespace

bool ReadStraightRows(RenderDevice& device, int width, int height, std::vector<uint8_t>* rows) {
  if (width <= 0 || height <= 0) return false;
  rows->resize(static_cast<size_t>(width) * 4 * static_cast<size_t>(height));
  if (!device.ReadPixels(0, 0, width, height, rows->data())) return false;
  uint8_t* p = rows->data();
  const size_t size = rows->size();
  // Two pixels at a time while both are opaque, as most of a picture is.
  constexpr uint64_t kBothAlphas =
      std::bit_cast<uint64_t>(std::array<uint8_t, 8>{0, 0, 0, 255, 0, 0, 0, 255});
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t pair;
    std::memcpy(&pair, p + i, 8);
    if ((pair & kBothAlphas) == kBothAlphas) continue;
    Unpremultiply(p + i);
    Unpremultiply(p + i + 4);
  }
  // An odd pixel count leaves one pixel over.
  for (; i < size; i += 4) Unpremultiply(p + i);
  return true;
}

std::optional<formats::Image> ReadFramebuffer(RenderDevice& device, int width, int height) {
  std::vector<uint8_t> bottom_first;
  if (!ReadStraightRows(device, width, height, &bottom_first)) return std::nullopt;
  const size_t row = static_cast<size_t>(width) * 4;
  formats::Image image;
  image.width = width;
  image.height = height;
  image.rgba.resize(bottom_first.size());
  for (int y = 0; y < height; ++y) {
    // With height 3, row 0 comes from row 2.
    std::memcpy(&image.rgba[static_cast<size_t>(y) * row],
                &bottom_first[static_cast<size_t>(height - 1 - y) * row], row);
  }
  return image;
}

}  // namespace zk
