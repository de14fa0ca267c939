/*
 * Holds the process-wide side limit and checks header sizes against a limit. The render layer
 * stores the device's maximum, and decoders pick it up through their default argument.
 */
#include <algorithm>
#include <atomic>
#include <string>

#include "engine/formats/format_log.h"
#include "engine/formats/image.h"
#include "engine/formats/image_limits.h"

namespace zk::formats {
namespace {
// Decoding may run on a loader thread while the view changes devices.
std::atomic<int> g_max_side{kMaxImageSide};
}  // namespace

void SetMaxTextureSide(int max_texture_side) {
  // Zero or less falls back to 16384. A device value of 4096 is kept, while 32768 is lowered to
  // 16384.
  g_max_side.store(max_texture_side > 0 ? std::min(max_texture_side, kMaxImageSide) : kMaxImageSide,
                   std::memory_order_relaxed);
}

ImageSizeLimit CurrentImageSizeLimit() {
  return {g_max_side.load(std::memory_order_relaxed), kMaxImagePixels};
}

namespace detail {

bool WithinLimit(uint64_t width, uint64_t height, const ImageSizeLimit& limit,
                 const std::string& name) {
  // A negative max_side becomes 0 here, since casting it directly would give a huge limit.
  const uint64_t side = static_cast<uint64_t>(std::max(limit.max_side, 0));
  std::string reason;
  if (width > side || height > side) {
    // Zero sides pass this function, so callers test for them separately.
    reason = "more than " + std::to_string(side) + " pixels a side";
  } else if (width * height > limit.max_pixels) {  // both sides are at most 2^31 here
    reason = "more than " + std::to_string(limit.max_pixels) + " pixels";
  } else {
    return true;
  }
  LogRejected("Picture too large", name,
              std::to_string(width) + " x " + std::to_string(height) + ", " + reason);
  return false;
}

}  // namespace detail
}  // namespace zk::formats
