/*
 * Builds each button picture from cairo paths whose offsets and line widths are fractions of `s`,
 * so the same function serves any button size. Simple shapes go through two helpers, one for
 * closed outlines and one for open lines; both use up the current path, so the next part starts
 * empty. Parts are painted back to front, and later ones hide the seams of earlier ones. The dress
 * and the face are instead drawn by the doll's own code and fitted into the square. Colour and
 * line width stay changed in the caller's context afterwards.
 */
#include "tools/assetgen/icons.h"

#include <cmath>

#include "Classes/DressupCatalogue.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/doll_geometry.h"
#include "tools/assetgen/face.h"
#include "tools/assetgen/item_views.h"

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr Rgb kInk = {0.55, 0.15, 0.40};  // the labels' outline colour

// White shapes with the labels' dark outline, like the buttons' words.
void WhiteWithInk(cairo_t* cr, double s) {
  // The stroke is centred on the path and the fill then covers its inner half, so about half the
  // width shows: at s = 100 the line is 9 wide and 4.5 remains outside the shape. Filling first
  // would let the ink eat into the white.
  SetColour(cr, kInk, 0.9);
  cairo_set_line_width(cr, s * 0.09);
  cairo_stroke_preserve(cr);
  SetColour(cr, kWhite);
  cairo_fill(cr);
}

// The current path stroked white, `inner` wide, over the ink `outer` wide.
void InkedStroke(cairo_t* cr, double outer, double inner) {
  // The ink that shows on each side is (outer - inner) / 2; the widths 0.17 s and 0.08 s leave
  // 0.045 s, the same rim as WhiteWithInk gives at the same `s`.
  SetColour(cr, kInk, 0.9);
  cairo_set_line_width(cr, outer);
  cairo_stroke_preserve(cr);
  SetColour(cr, kWhite);
  cairo_set_line_width(cr, inner);
  cairo_stroke(cr);
}

}  // namespace

void EyeIcon(cairo_t* cr, double cx, double cy, double s) {
  const double w = s * 0.48, h = s * 0.3;
  cairo_move_to(cr, cx - w, cy);
  // A curve with both control points at 1.3 h rises to three quarters of that, 0.975 h, so the lid
  // stays just inside the height `h`.
  cairo_curve_to(cr, cx - w * 0.5, cy - h * 1.3, cx + w * 0.5, cy - h * 1.3, cx + w, cy);
  cairo_curve_to(cr, cx + w * 0.5, cy + h * 1.3, cx - w * 0.5, cy + h * 1.3, cx - w, cy);
  cairo_close_path(cr);
  WhiteWithInk(cr, s);
  Gem(cr, cx, cy, s * 0.2, {0.55, 0.35, 0.9});
  EllipsePath(cr, cx, cy, s * 0.09, s * 0.09);
  SetColour(cr, {0.1, 0.05, 0.15});
  cairo_fill(cr);
  EllipsePath(cr, cx - s * 0.06, cy - s * 0.06, s * 0.04, s * 0.04);
  SetColour(cr, kWhite);
  cairo_fill(cr);
}

void ShareIcon(cairo_t* cr, double cx, double cy, double s) {
  const double pts[3][2] = {
      {cx + s * 0.26, cy - s * 0.26}, {cx - s * 0.26, cy}, {cx + s * 0.26, cy + s * 0.26}};
  cairo_move_to(cr, pts[0][0], pts[0][1]);
  cairo_line_to(cr, pts[1][0], pts[1][1]);
  cairo_line_to(cr, pts[2][0], pts[2][1]);
  // The joining lines come first, so that the dots cover their ends.
  InkedStroke(cr, s * 0.17, s * 0.08);
  for (const auto& p : pts) {
    EllipsePath(cr, p[0], p[1], s * 0.14, s * 0.14);
    WhiteWithInk(cr, s * 0.8);
  }
}

void CameraIcon(cairo_t* cr, double cx, double cy, double s) {
  const double w = s * 0.78, h = s * 0.52;
  cairo_new_sub_path(cr);
  // This bump spans cy - 0.36 s to cy - 0.2 s while the body starts at cy - 0.26 s; the body,
  // painted second, hides the bump's lower edge.
  RoundedRect(cr, cx - w * 0.2, cy - h / 2 - s * 0.1, w * 0.4, s * 0.16, s * 0.05);  // top
  WhiteWithInk(cr, s);
  RoundedRect(cr, cx - w / 2, cy - h / 2, w, h, s * 0.12);
  WhiteWithInk(cr, s);
  EllipsePath(cr, cx, cy + s * 0.02, s * 0.17, s * 0.17);
  SetColour(cr, kInk, 0.9);
  cairo_set_line_width(cr, s * 0.06);
  cairo_stroke_preserve(cr);
  SetColour(cr, {0.98, 0.5, 0.72});
  cairo_fill(cr);
  EllipsePath(cr, cx - s * 0.05, cy - s * 0.03, s * 0.05, s * 0.05);
  SetColour(cr, kWhite);
  cairo_fill(cr);
  Sparkle(cr, cx + w * 0.34, cy - h * 0.26, s * 0.08, kGold);
}

void StarIcon(cairo_t* cr, double cx, double cy, double s) {
  StarPath(cr, cx, cy + s * 0.04, s * 0.46, s * 0.2, 5, kPi);
  SetColour(cr, kGoldDark);
  cairo_set_line_width(cr, s * 0.08);
  cairo_stroke_preserve(cr);
  FillSoft(cr, {1, 0.92, 0.5}, kGold, cy - s * 0.4, cy + s * 0.4);
  cairo_new_path(cr);
  Sparkle(cr, cx - s * 0.1, cy - s * 0.08, s * 0.1, kWhite);
}

void HouseIcon(cairo_t* cr, double cx, double cy, double s) {
  cairo_move_to(cr, cx - s * 0.42, cy - s * 0.02);
  cairo_line_to(cr, cx, cy - s * 0.4);
  cairo_line_to(cr, cx + s * 0.42, cy - s * 0.02);
  cairo_line_to(cr, cx + s * 0.3, cy - s * 0.02);
  cairo_line_to(cr, cx + s * 0.3, cy + s * 0.36);
  cairo_line_to(cr, cx - s * 0.3, cy + s * 0.36);
  cairo_line_to(cr, cx - s * 0.3, cy - s * 0.02);
  cairo_close_path(cr);
  WhiteWithInk(cr, s);
  // The door ends at cy + 0.36 s, level with the foot of the walls.
  RoundedRect(cr, cx - s * 0.09, cy + s * 0.1, s * 0.18, s * 0.26, s * 0.06);  // the door
  SetColour(cr, {0.98, 0.5, 0.72});
  cairo_fill(cr);
}

void GearIcon(cairo_t* cr, double cx, double cy, double s) {
  constexpr int kTeeth = 8;
  // Sixteen arcs of 22.5 degrees alternate between the outer and inner radius. cairo_arc joins the
  // current point to its own start with a line, and those lines become the flanks of the teeth.
  for (int i = 0; i < kTeeth * 2; ++i) {
    const double a0 = i * kPi / kTeeth, a1 = (i + 1) * kPi / kTeeth;
    const double r = i % 2 == 0 ? s * 0.44 : s * 0.33;
    if (i == 0) cairo_move_to(cr, cx + r * std::cos(a0), cy + r * std::sin(a0));
    cairo_arc(cr, cx, cy, r, a0, a1);
  }
  cairo_close_path(cr);
  // Without a new sub-path the hole's arc would be joined to the rim by a line.
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, cx, cy, s * 0.14, 2 * kPi, 0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  WhiteWithInk(cr, s);
  // Back to cairo's default rule, since the context is shared with whatever is drawn next.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void NotesIcon(cairo_t* cr, double cx, double cy, double s, bool crossed) {
  const double x0 = cx - s * 0.22, x1 = cx + s * 0.24, top = cy - s * 0.36;
  // Both stems are 0.5 s long: the right one starts and ends 0.08 s higher, which slopes the beam.
  // The heads, painted later, cover the stems' lower ends.
  cairo_move_to(cr, x0 + s * 0.1, cy + s * 0.22);  // stems and the beam
  cairo_line_to(cr, x0 + s * 0.1, top + s * 0.08);
  cairo_line_to(cr, x1 + s * 0.1, top);
  cairo_line_to(cr, x1 + s * 0.1, cy + s * 0.14);
  InkedStroke(cr, s * 0.16, s * 0.08);
  EllipsePath(cr, x0, cy + s * 0.24, s * 0.13, s * 0.1);
  WhiteWithInk(cr, s * 0.8);
  EllipsePath(cr, x1, cy + s * 0.16, s * 0.13, s * 0.1);
  WhiteWithInk(cr, s * 0.8);
  if (crossed) {
    cairo_move_to(cr, cx - s * 0.4, cy - s * 0.4);
    cairo_line_to(cr, cx + s * 0.4, cy + s * 0.4);
    // The wider white line leaves a 0.035 s edge on each side of the red, keeping the bar distinct
    // from the notes.
    SetColour(cr, kWhite);
    cairo_set_line_width(cr, s * 0.16);
    cairo_stroke_preserve(cr);
    SetColour(cr, {0.85, 0.25, 0.35});
    cairo_set_line_width(cr, s * 0.09);
    cairo_stroke(cr);
  }
}

void PlayIcon(cairo_t* cr, double cx, double cy, double s) {
  cairo_move_to(cr, cx - s * 0.3, cy - s * 0.4);
  cairo_line_to(cr, cx + s * 0.42, cy);
  cairo_line_to(cr, cx - s * 0.3, cy + s * 0.4);
  cairo_close_path(cr);
  WhiteWithInk(cr, s * 0.6);
}

void CheckIcon(cairo_t* cr, double cx, double cy, double s) {
  cairo_move_to(cr, cx - s * 0.4, cy + s * 0.02);
  cairo_line_to(cr, cx - s * 0.1, cy + s * 0.32);
  cairo_line_to(cr, cx + s * 0.42, cy - s * 0.34);
  InkedStroke(cr, s * 0.3, s * 0.18);
}

void CrossIcon(cairo_t* cr, double cx, double cy, double s) {
  // Both bars share one path, so all the ink lies under all the white; stroked one by one, the
  // second bar's ink would cut across the first.
  cairo_move_to(cr, cx - s * 0.3, cy - s * 0.3);
  cairo_line_to(cr, cx + s * 0.3, cy + s * 0.3);
  cairo_move_to(cr, cx + s * 0.3, cy - s * 0.3);
  cairo_line_to(cr, cx - s * 0.3, cy + s * 0.3);
  InkedStroke(cr, s * 0.3, s * 0.18);
}

void DressIcon(cairo_t* cr, double cx, double cy, double s) {
  const ItemView dress = DressupItemView(catalogue::DressupCategory::kDress, 7);
  DrawFitted(cr, dress.draw, dress.search, cx - s / 2, cy - s / 2, s, s);
}

void FaceIcon(cairo_t* cr, double cx, double cy, double s) {
  DrawFitted(
      cr,
      [](cairo_t* c) {
        // The lambda draws in the doll's own coordinates and captures nothing; DrawFitted places
        // the result in the square. Every layer takes the same geometry so the features line up,
        // and the front hair comes last to lie over the face.
        const FaceGeom& g = kDollHead;
        DrawHead(c, g);
        DrawEyeShadow(c, g, 3);
        DrawEyes(c, g);
        DrawLens(c, g, 1);
        DrawLashesOpen(c, g, 2, 1);
        DrawEyebrows(c, g, 1);
        DrawLips(c, g, 15);  // a pink gloss
        DrawBlush(c, g, 1);
        DrawHairFront(c, g, 1);
      },
      kDollBox, cx - s / 2, cy - s / 2, s, s);
}

}  // namespace assetgen
