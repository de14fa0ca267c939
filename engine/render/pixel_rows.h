// Helpers for pixels read back from the device.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/formats/image.h"
#include "engine/render/render_device.h"

namespace zk {

// Reads the bound framebuffer, turns it top row first and undoes the
// premultiplied alpha, so the result is an ordinary straight-alpha picture.
// The bound framebuffer's rows as GL reads them (bottom row first), with the
// premultiplied alpha undone in place; false when the device cannot read.
bool ReadStraightRows(RenderDevice& device, int width, int height, std::vector<uint8_t>* rows);

std::optional<formats::Image> ReadFramebuffer(RenderDevice& device, int width, int height);

}  // namespace zk
