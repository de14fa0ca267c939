// Pictures of the current surface, read after a frame was drawn.
#pragma once

#include <optional>
#include <string>

#include "engine/formats/image.h"

namespace zk {

// The window's pixels (the director's window size), top row first; nothing
// when the current device cannot read back.
std::optional<formats::Image> CaptureSurface();
// Writes the surface as PNG at `full_path`; false (logged) on failure.
bool SaveScreenshotPng(const std::string& full_path);

}  // namespace zk
