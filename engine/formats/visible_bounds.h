// Where a picture shows anything: the smallest rectangle that holds every
// pixel whose alpha is above zero. Sprites draw only that part of a picture
// and the sheet packer stores only that part of a frame; the clear margin
// around it costs fill and memory and shows nothing.
#pragma once

#include <cstdint>

#include "engine/formats/image.h"

namespace zk::formats {

// The bounds of the non-clear pixels of `rgba` (width * height pixels, top
// row first); an empty rectangle when every pixel is clear.
PixelRect FindVisibleBounds(const uint8_t* rgba, int width, int height);
inline PixelRect FindVisibleBounds(const Image& image) {
  return FindVisibleBounds(image.rgba.data(), image.width, image.height);
}

// `bounds` grown by one clear pixel on every side, within width x height.
// Linear filtering blends a picture's edge pixels with their clear
// neighbours half a pixel beyond them, so a quad that stops exactly at the
// bounds would lose that faint fringe; one pixel more draws it all.
PixelRect WithFilterMargin(const PixelRect& bounds, int width, int height);

}  // namespace zk::formats
