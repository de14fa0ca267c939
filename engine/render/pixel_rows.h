// Helpers for pixels read back from the device.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/formats/image.h"
#include "engine/render/render_device.h"

namespace zk {

// Reads the bound framebuffer, turns it top row first and undoes the
// premultiplied alpha, so the result is an ordinary straight-alpha picture.
std::optional<formats::Image> ReadFramebuffer(RenderDevice& device, int width, int height);

}  // namespace zk
