/*
 * Keeps one device for the whole process and makes a null device on the first request when none is
 * installed.
 */
#include "engine/render/render_device.h"

#include "engine/formats/image.h"
#include "engine/render/null_device.h"

namespace zk {
namespace {
std::shared_ptr<RenderDevice>& Current() {
  static std::shared_ptr<RenderDevice> current;
  return current;
}
}  // namespace

std::shared_ptr<RenderDevice> GetCurrentDevice() {
  if (!Current()) Current() = std::make_shared<NullDevice>();
  return Current();
}

void SetCurrentDevice(std::shared_ptr<RenderDevice> device) {
  // Must come before the move, which empties `device`; a null one sets 0.
  formats::SetMaxTextureSide(device ? device->MaxTextureSize() : 0);
  Current() = std::move(device);
}

}  // namespace zk
