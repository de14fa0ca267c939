// Cairo canvases in the generator's friendly style: soft outlines, gradients,
// anti-aliasing, and a y-up world frame so the doll can be drawn in skeleton
// or design units and cropped around the point the game anchors it at.
#pragma once

#include <cairo.h>

#include <functional>
#include <optional>
#include <string_view>

#include "engine/formats/image.h"

namespace assetgen {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

Rgb Hsv(double hue_degrees, double saturation, double value);
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighter(Rgb c, double t);  // towards white
Rgb Darker(Rgb c, double t);   // towards black
inline constexpr Rgb kGold = {0.95, 0.76, 0.25};
inline constexpr Rgb kGoldDark = {0.70, 0.50, 0.10};
inline constexpr Rgb kWhite = {1, 1, 1};
inline constexpr Rgb kSkin = {1.0, 0.86, 0.76};
inline constexpr Rgb kOutline = {0.45, 0.25, 0.30};

// A distinct colour per item number (golden-angle hue steps).
Rgb ItemColour(int item, double saturation = 0.65, double value = 0.95);

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Maps world (x, y-up) so that world (x0, y0) is the bottom-left pixel corner.
  void UseWorldFrame(double x0, double y0);
  zk::formats::Image ToImage() const;  // straight-alpha RGBA

 private:
  int width_;
  int height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Draws in world units (y up).
using WorldDraw = std::function<void(cairo_t*)>;

struct WorldBox {
  double x0, y0, x1, y1;
};

// Renders `draw` into a picture placed so that `anchor` falls at the fraction
// (ax, ay) of the picture (0.5, 0.5 = centre; ay measured from the bottom) and
// everything drawn inside `search` fits. Returns a 4x4 transparent picture when
// nothing was drawn.
zk::formats::Image RenderAnchored(const WorldDraw& draw, double anchor_x, double anchor_y,
                                  const WorldBox& search, double ax = 0.5, double ay = 0.5);

// Renders the world box as it stands (one pixel per unit).
zk::formats::Image RenderBox(const WorldDraw& draw, const WorldBox& box);

// The world box of what `draw` puts inside `search` (a pixel of margin), or
// nothing when it draws nothing there.
std::optional<WorldBox> DrawnBounds(const WorldDraw& draw, const WorldBox& search);

// Draws `draw` as vectors into the box (x, y, w, h) of a y-down canvas: what it
// puts inside `search` is scaled to fill the box as far as its aspect allows,
// and centred; what it draws outside `search` is left out. False when nothing
// was drawn.
bool DrawFitted(cairo_t* cr, const WorldDraw& draw, const WorldBox& search, double x, double y,
                double w, double h);

// Style helpers: all paths are filled with a vertical gradient and outlined softly.
void FillSoft(cairo_t* cr, Rgb top, Rgb bottom, double y_top, double y_bottom);
void Outline(cairo_t* cr, Rgb colour, double width);
void FillAndOutline(cairo_t* cr, Rgb colour, double y_top, double y_bottom, double line = 2.5);
void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation = 0);
void HeartPath(cairo_t* cr, double cx, double cy, double size);  // y-up world
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
// A round gem with a highlight.
void Gem(cairo_t* cr, double cx, double cy, double r, Rgb colour);
void Flower(cairo_t* cr, double cx, double cy, double r, Rgb petal, Rgb centre, int petals = 5);
void Sparkle(cairo_t* cr, double cx, double cy, double r, Rgb colour, double alpha = 1);
void SoftGlow(cairo_t* cr, double cx, double cy, double r, Rgb colour, double alpha);

// Text in a y-down canvas (UI pictures): centred at (cx, cy), bold rounded sans.
void CentredText(cairo_t* cr, std::string_view text, double cx, double cy, double size, Rgb fill,
                 Rgb outline);

// The size at most `size` at which CentredText's `text`, outline included,
// is at most `max_width` wide.
double TextSizeToFit(cairo_t* cr, std::string_view text, double size, double max_width);

// Paints a picture fitted into the box (x, y, w, h) of a y-down canvas, centred,
// keeping its aspect ratio.
void PaintFitted(cairo_t* cr, const zk::formats::Image& image, double x, double y, double w,
                 double h);

}  // namespace assetgen
