/*
 * Paints the face, make-up, jewellery and hair straight onto a cairo context, holding no state of
 * its own beyond what cairo keeps. Shapes are given in head units and pass through FaceGeom,
 * positions by X and Y and lengths by u, with y growing upwards, so a positive offset is higher
 * and arc angles run counterclockwise. Later paint covers earlier paint, so the head has to come
 * before the eyes, and the eyes before a lens or closed lids. Item and style numbers start at 1
 * and wrap around the palettes. Cairo carries an unfinished path into the next shape, hence the
 * frequent cairo_new_path calls.
 */
#include "tools/assetgen/face.h"

#include <cmath>

#include "Classes/DressupCatalogue.h"
#include "tools/assetgen/canvas.h"

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Scales an outline with the face but never below 0.8, so thin lines survive at a small scale: at
// u = 1 a width of 0.5 becomes 0.8, at u = 3 it becomes 1.5.
double LineWidth(const FaceGeom& g, double w) {
  return std::max(0.8, w * g.u);
}

// Styles count from 1 and repeat after eight colours, so style 9 has the colour of style 1. A
// style of 0 would index before the table.
Rgb HairColour(int style) {
  static constexpr Rgb kHair[] = {
      {0.96, 0.78, 0.40}, {0.90, 0.66, 0.36}, {0.20, 0.12, 0.10}, {0.85, 0.45, 0.25},
      {0.95, 0.55, 0.75}, {0.55, 0.45, 0.85}, {0.35, 0.70, 0.90}, {0.75, 0.30, 0.20},
  };
  return kHair[(style - 1) % 8];
}

}  // namespace

// A neck that narrows under the jaw and widens into the shoulders, outlined
// only along its sides, with the jaw's soft shadow across its top.
void DrawNeck(cairo_t* cr, const FaceGeom& g, double length) {
  // The top edge sits at -40, 20 units above the chin at -60, so the neck reaches under the head
  // and no gap opens at the jaw.
  const double top = -kHeadRy + 20, bottom = -kHeadRy - length - 2;
  const double w_top = 16, w_mid = 14.5, w_bottom = 22;
  cairo_move_to(cr, g.X(-w_top), g.Y(top));
  cairo_curve_to(cr, g.X(-w_mid), g.Y(-kHeadRy - length * 0.3), g.X(-w_mid),
                 g.Y(-kHeadRy - length * 0.7), g.X(-w_bottom), g.Y(bottom));
  cairo_line_to(cr, g.X(w_bottom), g.Y(bottom));
  cairo_curve_to(cr, g.X(w_mid), g.Y(-kHeadRy - length * 0.7), g.X(w_mid),
                 g.Y(-kHeadRy - length * 0.3), g.X(w_top), g.Y(top));
  cairo_close_path(cr);
  FillSoft(cr, Darker(kSkin, 0.06), kSkin, g.Y(-kHeadRy), g.Y(bottom));
  // Drops the closed neck shape, so that the stroke below follows the two side curves and not the
  // top and bottom edges, which have to merge with the head and shoulders.
  cairo_new_path(cr);
  for (int side : {-1, 1}) {
    cairo_move_to(cr, g.X(side * w_top), g.Y(-kHeadRy + 4));
    cairo_curve_to(cr, g.X(side * w_mid), g.Y(-kHeadRy - length * 0.3), g.X(side * w_mid),
                   g.Y(-kHeadRy - length * 0.7), g.X(side * (w_bottom - 1)), g.Y(bottom + 3));
  }
  Outline(cr, Darker(kSkin, 0.4), LineWidth(g, 1.4));
  // The jaw's shadow.
  EllipsePath(cr, g.cx, g.Y(-kHeadRy + 2), 14 * g.u, 6 * g.u);
  SetColour(cr, Darker(kSkin, 0.18), 0.5);
  cairo_fill(cr);
}

// Works from back to front: ears, face, cheeks, nose. Eyes and mouth are left to DrawEyes and
// DrawLips, which paint over this.
void DrawHead(cairo_t* cr, const FaceGeom& g) {
  for (int side : {-1, 1}) {  // ears
    // The ears are centred at 49 units, almost on the face's edge at 50, so the face ellipse
    // painted next hides their inner halves.
    EllipsePath(cr, g.X(side * kHeadRx * 0.98), g.Y(-2), 8 * g.u, 11 * g.u);
    FillAndOutline(cr, kSkin, g.Y(10), g.Y(-12), LineWidth(g, 1.6));
    cairo_new_path(cr);
  }
  EllipsePath(cr, g.cx, g.cy, kHeadRx * g.u, kHeadRy * g.u);
  // The highlight starts off centre, up and to the left, and fades to a darker skin tone at radius
  // 60. The face is only 50 wide to either side, so its flanks stay a little lighter than the
  // chin.
  cairo_pattern_t* p =
      cairo_pattern_create_radial(g.X(-10), g.Y(15), 5 * g.u, g.cx, g.cy, kHeadRy * g.u);
  cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.92, 0.86);
  cairo_pattern_add_color_stop_rgb(p, 1, kSkin.r * 0.97, kSkin.g * 0.92, kSkin.b * 0.9);
  cairo_set_source(cr, p);
  // Keeps the path, because the outline below strokes the same ellipse. The context holds its own
  // reference to the pattern, so ours can be released right after the fill.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  Outline(cr, Darker(kSkin, 0.45), LineWidth(g, 1.8));
  // Her own rosy cheeks, under any blush.
  for (int side : {-1, 1}) {
    SoftGlow(cr, g.X(side * kCheekDx), g.Y(kCheekDy), 10 * g.u, {1.0, 0.62, 0.62}, 0.28);
  }
  // Nose: a small soft curve.
  cairo_move_to(cr, g.X(-2), g.Y(-12));
  cairo_curve_to(cr, g.X(0), g.Y(-16), g.X(3), g.Y(-16), g.X(4), g.Y(-13));
  SetColour(cr, Darker(kSkin, 0.3), 0.8);
  cairo_set_line_width(cr, LineWidth(g, 1.4));
  cairo_stroke(cr);
}

// Layers white, iris, pupil and glint in that order. The iris sits 1.5 units below the centre of
// the white, and the glint is up and to the left in both eyes, not mirrored, as from a single
// light.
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

// Covers the iris of DrawEyes exactly, with the same centre and the same 8 by 9.5 radii, and
// therefore has to paint the pupil and glint again. Change the iris size in both places or the
// brown one will show around the lens.
void DrawLens(cairo_t* cr, const FaceGeom& g, int item) {
  static constexpr Rgb kIris[] = {{0.22, 0.52, 0.88},
                                  {0.45, 0.28, 0.15},
                                  {0.25, 0.70, 0.35},
                                  {0.60, 0.35, 0.85},
                                  {0.95, 0.45, 0.65}};
  const Rgb iris = kIris[(item - 1) % 5];
  for (int side : {-1, 1}) {
    const double ex = g.X(side * kEyeDx), ey = g.Y(kEyeDy) - 1.5 * g.u;
    // The gradient ends at radius 8 while the ellipse is 9.5 tall; cairo pads a gradient with its
    // last colour, so the top and bottom of the iris simply stay dark.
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
    // ey is already 1.5 units low here, so +4.5 puts the glint 3 units above the eye's centre, the
    // same place as in DrawEyes.
    EllipsePath(cr, ex - 3 * g.u, ey + 4.5 * g.u, 2.6 * g.u, 2.6 * g.u);
    SetColour(cr, kWhite, 0.95);
    cairo_fill(cr);
    // The smaller second glint needs no colour of its own, since filling leaves the white source
    // in place.
    EllipsePath(cr, ex + 3 * g.u, ey - 3 * g.u, 1.2 * g.u, 1.2 * g.u);
    cairo_fill(cr);
  }
}

// Colour, arch and thickness cycle with periods of 5, 3 and 2, so neighbouring items differ in
// more than colour. Item 4 takes the fourth colour, an arch of 3 + 1 * 2 = 5 and a thickness of
// 2.2.
void DrawEyebrows(cairo_t* cr, const FaceGeom& g, int item) {
  static constexpr Rgb kBrow[] = {{0.40, 0.25, 0.15},
                                  {0.25, 0.15, 0.10},
                                  {0.65, 0.45, 0.25},
                                  {0.55, 0.30, 0.45},
                                  {0.30, 0.20, 0.35}};
  const double arch = 3 + (item % 3) * 2.0, thick = 2.2 + (item % 2) * 1.4;
  for (int side : {-1, 1}) {
    // x0 is the end near the nose and x1 the outer end, 13 and 35 units from the middle. The curve
    // is expressed as fractions of x1 - x0, so it mirrors itself when side is -1.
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

// Sets below 4 stay near black and take on 0.15 more of the item's colour with each item: item 1
// passes 0 and item 4 passes 0.45. The factor stays under 1 up to item 7. From set 4 on the lashes
// are fully coloured.
Rgb LashColour(int set, int item) {
  if (set < 4) return Mix({0.1, 0.06, 0.08}, ItemColour(item, 0.7, 0.6), 0.15 * (item - 1));
  return ItemColour(item, 0.75, 0.75);
}

}  // namespace

// Strokes a lid line over the upper rim of the eye and then single lashes on its outer half. Set
// and item both add lashes and length: set 1, item 1 gives 3 + 1 + 1 = 5 lashes of 3 + 1.5 + 1 =
// 5.5 units.
void DrawLashesOpen(cairo_t* cr, const FaceGeom& g, int set, int item) {
  const Rgb c = LashColour(set, item);
  const int count = 3 + set + item % 3;
  const double length = 3 + set * 1.5 + (item % 4);
  for (int side : {-1, 1}) {
    const double ex = g.X(side * kEyeDx), ey = g.Y(kEyeDy);
    // The arc is built in a stretched space to follow the oval eye, and the stretch is undone
    // before stroking. Otherwise the pen would be stretched too, and the line width would be
    // multiplied by the scale.
    cairo_save(cr);
    cairo_translate(cr, ex, ey);
    cairo_scale(cr, 11.5 * g.u, 13.5 * g.u);
    cairo_arc(cr, 0, 0, 1, kPi * 0.1, kPi * 0.9);
    cairo_restore(cr);
    SetColour(cr, c);
    cairo_set_line_width(cr, (2.2 + set * 0.3) * g.u);
    cairo_stroke(cr);
    for (int i = 0; i < count; ++i) {
      // t runs from 0.55 to 0.95 of a half turn, from just past the top of the eye to its side.
      // With 5 lashes the step is 0.1 of a half turn.
      const double t = kPi * (0.55 + 0.4 * i / std::max(1, count - 1));
      // Mirrors the angle for the eye on the positive side, so that the lashes fan away from the
      // nose on both eyes.
      const double a = side > 0 ? kPi - t : t;
      const double bx = ex + std::cos(a) * 11.5 * g.u, by = ey + std::sin(a) * 13.5 * g.u;
      cairo_move_to(cr, bx, by);
      // The tip follows the lash's direction but is pulled 1.5 units towards the nose, which makes
      // the lashes stand steeper than the rim's radius.
      cairo_line_to(cr, bx + std::cos(a) * length * g.u * 0.8 - side * 1.5 * g.u,
                    by + std::sin(a) * length * g.u);
      cairo_set_line_width(cr, 1.4 * g.u);
      cairo_stroke(cr);
    }
  }
}

// Replaces an open eye by a closed one, so it has to be painted after the eye and lens. It puts a
// skin coloured lid over them, then a sagging line with lashes that splay outwards.
void DrawLashesClosed(cairo_t* cr, const FaceGeom& g, int set, int item) {
  const Rgb c = LashColour(set, item);
  const double length = 2 + set + (item % 3);
  for (int side : {-1, 1}) {
    // This is 2 units under the eye's centre, which the lid ellipse adds back. The lid's 12 by 14
    // radii then cover the 11 by 13 white together with its outline.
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
      // Spreads 4 + set lashes evenly from -8 to 8 units; set 1 puts five at -8, -4, 0, 4 and 8.
      // They start near the lowest point of the lid line, whose middle sags by three quarters of
      // 6, or 4.5 units.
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
    // The gradient lives in the stretched unit circle, so the pattern must be made the source
    // before the restore. Its centre is shifted down towards the eye, and the alpha reaches 0 at
    // the rim, leaving no visible edge.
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
      // Four sparkles at -9, -3, 3 and 9 units, alternating between a low small one and a high
      // larger one. The row is the same over both eyes.
      Sparkle(cr, ex + (-9 + 6 * i) * g.u, ey + ((i % 2) * 4 - 1) * g.u, (2 + i % 2) * g.u, kWhite,
              0.95);
    }
  }
}

// Item 1 is a fixed natural pink; the others step the hue by 23 degrees. The sum goes past 360, as
// with item 2 at 386, so this relies on Hsv taking hues beyond a full turn.
void DrawLips(cairo_t* cr, const FaceGeom& g, int item) {
  const Rgb c = item == 1 ? Rgb{0.93, 0.52, 0.55} : Hsv(340 + item * 23.0, 0.75, 0.92);
  const double lx = g.cx, ly = g.Y(kLipDy);
  const double w = 9 * g.u, h = 4.2 * g.u;
  cairo_move_to(cr, lx - w, ly);
  // The two upper curves meet at 0.55 h in the middle, lower than the bumps beside it, which forms
  // the dip of the upper lip. One wide curve then closes the lower lip.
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

// Size cycles with period 3 and shape with period 4, so a pair of them comes back only after 12
// items. Item 3 is the default case: a gem of radius 2.6 with a small gold one above it.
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

// The ring's centre lies one radius under the anchor point, so the ring hangs from the small gem
// at its top whatever its size. The arc stops short of a full turn, which leaves a little gap on
// one side.
void DrawNoseRing(cairo_t* cr, const FaceGeom& g, int item) {
  const Rgb metal = item % 3 == 0 ? Rgb{0.85, 0.85, 0.9} : kGold;
  const double x = g.X(6.5), y = g.Y(-17), r = (2.6 + item % 3) * g.u;
  cairo_arc(cr, x, y - r, r, kPi * 0.2, kPi * 2.1);
  SetColour(cr, metal);
  cairo_set_line_width(cr, LineWidth(g, 1.0));
  cairo_stroke(cr);
  Gem(cr, x, y, 1.2 * g.u, ItemColour(item, 0.8, 0.95));
}

// A gold stud near the bottom of each ear carries one of five pendants chosen by item % 5. The
// hoop has its centre 7 units down and a radius of 7, so it touches the stud; it is plain gold and
// ignores the item's colour.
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
  // Walks from right to left, since the outer curve ended on the right. Style 4 has 3 waves over
  // 104 units, with ends at 52, 17.3, -17.3 and -52. The controls lie below the ends, so the
  // scallops hang down.
  for (int i = waves; i > 0; --i) {
    const double x0 = -side + 6 + (2 * side - 12) * i / waves;
    const double x1 = -side + 6 + (2 * side - 12) * (i - 1) / waves;
    cairo_curve_to(cr, g.X(x0 - 4), g.Y(fringe - 10), g.X(x1 + 4), g.Y(fringe - 10), g.X(x1),
                   g.Y(fringe - (i % 2) * 4));
  }
  cairo_close_path(cr);
}

// A strand line in the hair's darker shade, from (x0, y0) bending through
// (x1, y1) to (x2, y2), in head units.
void Strand(cairo_t* cr, const FaceGeom& g, Rgb hair, double x0, double y0, double x1, double y1,
            double x2, double y2) {
  cairo_move_to(cr, g.X(x0), g.Y(y0));
  // Both controls share one point, so the curve leans towards (x1, y1) without reaching it.
  cairo_curve_to(cr, g.X(x1), g.Y(y1), g.X(x1), g.Y(y1), g.X(x2), g.Y(y2));
  SetColour(cr, Darker(hair, 0.25), 0.45);
  cairo_set_line_width(cr, LineWidth(g, 1.2));
  cairo_stroke(cr);
}

// Builds a tapering lock beside the face, with its tip at -length, and leaves filling to the
// caller. Offsets multiplied by side mirror it; length must be positive to hang down.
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

// Its apex is only 0.25 * -34 + 0.75 * 80 = 51.5, under the head's top at 60, so it does not cover
// the crown by itself; in the front picture SignatureCap does that.
void SignatureHairVolume(cairo_t* cr, const FaceGeom& g) {
  cairo_new_path(cr);
  cairo_move_to(cr, g.X(-kHeadRx + 2), g.Y(-34));
  cairo_curve_to(cr, g.X(-kHeadRx - 12), g.Y(kHeadRy + 20), g.X(kHeadRx + 12), g.Y(kHeadRy + 20),
                 g.X(kHeadRx - 2), g.Y(-34));
  cairo_curve_to(cr, g.X(20), g.Y(-30), g.X(-20), g.Y(-30), g.X(-kHeadRx + 2), g.Y(-34));
  cairo_close_path(cr);
  FillAndOutline(cr, Darker(HairColour(1), 0.12), g.Y(kHeadRy), g.Y(-40), LineWidth(g, 1.8));
  cairo_new_path(cr);
}

namespace {

// The outline of style 1's cap and fringe.
void SignatureCap(cairo_t* cr, const FaceGeom& g) {
  const double top = kHeadRy + 24, side = kHeadRx + 7;
  cairo_move_to(cr, g.X(-side), g.Y(-6));
  cairo_curve_to(cr, g.X(-side - 4), g.Y(top), g.X(side + 4), g.Y(top), g.X(side), g.Y(-6));
  cairo_curve_to(cr, g.X(side - 6), g.Y(14), g.X(side - 8), g.Y(24), g.X(side - 14), g.Y(30));
  // One soft swoop across the forehead, lowest on her right, with two notches.
  cairo_curve_to(cr, g.X(22), g.Y(36), g.X(8), g.Y(20), g.X(-6), g.Y(22));
  cairo_curve_to(cr, g.X(-10), g.Y(28), g.X(-14), g.Y(30), g.X(-18), g.Y(24));
  cairo_curve_to(cr, g.X(-26), g.Y(26), g.X(-30), g.Y(30), g.X(-34), g.Y(24));
  cairo_curve_to(cr, g.X(-40), g.Y(20), g.X(-side + 8), g.Y(14), g.X(-side + 6), g.Y(8));
  cairo_curve_to(cr, g.X(-side + 4), g.Y(6), g.X(-side + 2), g.Y(0), g.X(-side), g.Y(-6));
  cairo_close_path(cr);
}

// Zelki's own hair, style 1, the look of the title and of both activities at
// the start: golden, a side-swept fringe, locks to the shoulders with their
// tips curled out, and a pink bow. It has no back picture, so the volume around the
// head is drawn here with the head's outline left free.
void SignatureHair(cairo_t* cr, const FaceGeom& g) {
  const Rgb c = HairColour(1);
  const double lw = LineWidth(g, 1.8);
  // Volume around the head, down to the jaw, the head's outline left free.
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, g.X(-120), g.Y(-200), 240 * g.u, 400 * g.u);
  EllipsePath(cr, g.cx, g.cy, (kHeadRx + 2) * g.u, (kHeadRy + 2) * g.u);
  // With the even-odd rule the ellipse becomes a hole in the rectangle, so the clip lets paint
  // through everywhere but on the head. The 2 extra units spare the outline of the face. The
  // restore below brings back both the clip and the fill rule.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cr);
  SignatureHairVolume(cr, g);
  cairo_restore(cr);
  cairo_new_path(cr);
  // Locks framing the face down to the shoulders, their tips curled outwards.
  for (int s : {-1, 1}) {
    // Every horizontal offset is multiplied by s, so one set of numbers serves both locks. They
    // come before the cap, which then covers their roots.
    const double x = s * (kHeadRx - 8);
    cairo_move_to(cr, g.X(x - s * 10), g.Y(36));
    cairo_curve_to(cr, g.X(x + s * 18), g.Y(20), g.X(x + s * 10), g.Y(-40), g.X(x + s * 14),
                   g.Y(-74));
    cairo_curve_to(cr, g.X(x + s * 16), g.Y(-86), g.X(x + s * 26), g.Y(-92), g.X(x + s * 28),
                   g.Y(-84));
    cairo_curve_to(cr, g.X(x + s * 22), g.Y(-98), g.X(x + s * 2), g.Y(-96), g.X(x - s * 2),
                   g.Y(-80));
    cairo_curve_to(cr, g.X(x - s * 6), g.Y(-56), g.X(x - s * 2), g.Y(-20), g.X(x - s * 6), g.Y(4));
    cairo_curve_to(cr, g.X(x - s * 8), g.Y(16), g.X(x - s * 10), g.Y(26), g.X(x - s * 10), g.Y(36));
    cairo_close_path(cr);
    FillAndOutline(cr, c, g.Y(30), g.Y(-96), lw);
    cairo_new_path(cr);
    Strand(cr, g, c, x + s * 3, 6, x + s * 5, -45, x + s * 9, -82);  // down the lock
  }
  // Cap with a fringe swept to her left, and its shine.
  SignatureCap(cr, g);
  FillAndOutline(cr, c, g.Y(kHeadRy + 12), g.Y(0), lw);
  cairo_new_path(cr);
  // The shine is a thick stroke, so it is clipped to the cap's own outline to keep it off the
  // forehead and the background.
  cairo_save(cr);
  SignatureCap(cr, g);
  cairo_clip(cr);
  cairo_arc(cr, g.X(-6), g.Y(26), 36 * g.u, kPi * 0.58, kPi * 0.8);
  SetColour(cr, kWhite, 0.4);
  cairo_set_line_width(cr, 4 * g.u);
  cairo_stroke(cr);
  cairo_restore(cr);
  // The bow on her right.
  const double bx = g.X(32), by = g.Y(56);
  const Rgb bow = {0.98, 0.45, 0.68};
  for (int s : {-1, 1}) {
    cairo_move_to(cr, bx, by);
    cairo_curve_to(cr, bx + s * 10 * g.u, by + 14 * g.u, bx + s * 22 * g.u, by + 10 * g.u,
                   bx + s * 20 * g.u, by - 2 * g.u);
    cairo_curve_to(cr, bx + s * 18 * g.u, by - 12 * g.u, bx + s * 8 * g.u, by - 8 * g.u, bx, by);
    cairo_close_path(cr);
    FillAndOutline(cr, bow, by + 12 * g.u, by - 10 * g.u, LineWidth(g, 1.3));
    cairo_new_path(cr);
  }
  EllipsePath(cr, bx, by, 4.5 * g.u, 4.5 * g.u);
  FillAndOutline(cr, Lighter(bow, 0.2), by + 5 * g.u, by - 5 * g.u, LineWidth(g, 1.1));
  cairo_new_path(cr);
}

}  // namespace

// Style 1 has its own drawing. The others divide by HasHairBack: styles without a back picture get
// all their volume here, while the rest get longer locks that continue into the picture of
// DrawHairBack.
void DrawHairFront(cairo_t* cr, const FaceGeom& g, int style) {
  if (style == 1) {
    SignatureHair(cr, g);
    return;
  }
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
      // Gives 50, 64, 78 or 92 units. The strand below ends at 0.85 of the length to stay inside
      // the tapering tip.
      const double length = 50 + (style % 4) * 14;
      SideLock(cr, g, s, length);
      FillAndOutline(cr, c, g.Y(30), g.Y(-100), lw);
      cairo_new_path(cr);
      const double x = s * (kHeadRx + 4);
      Strand(cr, g, c, x - s * 2, 18, x + s * 5, -length * 0.4, x + s * 3, -length * 0.85);
    }
  }
  // Comes after buns and locks, so that it overlaps their roots and they seem to grow from under
  // it.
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

// Paints nothing for a style without a back. The hair is a shade darker than the front, so that
// the two remain distinct when layered, and its length is 120, 165, 210 or 255 units.
void DrawHairBack(cairo_t* cr, const FaceGeom& g, int style) {
  if (!catalogue::HasHairBack(style)) return;
  const Rgb c = Darker(HairColour(style), 0.1);
  const double length = 120 + (style % 4) * 45;
  const double w = kHeadRx + 16 + (style % 3) * 6;
  cairo_move_to(cr, g.X(-w + 6), g.Y(20));
  // The top reaches 0.25 * 20 + 0.75 * 70 = 57.5, a little under the head's top, so it stays
  // hidden behind the head.
  cairo_curve_to(cr, g.X(-w - 10), g.Y(70), g.X(w + 10), g.Y(70), g.X(w - 6), g.Y(20));
  cairo_curve_to(cr, g.X(w + 12), g.Y(-length * 0.5), g.X(w + 6), g.Y(-length * 0.8), g.X(w - 10),
                 g.Y(-length));
  // Wavy tips.
  for (int i = 1; i <= 4; ++i) {
    // Four waves from right to left across the lower edge. With w = 66 they end at 28, 0, -28 and
    // -56; odd ones hang 8 units lower. The last one ends at -w + 10, where the left side begins
    // its way up.
    const double x = w - 10 - (2 * w - 20) * i / 4.0;
    cairo_curve_to(cr, g.X(x + 8), g.Y(-length + 12), g.X(x + 4), g.Y(-length + 10), g.X(x),
                   g.Y(-length - (i % 2) * 8));
  }
  cairo_curve_to(cr, g.X(-w - 6), g.Y(-length * 0.8), g.X(-w - 12), g.Y(-length * 0.5), g.X(-w + 6),
                 g.Y(20));
  cairo_close_path(cr);
  FillAndOutline(cr, c, g.Y(60), g.Y(-length), LineWidth(g, 1.8));
  cairo_new_path(cr);
  for (int side : {-1, 1}) {  // strands falling down either side
    for (double f : {0.55, 0.85}) {
      const double x = side * (w - 8) * f;
      Strand(cr, g, c, x, 10, x + side * 8, -length * 0.5, x + side * 2, -length * 0.9);
    }
  }
}

}  // namespace assetgen
