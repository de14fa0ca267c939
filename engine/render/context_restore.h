// Brings every GL object of a device back after its context was lost and a
// new one made current: the device forgets the old handles, then textures
// (decoded again from their files or from the pixels they kept), programs
// (their program states keep the same program objects, so uniform callbacks
// go on working) and render targets (empty) are made again. Sprites, frames
// and particle systems keep pointing at the same texture objects.
#pragma once

#include <cstddef>

namespace zk {

class RenderDevice;

struct RestoreReport {
  size_t textures_failed = 0;
  size_t programs_failed = 0;
  size_t targets_failed = 0;
  bool Ok() const { return textures_failed + programs_failed + targets_failed == 0; }
};

// Engine thread, new context current. Failures are logged one line each.
RestoreReport RecreateDeviceObjects(RenderDevice& device);

}  // namespace zk
