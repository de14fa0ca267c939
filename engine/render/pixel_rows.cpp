#include "engine/render/pixel_rows.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zk {

std::optional<formats::Image> ReadFramebuffer(RenderDevice& device, int width, int height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> bottom_first(row * static_cast<size_t>(height));
  if (!device.ReadPixels(0, 0, width, height, bottom_first.data())) return std::nullopt;
  formats::Image image;
  image.width = width;
  image.height = height;
  image.rgba.resize(bottom_first.size());
  for (int y = 0; y < height; ++y) {
    std::memcpy(&image.rgba[static_cast<size_t>(y) * row],
                &bottom_first[static_cast<size_t>(height - 1 - y) * row], row);
  }
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    const unsigned a = image.rgba[i + 3];
    if (a == 0 || a == 255) continue;
    for (size_t c = 0; c < 3; ++c) {
      image.rgba[i + c] =
          static_cast<uint8_t>(std::min(255u, (image.rgba[i + c] * 255 + a / 2) / a));
    }
  }
  return image;
}

}  // namespace zk
