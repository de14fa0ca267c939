// Small pictures the demo paints for itself: discs, rounded boxes and
// gradients, antialiased over one pixel so that scaled sprites stay smooth.
#pragma once

#include "engine/core/math.h"
#include "engine/formats/image.h"

namespace zk::demo {

// Transparent w x h picture.
formats::Image BlankPicture(int width, int height);
// A filled disc touching the picture's edges.
formats::Image DiscPicture(int size, Color4B color);
// A box with rounded corners and a border of `border` pixels (0: none).
formats::Image RoundedBoxPicture(int width, int height, float radius, Color4B fill,
                                 Color4B border = {0, 0, 0, 0}, float border_width = 0);
// Blends a rounded box into `picture` at (x, y) from the top-left corner.
void PaintRoundedBox(formats::Image& picture, int x, int y, int width, int height, float radius,
                     Color4B color);

}  // namespace zk::demo
