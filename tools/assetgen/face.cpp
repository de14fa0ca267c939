#include "tools/assetgen/face.h"

#include <cmath>

#include "Classes/DressupCatalogue.h"
#include "tools/assetgen/canvas.h"

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

double LineWidth(const FaceGeom& g, double w) {
  return std::max(0.8, w * g.u);
}

Rgb HairColour(int style) {
  static constexpr Rgb kHair[] = {
      {0.42, 0.25, 0.14}, {0.96, 0.80, 0.42}, {0.20, 0.12, 0.10}, {0.85, 0.45, 0.25},
      {0.95, 0.55, 0.75}, {0.55, 0.45, 0.85}, {0.35, 0.70, 0.90}, {0.75, 0.30, 0.20},
  };
  return kHair[(style - 1) % 8];
}

}  // namespace

void DrawNeck(cairo_t* cr, const FaceGeom& g, double length) {
  RoundedRect(cr, g.X(-12), g.Y(-kHeadRy - length), 24 * g.u, (length + 20) * g.u, 6 * g.u);
  FillAndOutline(cr, Darker(kSkin, 0.05), g.Y(-kHeadRy), g.Y(-kHeadRy - length), LineWidth(g, 1.6));
  cairo_new_path(cr);
}

void DrawHead(cairo_t* cr, const FaceGeom& g) {
  for (int side : {-1, 1}) {  // ears
    EllipsePath(cr, g.X(side * kHeadRx * 0.98), g.Y(-2), 8 * g.u, 11 * g.u);
    FillAndOutline(cr, kSkin, g.Y(10), g.Y(-12), LineWidth(g, 1.6));
    cairo_new_path(cr);
  }
  EllipsePath(cr, g.cx, g.cy, kHeadRx * g.u, kHeadRy * g.u);
  cairo_pattern_t* p =
      cairo_pattern_create_radial(g.X(-10), g.Y(15), 5 * g.u, g.cx, g.cy, kHeadRy * g.u);
  cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.92, 0.86);
  cairo_pattern_add_color_stop_rgb(p, 1, kSkin.r * 0.97, kSkin.g * 0.92, kSkin.b * 0.9);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  Outline(cr, Darker(kSkin, 0.45), LineWidth(g, 1.8));
  // Nose: a small soft curve.
  cairo_move_to(cr, g.X(-2), g.Y(-12));
  cairo_curve_to(cr, g.X(0), g.Y(-16), g.X(3), g.Y(-16), g.X(4), g.Y(-13));
  SetColour(cr, Darker(kSkin, 0.3), 0.8);
  cairo_set_line_width(cr, LineWidth(g, 1.4));
  cairo_stroke(cr);
}

void DrawEyes(cairo_t* cr, const FaceGeom& g) {
  for (int side : {-1, 1}) {
    const double ex = g.X(side * kEyeDx), ey = g.Y(kEyeDy);
    EllipsePath(cr, ex, ey, 11 * g.u, 13 * g.u);
    SetColour(cr, kWhite);
    cairo_fill_preserve(cr);
    Outline(cr, {0.5, 0.35, 0.35}, LineWidth(g, 1.0));
    EllipsePath(cr, ex, ey - 1.5 * g.u, 8 * g.u, 9.5 * g.u);
    SetColour(cr, {0.35, 0.22, 0.15});
    cairo_fill(cr);
    EllipsePath(cr, ex, ey - 1.5 * g.u, 4 * g.u, 4.5 * g.u);
    SetColour(cr, {0.08, 0.05, 0.05});
    cairo_fill(cr);
    EllipsePath(cr, ex - 3 * g.u, ey + 3 * g.u, 2.6 * g.u, 2.6 * g.u);
    SetColour(cr, kWhite, 0.95);
    cairo_fill(cr);
  }
}

void DrawLens(cairo_t* cr, const FaceGeom& g, int item) {
  static constexpr Rgb kIris[] = {{0.45, 0.28, 0.15},
                                  {0.20, 0.55, 0.90},
                                  {0.25, 0.70, 0.35},
                                  {0.60, 0.35, 0.85},
                                  {0.95, 0.45, 0.65}};
  const Rgb iris = kIris[(item - 1) % 5];
  for (int side : {-1, 1}) {
    const double ex = g.X(side * kEyeDx), ey = g.Y(kEyeDy) - 1.5 * g.u;
    cairo_pattern_t* p = cairo_pattern_create_radial(ex, ey, 1 * g.u, ex, ey, 8 * g.u);
    const Rgb light = Lighter(iris, 0.35);
    cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 1, Darker(iris, 0.35).r, Darker(iris, 0.35).g,
                                     Darker(iris, 0.35).b);
    EllipsePath(cr, ex, ey, 8 * g.u, 9.5 * g.u);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    EllipsePath(cr, ex, ey, 3.6 * g.u, 4.2 * g.u);
    SetColour(cr, {0.06, 0.04, 0.06});
    cairo_fill(cr);
    EllipsePath(cr, ex - 3 * g.u, ey + 4.5 * g.u, 2.6 * g.u, 2.6 * g.u);
    SetColour(cr, kWhite, 0.95);
    cairo_fill(cr);
    EllipsePath(cr, ex + 3 * g.u, ey - 3 * g.u, 1.2 * g.u, 1.2 * g.u);
    cairo_fill(cr);
  }
}

void DrawEyebrows(cairo_t* cr, const FaceGeom& g, int item) {
  static constexpr Rgb kBrow[] = {{0.40, 0.25, 0.15},
                                  {0.25, 0.15, 0.10},
                                  {0.65, 0.45, 0.25},
                                  {0.55, 0.30, 0.45},
                                  {0.30, 0.20, 0.35}};
  const double arch = 3 + (item % 3) * 2.0, thick = 2.2 + (item % 2) * 1.4;
  for (int side : {-1, 1}) {
    const double x0 = g.X(side * (kEyeDx - 11)), x1 = g.X(side * (kEyeDx + 11));
    const double y = g.Y(kEyeDy + 19);
    cairo_move_to(cr, x0, y - 1 * g.u);
    cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, y + arch * g.u, x0 + (x1 - x0) * 0.7, y + arch * g.u,
                   x1, y - 2 * g.u);
    SetColour(cr, kBrow[(item - 1) % 5]);
    cairo_set_line_width(cr, thick * g.u);
    cairo_stroke(cr);
  }
}

namespace {

Rgb LashColour(int set, int item) {
  if (set < 4) return Mix({0.1, 0.06, 0.08}, ItemColour(item, 0.7, 0.6), 0.15 * (item - 1));
  return ItemColour(item, 0.75, 0.75);
}

}  // namespace

void DrawLashesOpen(cairo_t* cr, const FaceGeom& g, int set, int item) {
  const Rgb c = LashColour(set, item);
  const int count = 3 + set + item % 3;
  const double length = 3 + set * 1.5 + (item % 4);
  for (int side : {-1, 1}) {
    const double ex = g.X(side * kEyeDx), ey = g.Y(kEyeDy);
    cairo_save(cr);
    cairo_translate(cr, ex, ey);
    cairo_scale(cr, 11.5 * g.u, 13.5 * g.u);
    cairo_arc(cr, 0, 0, 1, kPi * 0.1, kPi * 0.9);
    cairo_restore(cr);
    SetColour(cr, c);
    cairo_set_line_width(cr, (2.2 + set * 0.3) * g.u);
    cairo_stroke(cr);
    for (int i = 0; i < count; ++i) {
      const double t = kPi * (0.55 + 0.4 * i / std::max(1, count - 1));
      const double a = side > 0 ? kPi - t : t;
      const double bx = ex + std::cos(a) * 11.5 * g.u, by = ey + std::sin(a) * 13.5 * g.u;
      cairo_move_to(cr, bx, by);
      cairo_line_to(cr, bx + std::cos(a) * length * g.u * 0.8 - side * 1.5 * g.u,
                    by + std::sin(a) * length * g.u);
      cairo_set_line_width(cr, 1.4 * g.u);
      cairo_stroke(cr);
    }
  }
}

void DrawLashesClosed(cairo_t* cr, const FaceGeom& g, int set, int item) {
  const Rgb c = LashColour(set, item);
  const double length = 2 + set + (item % 3);
  for (int side : {-1, 1}) {
    const double ex = g.X(side * kEyeDx), ey = g.Y(kEyeDy - 2);
    // Lid over the eye, then the closed line with lashes pointing down.
    EllipsePath(cr, ex, ey + 2 * g.u, 12 * g.u, 14 * g.u);
    SetColour(cr, Darker(kSkin, 0.03));
    cairo_fill(cr);
    cairo_move_to(cr, ex - 11 * g.u, ey);
    cairo_curve_to(cr, ex - 5 * g.u, ey - 6 * g.u, ex + 5 * g.u, ey - 6 * g.u, ex + 11 * g.u, ey);
    SetColour(cr, c);
    cairo_set_line_width(cr, 2.2 * g.u);
    cairo_stroke(cr);
    for (int i = 0; i < 4 + set; ++i) {
      const double x = ex + (-8 + 16.0 * i / (3 + set)) * g.u, y = ey - 4.2 * g.u;
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + (x - ex) * 0.15, y - length * g.u);
      cairo_set_line_width(cr, 1.2 * g.u);
      cairo_stroke(cr);
    }
  }
}

void DrawEyeShadow(cairo_t* cr, const FaceGeom& g, int item) {
  const Rgb c = ItemColour(item, 0.6, 0.9);
  for (int side : {-1, 1}) {
    const double ex = g.X(side * kEyeDx), ey = g.Y(kEyeDy + 9);
    cairo_save(cr);
    cairo_translate(cr, ex, ey);
    cairo_scale(cr, 16 * g.u, 10 * g.u);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, -0.3, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
  }
}

void DrawEyeShine(cairo_t* cr, const FaceGeom& g) {
  for (int side : {-1, 1}) {
    const double ex = g.X(side * kEyeDx), ey = g.Y(kEyeDy + 11);
    SoftGlow(cr, ex, ey, 14 * g.u, {1.0, 0.95, 0.8}, 0.55);
    for (int i = 0; i < 4; ++i) {
      Sparkle(cr, ex + (-9 + 6 * i) * g.u, ey + ((i % 2) * 4 - 1) * g.u, (2 + i % 2) * g.u, kWhite,
              0.95);
    }
  }
}

void DrawLips(cairo_t* cr, const FaceGeom& g, int item) {
  const Rgb c = item == 1 ? Rgb{0.93, 0.52, 0.55} : Hsv(340 + item * 23.0, 0.75, 0.92);
  const double lx = g.cx, ly = g.Y(kLipDy);
  const double w = 9 * g.u, h = 4.2 * g.u;
  cairo_move_to(cr, lx - w, ly);
  cairo_curve_to(cr, lx - w * 0.5, ly + h * 1.2, lx - w * 0.2, ly + h, lx, ly + h * 0.55);
  cairo_curve_to(cr, lx + w * 0.2, ly + h, lx + w * 0.5, ly + h * 1.2, lx + w, ly);
  cairo_curve_to(cr, lx + w * 0.5, ly - h * 1.4, lx - w * 0.5, ly - h * 1.4, lx - w, ly);
  cairo_close_path(cr);
  FillSoft(cr, Lighter(c, 0.2), Darker(c, 0.15), ly + h, ly - h);
  Outline(cr, Darker(c, 0.4), LineWidth(g, 0.9));
  if (item > 10) {  // glosses shine
    EllipsePath(cr, lx - w * 0.3, ly - h * 0.5, w * 0.25, h * 0.25);
    SetColour(cr, kWhite, 0.8);
    cairo_fill(cr);
  }
}

void DrawBlush(cairo_t* cr, const FaceGeom& g, int item) {
  const Rgb c = Hsv(345 + item * 9.0, 0.55, 1.0);
  for (int side : {-1, 1}) {
    SoftGlow(cr, g.X(side * kCheekDx), g.Y(kCheekDy), 12 * g.u, c, 0.7);
  }
}

void DrawCheekShine(cairo_t* cr, const FaceGeom& g) {
  for (int side : {-1, 1}) {
    const double x = g.X(side * kCheekDx), y = g.Y(kCheekDy);
    SoftGlow(cr, x, y, 11 * g.u, {1, 0.97, 0.9}, 0.5);
    Sparkle(cr, x - 3 * g.u, y + 3 * g.u, 3.5 * g.u, kWhite);
    Sparkle(cr, x + 4 * g.u, y - 2 * g.u, 2.2 * g.u, kWhite);
  }
}

void DrawBindi(cairo_t* cr, const FaceGeom& g, int item) {
  const Rgb c = ItemColour(item, 0.8, 0.9);
  const double x = g.cx, y = g.Y(16), r = (2.6 + (item % 3) * 0.5) * g.u;
  switch (item % 4) {
    case 0:
      StarPath(cr, x, y, r * 1.4, r * 0.6, 5);
      FillAndOutline(cr, c, y + r, y - r, LineWidth(g, 0.5));
      break;
    case 1:
      Gem(cr, x, y, r, c);
      break;
    case 2:
      HeartPath(cr, x, y, r * 1.2);
      FillAndOutline(cr, c, y + r, y - r, LineWidth(g, 0.5));
      break;
    default:
      Gem(cr, x, y, r, c);
      Gem(cr, x, y + r * 1.8, r * 0.5, kGold);
      break;
  }
  cairo_new_path(cr);
}

void DrawNoseRing(cairo_t* cr, const FaceGeom& g, int item) {
  const Rgb metal = item % 3 == 0 ? Rgb{0.85, 0.85, 0.9} : kGold;
  const double x = g.X(6.5), y = g.Y(-17), r = (2.6 + item % 3) * g.u;
  cairo_arc(cr, x, y - r, r, kPi * 0.2, kPi * 2.1);
  SetColour(cr, metal);
  cairo_set_line_width(cr, LineWidth(g, 1.0));
  cairo_stroke(cr);
  Gem(cr, x, y, 1.2 * g.u, ItemColour(item, 0.8, 0.95));
}

void DrawEarrings(cairo_t* cr, const FaceGeom& g, int item) {
  const Rgb c = ItemColour(item, 0.75, 0.95);
  for (int side : {-1, 1}) {
    const double x = g.X(side * kHeadRx * 1.0), y = g.Y(-12);
    Gem(cr, x, y, 2.2 * g.u, kGold);
    switch (item % 5) {
      case 0:
        cairo_arc(cr, x, y - 7 * g.u, 7 * g.u, 0, 2 * kPi);
        SetColour(cr, kGold);
        cairo_set_line_width(cr, LineWidth(g, 1.6));
        cairo_stroke(cr);
        break;
      case 1:
        Gem(cr, x, y - 8 * g.u, 4.5 * g.u, c);
        break;
      case 2:
        StarPath(cr, x, y - 9 * g.u, 6 * g.u, 2.6 * g.u, 5);
        FillAndOutline(cr, c, y, y - 14 * g.u, LineWidth(g, 0.6));
        cairo_new_path(cr);
        break;
      case 3:
        HeartPath(cr, x, y - 8 * g.u, 5 * g.u);
        FillAndOutline(cr, c, y, y - 14 * g.u, LineWidth(g, 0.6));
        cairo_new_path(cr);
        break;
      default:
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y - 10 * g.u);
        SetColour(cr, kGold);
        cairo_set_line_width(cr, LineWidth(g, 1.0));
        cairo_stroke(cr);
        Gem(cr, x, y - 13 * g.u, 3.5 * g.u, c);
        break;
    }
  }
}

namespace {

// The hair's fringe and the cap over the top of the head.
void HairCap(cairo_t* cr, const FaceGeom& g, int style) {
  // The curve's apex lies at three quarters of its control height, so the
  // controls stand well above the head for the cap to cover the crown.
  const double top = kHeadRy + 34, side = kHeadRx + 8;
  cairo_move_to(cr, g.X(-side), g.Y(-8));
  cairo_curve_to(cr, g.X(-side - 4), g.Y(top), g.X(side + 4), g.Y(top), g.X(side), g.Y(-8));
  // Fringe: scallops across the forehead, their depth varies with the style.
  const int waves = 3 + style % 4;
  const double fringe = 22 + (style % 3) * 6;
  cairo_line_to(cr, g.X(side - 6), g.Y(fringe - 6));
  for (int i = waves; i > 0; --i) {
    const double x0 = -side + 6 + (2 * side - 12) * i / waves;
    const double x1 = -side + 6 + (2 * side - 12) * (i - 1) / waves;
    cairo_curve_to(cr, g.X(x0 - 4), g.Y(fringe - 10), g.X(x1 + 4), g.Y(fringe - 10), g.X(x1),
                   g.Y(fringe - (i % 2) * 4));
  }
  cairo_close_path(cr);
}

void SideLock(cairo_t* cr, const FaceGeom& g, int side, double length) {
  const double x = side * (kHeadRx + 4);
  cairo_move_to(cr, g.X(x - side * 10), g.Y(30));
  cairo_curve_to(cr, g.X(x + side * 10), g.Y(10), g.X(x + side * 8), g.Y(-length * 0.6),
                 g.X(x + side * 2), g.Y(-length));
  cairo_curve_to(cr, g.X(x - side * 6), g.Y(-length * 0.6), g.X(x - side * 6), g.Y(0),
                 g.X(x - side * 12), g.Y(20));
  cairo_close_path(cr);
}

}  // namespace

void DrawHairFront(cairo_t* cr, const FaceGeom& g, int style) {
  const Rgb c = HairColour(style);
  const bool long_hair = catalogue::HasHairBack(style);
  const double lw = LineWidth(g, 1.8);
  if (!long_hair) {
    // Updos: buns, pony tails or a bob, all in front of the head.
    const int kind = style % 3;
    if (kind == 0) {
      for (int s : {-1, 1}) {
        EllipsePath(cr, g.X(s * 40), g.Y(58), 18 * g.u, 18 * g.u);
        FillAndOutline(cr, c, g.Y(76), g.Y(40), lw);
        cairo_new_path(cr);
      }
    } else if (kind == 1) {
      EllipsePath(cr, g.X(0), g.Y(80), 20 * g.u, 16 * g.u);
      FillAndOutline(cr, c, g.Y(96), g.Y(64), lw);
      cairo_new_path(cr);
    }
    for (int s : {-1, 1}) {
      SideLock(cr, g, s, kind == 2 ? 40 : 24);
      FillAndOutline(cr, c, g.Y(30), g.Y(-40), lw);
      cairo_new_path(cr);
    }
  } else {
    for (int s : {-1, 1}) {
      SideLock(cr, g, s, 50 + (style % 4) * 14);
      FillAndOutline(cr, c, g.Y(30), g.Y(-100), lw);
      cairo_new_path(cr);
    }
  }
  HairCap(cr, g, style);
  FillAndOutline(cr, c, g.Y(kHeadRy + 12), g.Y(0), lw);
  cairo_new_path(cr);
  // A soft shine band.
  cairo_arc(cr, g.X(-8), g.Y(20), 38 * g.u, kPi * 0.55, kPi * 0.8);
  SetColour(cr, kWhite, 0.35);
  cairo_set_line_width(cr, 4 * g.u);
  cairo_stroke(cr);
  if (style % 5 == 0) {  // a little bow
    Flower(cr, g.X(30), g.Y(52), 9 * g.u, Hsv(style * 40.0, 0.5, 1), kGold);
  }
}

void DrawHairBack(cairo_t* cr, const FaceGeom& g, int style) {
  if (!catalogue::HasHairBack(style)) return;
  const Rgb c = Darker(HairColour(style), 0.1);
  const double length = 120 + (style % 4) * 45;
  const double w = kHeadRx + 16 + (style % 3) * 6;
  cairo_move_to(cr, g.X(-w + 6), g.Y(20));
  cairo_curve_to(cr, g.X(-w - 10), g.Y(70), g.X(w + 10), g.Y(70), g.X(w - 6), g.Y(20));
  cairo_curve_to(cr, g.X(w + 12), g.Y(-length * 0.5), g.X(w + 6), g.Y(-length * 0.8), g.X(w - 10),
                 g.Y(-length));
  // Wavy tips.
  for (int i = 1; i <= 4; ++i) {
    const double x = w - 10 - (2 * w - 20) * i / 4.0;
    cairo_curve_to(cr, g.X(x + 8), g.Y(-length + 12), g.X(x + 4), g.Y(-length + 10), g.X(x),
                   g.Y(-length - (i % 2) * 8));
  }
  cairo_curve_to(cr, g.X(-w - 6), g.Y(-length * 0.8), g.X(-w - 12), g.Y(-length * 0.5), g.X(-w + 6),
                 g.Y(20));
  cairo_close_path(cr);
  FillAndOutline(cr, c, g.Y(60), g.Y(-length), LineWidth(g, 1.8));
  cairo_new_path(cr);
}

}  // namespace assetgen
