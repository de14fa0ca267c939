/*
 * Renders vector drawings made with cairo into straight-alpha RGBA images and supplies the paint
 * helpers they share. A drawing is a callback in y-up world units. RenderBox runs it on a new
 * Canvas and AlphaBounds finds the pixels it touched; RenderAnchored and DrawFitted then run the
 * same callback a second time in its final place, so it must draw the same thing on both runs.
 * Shape helpers such as RoundedRect and StarPath only add to the current path, which a later fill
 * or stroke uses up.
 */
#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Turns straight alpha into the premultiplied form that ARGB32 surfaces hold. The caller owns the
// result and must destroy it.
cairo_surface_t* SurfaceFromImage(const zk::formats::Image& image) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < image.height; ++y) {
    // Rows are found by stride because cairo may pad them beyond width * 4 bytes.
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
      const uint32_t a = p[3];
      // Colour is scaled by alpha and rounded down: 200 at alpha 128 gives 25600 / 255 = 100.
      const uint32_t r = p[0] * a / 255, g = p[1] * a / 255, b = p[2] * a / 255;
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  // Pixels written directly are unknown to cairo until the surface is marked dirty.
  cairo_surface_mark_dirty(surface);
  return surface;
}

struct PixelBounds {
  int x0, y0, x1, y1;  // inclusive-exclusive, y down
  bool empty;
};

PixelBounds AlphaBounds(const zk::formats::Image& image) {
  // The box starts inside out, so the first visible pixel sets all four sides. With no such pixel
  // it stays that way, so callers must test `empty` before using the numbers.
  PixelBounds b{image.width, image.height, 0, 0, true};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Even alpha 1 counts as drawn, so faint edges and glows widen the bounds.
      if (image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3] == 0) continue;
      b.x0 = std::min(b.x0, x);
      b.y0 = std::min(b.y0, y);
      b.x1 = std::max(b.x1, x + 1);
      b.y1 = std::max(b.y1, y + 1);
      b.empty = false;
    }
  }
  return b;
}

// Extent needed on each side of the anchor for a fraction f of the size.
double SizeFor(double before, double after, double f) {
  // Each side alone demands a size, and the larger wins. With 30 before, 50 after and f = 0.25,
  // the sides ask for 120 and 66.7, so the result is 120: 30 before the anchor and 90 after. At f
  // = 0 or 1 one side has no room at all; its division by zero is skipped and its extent is
  // ignored.
  double size = 0;
  if (f > 0) size = std::max(size, before / f);
  if (f < 1) size = std::max(size, after / (1 - f));
  return size;
}

}  // namespace

Rgb Hsv(double hue, double s, double v) {
  // fmod keeps the sign, so 360 is added and the remainder taken again: -30 becomes 330, then 5.5,
  // which is sector 5 with f = 0.5.
  hue = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0) / 60.0;
  const int i = static_cast<int>(hue);
  const double f = hue - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p};
    case 1:
      return {q, v, p};
    case 2:
      return {p, v, t};
    case 3:
      return {p, q, v};
    case 4:
      return {t, p, v};
    default:
      return {v, p, q};
  }
}

Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Lighter(Rgb c, double t) {
  return Mix(c, kWhite, t);
}
Rgb Darker(Rgb c, double t) {
  return Mix(c, Rgb{0, 0, 0}, t);
}

Rgb ItemColour(int item, double saturation, double value) {
  // Hsv wraps the growing angle: item 1 gives 467.508, which is hue 107.508.
  return Hsv(330.0 + item * 137.508, saturation, value);
}

// Sizes below 1 are raised to 1. The initialisers depend on the members' declared order: sizes,
// then surface, then context.
Canvas::Canvas(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)),
      cr_(cairo_create(surface_)) {
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void Canvas::UseWorldFrame(double x0, double y0) {
  // Starting from identity keeps repeated calls from stacking their transforms.
  cairo_identity_matrix(cr_);
  // Pixel row = height_ + y0 - y. With height 50 and y0 = 100, world y 100 falls on the bottom
  // edge (50) and y 150 on the top (0).
  cairo_translate(cr_, -x0, height_ + y0);
  cairo_scale(cr_, 1, -1);
}

zk::formats::Image Canvas::ToImage() const {
  cairo_surface_flush(surface_);
  zk::formats::Image image;
  image.width = width_;
  image.height = height_;
  image.rgba.resize(static_cast<size_t>(width_) * height_ * 4);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < width_; ++x) {
      const uint32_t px = row[x];
      const uint32_t a = px >> 24;
      uint8_t* out = &image.rgba[(static_cast<size_t>(y) * width_ + x) * 4];
      // A clear pixel has no colour to recover, and dividing by its alpha would be a division by
      // zero.
      if (a == 0) {
        out[0] = out[1] = out[2] = out[3] = 0;
        continue;
      }
      // Undoes the premultiplying, again rounding down: 100 at alpha 128 becomes 199. The cap
      // keeps a channel larger than its alpha from wrapping around in eight bits.
      out[0] = static_cast<uint8_t>(std::min<uint32_t>(255, ((px >> 16) & 255) * 255 / a));
      out[1] = static_cast<uint8_t>(std::min<uint32_t>(255, ((px >> 8) & 255) * 255 / a));
      out[2] = static_cast<uint8_t>(std::min<uint32_t>(255, (px & 255) * 255 / a));
      out[3] = static_cast<uint8_t>(a);
    }
  }
  return image;
}

zk::formats::Image RenderBox(const WorldDraw& draw, const WorldBox& box) {
  // Fractional sizes round up; the extra part of a pixel lies at the right and top, since the
  // frame is fixed at the bottom left.
  Canvas canvas(static_cast<int>(std::ceil(box.x1 - box.x0)),
                static_cast<int>(std::ceil(box.y1 - box.y0)));
  canvas.UseWorldFrame(box.x0, box.y0);
  draw(canvas.cr());
  return canvas.ToImage();
}

std::optional<WorldBox> DrawnBounds(const WorldDraw& draw, const WorldBox& search) {
  const zk::formats::Image probe = RenderBox(draw, search);
  const PixelBounds px = AlphaBounds(probe);
  if (px.empty) return std::nullopt;
  // Pixel rows count down from the top, so the lowest row gives the world bottom. For a probe 100
  // high with search.y0 = 0, rows 20 to 60 become y 39 to 81, margin included.
  return WorldBox{search.x0 + px.x0 - 1, search.y0 + (probe.height - px.y1) - 1,
                  search.x0 + px.x1 + 1, search.y0 + (probe.height - px.y0) + 1};
}

bool DrawFitted(cairo_t* cr, const WorldDraw& draw, const WorldBox& search, double x, double y,
                double w, double h) {
  // This pass only measures, on a canvas of its own, so `cr` is untouched when the answer is
  // false.
  const auto bounds = DrawnBounds(draw, search);
  if (!bounds) return false;
  const double bw = bounds->x1 - bounds->x0, bh = bounds->y1 - bounds->y0;
  const double scale = std::min(w / bw, h / bh);
  cairo_save(cr);
  cairo_translate(cr, x + w / 2, y + h / 2);
  cairo_scale(cr, scale, -scale);  // the world is y-up
  // Points pass through these transforms last to first: the drawing's centre moves to the origin,
  // is scaled and flipped, then lands on the box's centre.
  cairo_translate(cr, -(bounds->x0 + bounds->x1) / 2, -(bounds->y0 + bounds->y1) / 2);
  // cairo_save does not cover the path, so one left over by the caller would join this clip. Call
  // with an empty path.
  cairo_rectangle(cr, search.x0, search.y0, search.x1 - search.x0, search.y1 - search.y0);
  cairo_clip(cr);  // nothing from outside the search box
  cairo_new_path(cr);
  draw(cr);
  cairo_restore(cr);
  return true;
}

zk::formats::Image RenderAnchored(const WorldDraw& draw, double anchor_x, double anchor_y,
                                  const WorldBox& search, double ax, double ay) {
  const zk::formats::Image probe = RenderBox(draw, search);
  const PixelBounds px = AlphaBounds(probe);
  if (px.empty) {
    zk::formats::Image empty;
    empty.width = empty.height = 4;
    empty.rgba.assign(size_t{4} * 4 * 4, 0);
    return empty;
  }
  // World bounds of what was drawn, with a pixel of margin for soft edges.
  const double left = search.x0 + px.x0 - 1, right = search.x0 + px.x1 + 1;
  const double bottom = search.y0 + (probe.height - px.y1) - 1;
  const double top = search.y0 + (probe.height - px.y0) + 1;
  // An anchor outside the drawing needs no room on its far side, hence the zero floor.
  const double w = SizeFor(std::max(0.0, anchor_x - left), std::max(0.0, right - anchor_x), ax);
  const double h = SizeFor(std::max(0.0, anchor_y - bottom), std::max(0.0, top - anchor_y), ay);
  // Sizes round up to an even number, 121 to 122, so a centred anchor falls on a whole pixel
  // boundary.
  const int width = std::max(4, static_cast<int>(std::ceil(w / 2)) * 2);
  const int height = std::max(4, static_cast<int>(std::ceil(h / 2)) * 2);
  Canvas canvas(width, height);
  // The left edge is set back by the anchor's share: anchor 478, width 200 and ax 0.5 start at
  // 378. Nothing is clipped here, so strokes outside `search` still show where the canvas reaches
  // them, though they did not count towards its size.
  canvas.UseWorldFrame(anchor_x - ax * width, anchor_y - ay * height);
  draw(canvas.cr());
  return canvas.ToImage();
}

void SetColour(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// The path is kept so that Outline can stroke it next. y_top gets the first colour, so in a y-up
// frame it is the larger number; beyond either end the end colour continues.
void FillSoft(cairo_t* cr, Rgb top, Rgb bottom, double y_top, double y_bottom) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y_top, 0, y_bottom);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
}

// Stroking clears the path, so this comes after the fill. The width is in current user units and
// scales with the matrix.
void Outline(cairo_t* cr, Rgb colour, double width) {
  SetColour(cr, colour, 0.85);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void FillAndOutline(cairo_t* cr, Rgb colour, double y_top, double y_bottom, double line) {
  FillSoft(cr, Lighter(colour, 0.35), Darker(colour, 0.12), y_top, y_bottom);
  Outline(cr, Darker(colour, 0.45), line);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Capping the radius at half the shorter side keeps the corner arcs from overlapping: 60 by 20
  // with r = 15 uses 10.
  r = std::min({r, w / 2, h / 2});
  // Without a new subpath, cairo would draw a line from the previous point to the first arc.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    const double r = (i % 2 == 0) ? outer : inner;
    // Tips and notches alternate at half steps, 45 degrees apart for four points, starting at a
    // tip that points up in a y-up frame.
    const double a = rotation + kPi / 2 + i * kPi / points;
    if (i == 0) {
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    } else {
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
  }
  cairo_close_path(cr);
}

void HeartPath(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy - s);
  cairo_curve_to(cr, cx - 1.3 * s, cy - 0.1 * s, cx - 0.9 * s, cy + 1.0 * s, cx, cy + 0.45 * s);
  cairo_curve_to(cr, cx + 0.9 * s, cy + 1.0 * s, cx + 1.3 * s, cy - 0.1 * s, cx, cy - s);
  cairo_close_path(cr);
}

void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // A zero radius would make the matrix impossible to invert and put the context into an error
  // state.
  cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  // The path keeps its shape after the restore, while later strokes get an even width instead of a
  // stretched one.
  cairo_restore(cr);
}

void Gem(cairo_t* cr, double cx, double cy, double r, Rgb colour) {
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy + r * 0.3, r * 0.1, cx, cy, r);
  const Rgb hi = Lighter(colour, 0.7);
  cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 1, colour.r, colour.g, colour.b);
  EllipsePath(cr, cx, cy, r, r);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  Outline(cr, Darker(colour, 0.5), std::max(0.8, r * 0.15));
  EllipsePath(cr, cx - r * 0.35, cy + r * 0.35, r * 0.22, r * 0.22);
  SetColour(cr, kWhite, 0.85);
  cairo_fill(cr);
}

void Flower(cairo_t* cr, double cx, double cy, double r, Rgb petal, Rgb centre, int petals) {
  for (int i = 0; i < petals; ++i) {
    const double a = kPi / 2 + i * 2 * kPi / petals;
    EllipsePath(cr, cx + std::cos(a) * r * 0.55, cy + std::sin(a) * r * 0.55, r * 0.45, r * 0.45);
    // The gradient spans the whole flower, not one petal, so upper petals come out lighter than
    // lower ones.
    FillAndOutline(cr, petal, cy + r, cy - r, std::max(0.8, r * 0.08));
    cairo_new_path(cr);
  }
  EllipsePath(cr, cx, cy, r * 0.3, r * 0.3);
  FillAndOutline(cr, centre, cy + r * 0.3, cy - r * 0.3, std::max(0.8, r * 0.06));
  cairo_new_path(cr);
}

void Sparkle(cairo_t* cr, double cx, double cy, double r, Rgb colour, double alpha) {
  StarPath(cr, cx, cy, r, r * 0.22, 4);
  SetColour(cr, colour, alpha);
  cairo_fill(cr);
}

void SoftGlow(cairo_t* cr, double cx, double cy, double r, Rgb colour, double alpha) {
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(g, 0, colour.r, colour.g, colour.b, alpha);
  // The rim keeps the same colour at alpha 0, so only the opacity fades.
  cairo_pattern_add_color_stop_rgba(g, 1, colour.r, colour.g, colour.b, 0);
  cairo_set_source(cr, g);
  EllipsePath(cr, cx, cy, r, r);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

namespace {

// Selects the labels' font at `size` (the caller saves and restores) and
// measures `text` in it.
cairo_text_extents_t UseLabelFont(cairo_t* cr, const std::string& text, double size) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  return ext;
}

}  // namespace

void CentredText(cairo_t* cr, std::string_view text, double cx, double cy, double size, Rgb fill,
                 Rgb outline) {
  const std::string s(text);
  cairo_save(cr);
  const cairo_text_extents_t ext = UseLabelFont(cr, s, size);
  // Centres the ink, not the pen position: width 40 and bearing 2 around cx 55 put the pen at 33
  // and the ink from 35 to 75.
  cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
  cairo_text_path(cr, s.c_str());
  SetColour(cr, outline);
  cairo_set_line_width(cr, size * 0.16);
  // The outline goes first; the fill then covers its inner half.
  cairo_stroke_preserve(cr);
  SetColour(cr, fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

double TextSizeToFit(cairo_t* cr, std::string_view text, double size, double max_width) {
  cairo_save(cr);
  const cairo_text_extents_t ext = UseLabelFont(cr, std::string(text), size);
  cairo_restore(cr);
  // The outline adds 0.08 of the size on each side; widths scale with the size.
  const double width = ext.width + size * 0.16;
  // For example, size 15 measuring 90 against a limit of 72 gives 12. Text that already fits is
  // never enlarged.
  return width <= max_width || width <= 0 ? size : size * max_width / width;
}

void PaintFitted(cairo_t* cr, const zk::formats::Image& image, double x, double y, double w,
                 double h) {
  if (image.Empty()) return;
  cairo_surface_t* surface = SurfaceFromImage(image);
  const double scale = std::min(w / image.width, h / image.height);
  cairo_save(cr);
  cairo_translate(cr, x + (w - image.width * scale) / 2, y + (h - image.height * scale) / 2);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, surface, 0, 0);
  // The filter belongs to the source pattern, so it must be set after the source.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(surface);
}

}  // namespace assetgen
