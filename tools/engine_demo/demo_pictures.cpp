/*
 * Paints antialiased shapes into straight-alpha RGBA pictures held in memory. Discs and bordered
 * boxes all come down to PaintRoundedBox, which measures each pixel's distance to the outline,
 * turns it into a coverage from 0 to 1 and blends the colour in by that amount.
 */
#include "tools/engine_demo/demo_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace zk::demo {
namespace {

// Signed distance from (px, py) to a rounded box centred at the origin.
float RoundedBoxDistance(float px, float py, float half_w, float half_h, float radius) {
  // Folds the point into one quadrant and measures from the corner circle's centre. For a 20 x 20
  // box with radius 4 the middle gives -6 - 4 = -10 (inside), the corner (10, 10) gives 5.66 - 4 =
  // 1.66 (outside).
  const float qx = std::abs(px) - (half_w - radius);
  const float qy = std::abs(py) - (half_h - radius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A ramp one pixel wide, centred on the outline: distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives
// 0.
float Coverage(float distance) {
  return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Straight-alpha "over" of `color` with extra coverage onto one pixel.
void Blend(formats::Image& picture, int x, int y, Color4B color, float coverage) {
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height || coverage <= 0) return;
  uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
  const float src_a = coverage * color.a / 255.0f;
  const float dst_a = p[3] / 255.0f;
  const float out_a = src_a + dst_a * (1 - src_a);
  // Nothing visible on either side; going on would divide by zero.
  if (out_a <= 0) return;
  const uint8_t src[3] = {color.r, color.g, color.b};
  for (int c = 0; c < 3; ++c) {
    // Dividing by out_a keeps the colour unmultiplied: white at half coverage over an empty pixel
    // stays 255 with alpha 128, with no dark fringe.
    const float mixed = (src[c] * src_a + p[c] * dst_a * (1 - src_a)) / out_a;
    p[c] = static_cast<uint8_t>(std::lround(std::clamp(mixed, 0.0f, 255.0f)));
  }
  p[3] = static_cast<uint8_t>(std::lround(out_a * 255));
}

}  // namespace

formats::Image BlankPicture(int width, int height) {
  formats::Image picture;
  picture.width = width;
  picture.height = height;
  picture.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  return picture;
}

formats::Image DiscPicture(int size, Color4B color) {
  formats::Image picture = BlankPicture(size, size);
  // A radius of half the size leaves no straight edges, so the box becomes a circle.
  const float r = size / 2.0f;
  PaintRoundedBox(picture, 0, 0, size, size, r, color);
  return picture;
}

formats::Image RoundedBoxPicture(int width, int height, float radius, Color4B fill, Color4B border,
                                 float border_width) {
  formats::Image picture = BlankPicture(width, height);
  if (border_width > 0) {
    PaintRoundedBox(picture, 0, 0, width, height, radius, border);
    // The fill goes over a full box in the border colour, so a translucent fill lets that colour
    // through. The inset drops any fraction of the width, and the radius shrinks so that both
    // corners share a centre.
    const int inset = static_cast<int>(border_width);
    PaintRoundedBox(picture, inset, inset, width - 2 * inset, height - 2 * inset,
                    std::max(radius - border_width, 0.0f), fill);
  } else {
    PaintRoundedBox(picture, 0, 0, width, height, radius, fill);
  }
  return picture;
}

void PaintRoundedBox(formats::Image& picture, int x, int y, int width, int height, float radius,
                     Color4B color) {
  const float half_w = width / 2.0f, half_h = height / 2.0f;
  radius = std::clamp(radius, 0.0f, std::min(half_w, half_h));
  for (int py = y; py < y + height; ++py) {
    for (int px = x; px < x + width; ++px) {
      // The half pixel samples at pixel centres, which keeps opposite edges symmetrical.
      const float d = RoundedBoxDistance(px + 0.5f - x - half_w, py + 0.5f - y - half_h, half_w,
                                         half_h, radius);
      Blend(picture, px, py, color, Coverage(d));
    }
  }
}

}  // namespace zk::demo
