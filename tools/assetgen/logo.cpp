// The title's logotype: "Zelki" in drawn bubble letters (round strokes in a
// sticker's layers: a soft shadow, a plum outline, a white rim, a pink
// gradient body and a gloss line), each letter tilted a little so the word
// bounces, a star for the dot of the i, and a ribbon with the subtitle.
#include <cmath>
#include <functional>
#include <vector>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/generators.h"

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kW = 440, kH = 200;
// Letters are given as centre lines, so half of this, 10.5, falls outside them: the body of the Z,
// whose centre line tops out at 40, reaches up to about 29.5.
constexpr double kStroke = 21;
constexpr double kBase = 128, kCap = 40, kMid = 74;  // baseline, capital and x-height tops
constexpr Rgb kPlum = {0.45, 0.08, 0.32};
constexpr Rgb kPinkTop = {1.0, 0.62, 0.84}, kPinkBottom = {0.93, 0.25, 0.60};

struct Letter {
  double x, tilt;                      // left edge, degrees
  std::function<void(cairo_t*)> path;  // centre lines around (0, 0) = the letter's left baseline
  double width;
};

std::vector<Letter> Letters() {
  std::vector<Letter> out;
  out.push_back({52, -6,
                 [](cairo_t* cr) {  // Z
                   cairo_move_to(cr, 4, kCap - kBase);
                   cairo_line_to(cr, 62, kCap - kBase);
                   cairo_line_to(cr, 4, 0);
                   cairo_line_to(cr, 64, 0);
                 },
                 68});
  out.push_back({140, 4,
                 [](cairo_t* cr) {  // e
                   const double r = 25, cy = (kMid - kBase) / 2 - 2;
                   cairo_move_to(cr, 6, cy);
                   cairo_line_to(cr, 6 + 2 * r - 4, cy);
                   // The bar ends at x 52 and the bowl starts at 54, so cairo joins them with a
                   // short line. The negative arc then runs over the top, left and bottom for 1.72
                   // pi, about 310 degrees, and leaves the e open by about 50 degrees at its lower
                   // right.
                   cairo_arc_negative(cr, 6 + r, cy, r - 2, 0, kPi * 0.28 - 2 * kPi);
                 },
                 58});
  out.push_back({216, -3,
                 [](cairo_t* cr) {  // l
                   cairo_move_to(cr, 10, kCap - kBase - 6);
                   cairo_line_to(cr, 10, -14);
                   cairo_curve_to(cr, 10, 2, 22, 4, 30, -4);
                 },
                 32});
  out.push_back({266, 5,
                 [](cairo_t* cr) {  // k
                   cairo_move_to(cr, 10, kCap - kBase - 6);
                   cairo_line_to(cr, 10, 0);
                   cairo_move_to(cr, 52, kMid - kBase);
                   cairo_line_to(cr, 14, -24);
                   cairo_line_to(cr, 54, 0);
                 },
                 58});
  out.push_back({342, -4,
                 [](cairo_t* cr) {  // i, its dot a star drawn apart
                   cairo_move_to(cr, 12, kMid - kBase);
                   cairo_line_to(cr, 12, 0);
                 },
                 24});
  return out;
}

void LetterPaths(cairo_t* cr, const std::vector<Letter>& letters) {
  for (const auto& l : letters) {
    cairo_save(cr);
    // Moves the origin to the middle of the letter's baseline, tilts, then moves back, so a letter
    // turns about its own foot and not its left edge. For the Z the pivot is x 52 + 34 = 86.
    cairo_translate(cr, l.x + l.width / 2, kBase);
    cairo_rotate(cr, l.tilt * kPi / 180);
    cairo_translate(cr, -l.width / 2, 0);
    l.path(cr);
    // Restoring undoes the shift and tilt but keeps the path, which cairo does not save with the
    // state; points were already transformed when they were added.
    cairo_restore(cr);
  }
}

// Strokes the whole word as one path in the source already set, so where strokes cross, as in the
// k, a translucent colour is laid down once and shows no darker patches.
void StrokeLetters(cairo_t* cr, const std::vector<Letter>& letters, double width) {
  cairo_new_path(cr);
  LetterPaths(cr, letters);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// Here grow is half of what the matching letter pass adds to its stroke width, since a stroke
// widens on both sides: 12 more for the letters goes with 6 for the star. The call leaves its own
// colour as the source, so a letter pass that follows must set one again.
void IDot(cairo_t* cr, double grow, Rgb colour) {
  StarPath(cr, 356, kMid - 30, 17 + grow, 8 + grow * 0.6, 5, -0.15);
  SetColour(cr, colour);
  cairo_fill(cr);
}

void Ribbon(cairo_t* cr) {
  const Rgb band = {0.62, 0.45, 0.92};
  constexpr double kTop = 146, kHeight = 38, kSag = 8;
  for (int side : {-1, 1}) {  // the folded tails behind the band
    // The tails centre on x 30 and 410. The left one spans 8 to 56 with its notch at 20, and the
    // band, starting at 40, later covers its inner 16 units.
    const double x = kW / 2.0 + side * 190;
    cairo_move_to(cr, x - side * 26, kTop + 8);
    cairo_line_to(cr, x + side * 22, kTop + 8);
    cairo_line_to(cr, x + side * 10, kTop + 8 + kHeight / 2);
    cairo_line_to(cr, x + side * 22, kTop + 8 + kHeight);
    cairo_line_to(cr, x - side * 26, kTop + 8 + kHeight);
    cairo_close_path(cr);
    FillSoft(cr, Darker(band, 0.1), Darker(band, 0.25), kTop, kTop + kHeight + 8);
    Outline(cr, Darker(band, 0.5), 2.5);
  }
  cairo_move_to(cr, 40, kTop);
  // With both control points 8 lower, the middle of the curve drops by three quarters of that, 6
  // units; the subtitle is lowered by 5.6 to follow it.
  cairo_curve_to(cr, 150, kTop + kSag, 290, kTop + kSag, 400, kTop);
  cairo_line_to(cr, 400, kTop + kHeight);
  cairo_curve_to(cr, 290, kTop + kHeight + kSag, 150, kTop + kHeight + kSag, 40, kTop + kHeight);
  cairo_close_path(cr);
  FillSoft(cr, Lighter(band, 0.25), band, kTop, kTop + kHeight);
  Outline(cr, Darker(band, 0.5), 2.5);
  const double size = TextSizeToFit(cr, "Dress Up & Make Up", 24, 330);
  CentredText(cr, "Dress Up & Make Up", kW / 2.0, kTop + kHeight / 2 + kSag * 0.7, size, kWhite,
              Darker(band, 0.45));
}

}  // namespace

zk::formats::Image TitleLogo() {
  Canvas c(kW, kH);
  cairo_t* cr = c.cr();
  const auto letters = Letters();
  for (int i = 0; i < 3; ++i) Sparkle(cr, 24 + i * 190, 22 + (i % 2) * 8, 11, kGold);
  // Shadow, outline, rim, body, gloss.
  cairo_save(cr);
  cairo_translate(cr, 3, 5);
  SetColour(cr, kPlum, 0.3);
  StrokeLetters(cr, letters, kStroke + 14);
  IDot(cr, 7, {kPlum.r, kPlum.g, kPlum.b});
  cairo_restore(cr);
  SetColour(cr, kPlum);
  StrokeLetters(cr, letters, kStroke + 12);
  IDot(cr, 6, kPlum);
  SetColour(cr, kWhite);
  StrokeLetters(cr, letters, kStroke + 6);
  IDot(cr, 3, kWhite);
  // Runs from y 30 to 138, about the body stroke's reach above the capitals and below the
  // baseline. It is set while no shift is active, so the letters share one gradient across the
  // word.
  cairo_pattern_t* body = cairo_pattern_create_linear(0, kCap - 10, 0, kBase + 10);
  cairo_pattern_add_color_stop_rgb(body, 0, kPinkTop.r, kPinkTop.g, kPinkTop.b);
  cairo_pattern_add_color_stop_rgb(body, 1, kPinkBottom.r, kPinkBottom.g, kPinkBottom.b);
  cairo_set_source(cr, body);
  StrokeLetters(cr, letters, kStroke);
  // The context holds its own reference to the pattern, so this only drops ours.
  cairo_pattern_destroy(body);
  IDot(cr, 0, kGold);
  cairo_save(cr);
  // The gloss is 5.88 wide and moved by 5 units, so its far edge lies about 8 from the centre
  // line, still inside the body's 10.5.
  cairo_translate(cr, -3, -4);
  SetColour(cr, kWhite, 0.45);
  StrokeLetters(cr, letters, kStroke * 0.28);
  cairo_restore(cr);
  Sparkle(cr, 350, kMid - 34, 5, kWhite);
  // Comes last so that it covers the letters' shadow, which reaches down to about y 150 (128 + 5 +
  // 17.5) while the band's ends start at 146.
  Ribbon(cr);
  return c.ToImage();
}

}  // namespace assetgen
