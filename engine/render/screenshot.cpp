/*
 * Reads the surface's pixels through the current device, as an image or on into a PNG file. Both
 * functions run at once, so the device must be usable on the calling thread.
 */
#include "engine/render/screenshot.h"

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/platform/file_utils.h"
#include "engine/render/pixel_rows.h"

namespace zk {

std::optional<formats::Image> CaptureSurface() {
  const Size size = Director::Get().GetWinSize();
  std::shared_ptr<RenderDevice> device = GetCurrentDevice();
  // Selects the surface in case an off-screen target is bound; it stays bound afterwards.
  device->BindTarget(0);
  return ReadFramebuffer(*device, static_cast<int>(size.width), static_cast<int>(size.height));
}

bool SaveScreenshotPng(const std::string& full_path) {
  std::optional<formats::Image> image = CaptureSurface();
  if (!image) {
    LogError("Screenshot: cannot read the surface for %s", full_path.c_str());
    return false;
  }
  std::vector<uint8_t> png = formats::EncodePng(*image);
  // Empty bytes mean the encoding failed, and nothing is written.
  if (png.empty() || !FileUtils::WriteFileAtomically(full_path, png, 0644)) {
    LogError("Screenshot: cannot write %s", full_path.c_str());
    return false;
  }
  return true;
}

}  // namespace zk
