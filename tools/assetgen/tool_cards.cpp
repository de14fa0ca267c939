// The make-up tools: white cards that each show their own tool (a brush, an
// eye, a palette, a lipstick...) with its word small beneath, the eyebrow
// pencils and mascara wands, the held-tool cards and the sponges. Every
// picture of a page is padded so that the tools of one page stand on one line
// although the screen places some of them 20 design pixels higher.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "Classes/MakeupCatalogue.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/generators.h"
#include "tools/assetgen/makeup_art.h"

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr Rgb kLabelOutline = {0.55, 0.15, 0.40};
void LipstickTube(cairo_t* cr, Rgb colour);
using catalogue::MakeupToolKind;

}  // namespace

// --- the tools, drawn in a 60 x 60 box at (15, 10) of a y-down card ---------

void DrawHairbrush(cairo_t* cr) {
  const Rgb pink = {0.98, 0.5, 0.72};
  cairo_save(cr);
  cairo_translate(cr, 45, 40);
  cairo_rotate(cr, -0.6);
  RoundedRect(cr, -5, 6, 10, 30, 5);  // handle
  FillAndOutline(cr, pink, 6, 36, 2);
  cairo_new_path(cr);
  EllipsePath(cr, 0, -10, 17, 21);  // head
  FillAndOutline(cr, pink, -31, 11, 2.2);
  cairo_new_path(cr);
  EllipsePath(cr, 0, -10, 12, 16);
  SetColour(cr, {1, 0.9, 0.95});
  cairo_fill(cr);
  for (int row = -2; row <= 2; ++row) {
    for (int col = -1; col <= 1; ++col) {
      EllipsePath(cr, col * 6.5, -10 + row * 5.5, 1.7, 1.7);
      SetColour(cr, Darker(pink, 0.3));
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

void DrawEyeWithLens(cairo_t* cr) {
  const double cx = 45, cy = 42;
  cairo_move_to(cr, cx - 27, cy);
  cairo_curve_to(cr, cx - 14, cy - 20, cx + 14, cy - 20, cx + 27, cy);
  cairo_curve_to(cr, cx + 14, cy + 18, cx - 14, cy + 18, cx - 27, cy);
  cairo_close_path(cr);
  SetColour(cr, kWhite);
  cairo_fill_preserve(cr);
  Outline(cr, {0.35, 0.2, 0.3}, 2.4);
  cairo_save(cr);
  cairo_move_to(cr, cx - 27, cy);
  cairo_curve_to(cr, cx - 14, cy - 20, cx + 14, cy - 20, cx + 27, cy);
  cairo_curve_to(cr, cx + 14, cy + 18, cx - 14, cy + 18, cx - 27, cy);
  cairo_clip(cr);
  Gem(cr, cx, cy, 12, {0.25, 0.55, 0.95});
  EllipsePath(cr, cx, cy, 5, 5);
  SetColour(cr, {0.05, 0.05, 0.1});
  cairo_fill(cr);
  EllipsePath(cr, cx - 4, cy - 4, 2.6, 2.6);
  SetColour(cr, kWhite);
  cairo_fill(cr);
  cairo_restore(cr);
  for (int i = 0; i < 5; ++i) {  // lashes
    const double a = kPi * (1.15 + 0.175 * i);
    const double x = cx + std::cos(a) * 24, y = cy + 4 + std::sin(a) * 19;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + std::cos(a) * 7, y + std::sin(a) * 7);
  }
  SetColour(cr, {0.2, 0.1, 0.15});
  cairo_set_line_width(cr, 2.4);
  cairo_stroke(cr);
}

void DrawCottonPad(cairo_t* cr) {
  EllipsePath(cr, 40, 46, 22, 20);
  FillSoft(cr, kWhite, {0.88, 0.94, 1}, 26, 66);
  Outline(cr, {0.5, 0.65, 0.85}, 2.2);
  EllipsePath(cr, 40, 46, 15, 13);
  SetColour(cr, {0.6, 0.75, 0.95}, 0.6);
  cairo_set_line_width(cr, 1.5);
  const double dash[] = {3, 3};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  // A drop of cleanser.
  cairo_move_to(cr, 62, 12);
  cairo_curve_to(cr, 70, 24, 72, 30, 62, 33);
  cairo_curve_to(cr, 52, 30, 54, 24, 62, 12);
  cairo_close_path(cr);
  FillAndOutline(cr, {0.45, 0.75, 1}, 12, 33, 1.8);
  cairo_new_path(cr);
  Sparkle(cr, 24, 26, 6, kWhite);
}

void DrawPalette(cairo_t* cr) {
  RoundedRect(cr, 16, 20, 58, 42, 10);
  FillAndOutline(cr, {0.75, 0.6, 0.95}, 20, 62, 2.2);
  cairo_new_path(cr);
  const Rgb pans[] = {{0.7, 0.45, 0.95}, {0.95, 0.55, 0.8}, {0.45, 0.7, 0.95}, {0.95, 0.8, 0.45}};
  for (int i = 0; i < 4; ++i) {
    const int row = i / 2;  // two pans a row
    EllipsePath(cr, 30 + (i % 2) * 30, 32 + row * 18, 10, 7);
    FillSoft(cr, Lighter(pans[i], 0.3), pans[i], 24, 60);
    Outline(cr, Darker(pans[i], 0.35), 1.4);
  }
  Sparkle(cr, 26, 29, 4, kWhite);
}

void DrawGlowSponge(cairo_t* cr) {
  const Rgb c = {1, 0.82, 0.35};
  cairo_move_to(cr, 18, 58);
  cairo_curve_to(cr, 18, 40, 30, 26, 48, 22);
  cairo_curve_to(cr, 64, 20, 72, 34, 72, 50);
  cairo_curve_to(cr, 72, 60, 64, 62, 45, 62);
  cairo_curve_to(cr, 28, 62, 18, 62, 18, 58);
  cairo_close_path(cr);
  FillAndOutline(cr, c, 22, 62, 2.2);
  cairo_new_path(cr);
  for (int i = 0; i < 6; ++i) {
    const int row = i / 3;  // three holes a row
    EllipsePath(cr, 30 + (i % 3) * 14, 40 + row * 10, 2.2, 2.2);
    SetColour(cr, Darker(c, 0.25), 0.6);
    cairo_fill(cr);
  }
  Sparkle(cr, 66, 18, 9, kGold);
  Sparkle(cr, 22, 26, 6, kGold);
}

void DrawBlushBrush(cairo_t* cr) {
  EllipsePath(cr, 30, 50, 17, 12);  // the compact
  FillAndOutline(cr, kGold, 38, 62, 2);
  cairo_new_path(cr);
  EllipsePath(cr, 30, 50, 12, 8);
  FillSoft(cr, {1, 0.7, 0.78}, {0.95, 0.45, 0.6}, 42, 58);
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, 56, 34);
  cairo_rotate(cr, 0.6);
  RoundedRect(cr, -3.5, 4, 7, 28, 3.5);  // handle
  FillAndOutline(cr, {0.55, 0.35, 0.6}, 4, 32, 1.8);
  cairo_new_path(cr);
  cairo_move_to(cr, -9, 2);  // bristles
  cairo_curve_to(cr, -12, -16, 12, -16, 9, 2);
  cairo_close_path(cr);
  FillAndOutline(cr, {1, 0.65, 0.75}, -14, 2, 1.8);
  cairo_restore(cr);
}

void DrawRedLipstick(cairo_t* cr) {
  LipstickTube(cr, {0.9, 0.15, 0.35});
}

void DrawGlossTube(cairo_t* cr) {
  const Rgb c = {1, 0.45, 0.7};
  cairo_save(cr);
  cairo_translate(cr, 45, 40);
  cairo_rotate(cr, 0.35);
  RoundedRect(cr, -7, -28, 14, 22, 7);  // cap with the wand
  FillAndOutline(cr, kGold, -28, -6, 1.6);
  cairo_new_path(cr);
  RoundedRect(cr, -10, -6, 20, 34, 8);  // clear tube with gloss inside
  SetColour(cr, {1, 0.85, 0.92}, 0.9);
  cairo_fill_preserve(cr);
  Outline(cr, Darker(c, 0.35), 1.8);
  RoundedRect(cr, -7, -2, 14, 27, 6);
  FillSoft(cr, Lighter(c, 0.3), c, -2, 25);
  cairo_new_path(cr);
  RoundedRect(cr, -5, 0, 3, 20, 1.5);
  SetColour(cr, kWhite, 0.7);
  cairo_fill(cr);
  cairo_restore(cr);
  Sparkle(cr, 66, 18, 6, kWhite);
}

void DrawEarringDrops(cairo_t* cr) {
  for (int side : {-1, 1}) {
    const double x = 45 + side * 14;
    cairo_arc(cr, x, 20, 6, kPi * 0.9, kPi * 2.1);
    SetColour(cr, kGoldDark);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    Gem(cr, x, 30, 3, kGold);
    cairo_move_to(cr, x, 34);
    cairo_curve_to(cr, x - 10, 48, x - 6, 58, x, 58);
    cairo_curve_to(cr, x + 6, 58, x + 10, 48, x, 34);
    cairo_close_path(cr);
    FillAndOutline(cr, {0.3, 0.75, 0.95}, 34, 58, 1.6);
    cairo_new_path(cr);
    EllipsePath(cr, x - 2.5, 48, 1.8, 3);
    SetColour(cr, kWhite, 0.8);
    cairo_fill(cr);
  }
}

void DrawPendantNecklace(cairo_t* cr) {
  cairo_move_to(cr, 18, 16);
  cairo_curve_to(cr, 18, 44, 72, 44, 72, 16);
  SetColour(cr, kGoldDark);
  cairo_set_line_width(cr, 3.5);
  cairo_stroke_preserve(cr);
  SetColour(cr, kGold);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (int i = 1; i < 6; ++i) {
    const double t = i / 6.0, u = 1 - t;
    const double x = u * u * u * 18 + 3 * u * u * t * 18 + 3 * u * t * t * 72 + t * t * t * 72;
    const double y = u * u * u * 16 + 3 * u * u * t * 44 + 3 * u * t * t * 44 + t * t * t * 16;
    Gem(cr, x, y, 2.6, {0.95, 0.95, 1});
  }
  cairo_save(cr);  // the heart is drawn y-up
  cairo_translate(cr, 45, 52);
  cairo_scale(cr, 1, -1);
  HeartPath(cr, 0, 0, 11);
  cairo_restore(cr);
  FillAndOutline(cr, {0.95, 0.35, 0.55}, 40, 64, 1.8);
  cairo_new_path(cr);
}

void DrawBindiJewel(cairo_t* cr) {
  // A forehead jewel: a teardrop gem under a crescent of small gold beads.
  for (int i = 0; i < 5; ++i) {
    const double a = kPi * (1.1 + 0.2 * i);
    Gem(cr, 45 + std::cos(a) * 20, 40 + std::sin(a) * 16, 2.8, kGold);
  }
  cairo_move_to(cr, 45, 24);
  cairo_curve_to(cr, 36, 40, 34, 50, 45, 56);
  cairo_curve_to(cr, 56, 50, 54, 40, 45, 24);
  cairo_close_path(cr);
  FillAndOutline(cr, {0.9, 0.15, 0.35}, 24, 56, 2);
  cairo_new_path(cr);
  EllipsePath(cr, 42, 44, 2.5, 4);
  SetColour(cr, kWhite, 0.8);
  cairo_fill(cr);
}

void DrawNoseRingHoop(cairo_t* cr) {
  cairo_arc(cr, 45, 40, 19, kPi * 0.35, kPi * 2.15);
  SetColour(cr, kGoldDark);
  cairo_set_line_width(cr, 6);
  cairo_stroke_preserve(cr);
  SetColour(cr, kGold);
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
  Gem(cr, 45, 59, 6, {0.95, 0.35, 0.6});
  Sparkle(cr, 62, 22, 6, kWhite);
}

namespace {

void LipstickTube(cairo_t* cr, Rgb colour) {
  cairo_save(cr);
  cairo_translate(cr, 45, 38);
  cairo_rotate(cr, 0.35);
  RoundedRect(cr, -11, 6, 22, 24, 4);  // case
  FillAndOutline(cr, {0.35, 0.25, 0.4}, 6, 30, 2);
  cairo_new_path(cr);
  RoundedRect(cr, -9, -2, 18, 10, 2);  // collar
  FillAndOutline(cr, kGold, -2, 8, 1.6);
  cairo_new_path(cr);
  cairo_move_to(cr, -7, -2);  // the slanted bullet
  cairo_line_to(cr, -7, -18);
  cairo_curve_to(cr, -6, -24, 2, -28, 7, -26);
  cairo_line_to(cr, 7, -2);
  cairo_close_path(cr);
  FillAndOutline(cr, colour, -26, -2, 1.8);
  cairo_new_path(cr);
  RoundedRect(cr, -4.5, -18, 3, 12, 1.5);
  SetColour(cr, kWhite, 0.55);
  cairo_fill(cr);
  cairo_restore(cr);
}

// --- cards --------------------------------------------------------------------

constexpr int kCardW = 90, kCardH = 110;

// The card at vertical offset `pad_top` in a picture `pad_top + pad_bottom`
// taller than the card. Held (`empty`) cards show the tool's place greyed.
zk::formats::Image Card(void (*tool)(cairo_t*), std::string_view label, int pad_top, int pad_bottom,
                        bool empty = false) {
  Canvas c(kCardW, kCardH + pad_top + pad_bottom);
  cairo_t* cr = c.cr();
  cairo_translate(cr, 0, pad_top);
  RoundedRect(cr, 4, 4, 82, 102, 20);
  FillSoft(cr, {1, 1, 1}, {1, 0.9, 0.95}, 0, kCardH);
  Outline(cr, {0.8, 0.45, 0.65}, 4);
  cairo_save(cr);  // the tool a little larger than its drawing box, over the label's top
  cairo_translate(cr, 45, 40);
  cairo_scale(cr, 1.14, 1.14);
  cairo_translate(cr, -45, -38);
  if (empty) {
    cairo_push_group(cr);
    tool(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.25);
  } else {
    tool(cr);
  }
  cairo_restore(cr);
  const double size = TextSizeToFit(cr, label, 12.5, 74);
  CentredText(cr, label, 45, 91, size, kWhite, kLabelOutline);
  return c.ToImage();
}

zk::formats::Image Pencil(int item, int pad_top, int pad_bottom) {
  Canvas c(60, 150 + pad_top + pad_bottom);
  cairo_t* cr = c.cr();
  cairo_translate(cr, 0, pad_top);
  static constexpr Rgb kBrow[] = {{0.40, 0.25, 0.15},
                                  {0.25, 0.15, 0.10},
                                  {0.65, 0.45, 0.25},
                                  {0.55, 0.30, 0.45},
                                  {0.30, 0.20, 0.35}};
  const Rgb col = kBrow[(item - 1) % 5];
  RoundedRect(cr, 16, 40, 28, 104, 8);
  FillAndOutline(cr, Lighter(col, 0.3), 40, 144, 3);
  cairo_new_path(cr);
  cairo_move_to(cr, 16, 42);
  cairo_line_to(cr, 30, 6);
  cairo_line_to(cr, 44, 42);
  cairo_close_path(cr);
  FillAndOutline(cr, {1, 0.85, 0.7}, 6, 42, 3);
  cairo_new_path(cr);
  cairo_move_to(cr, 25, 20);
  cairo_line_to(cr, 30, 6);
  cairo_line_to(cr, 35, 20);
  SetColour(cr, col);
  cairo_fill(cr);
  return c.ToImage();
}

// A mascara wand: the four of a page stand 78 pixels apart, so it stays narrow.
zk::formats::Image Mascara(Rgb colour, int pad_top, int pad_bottom) {
  Canvas c(64, 120 + pad_top + pad_bottom);
  cairo_t* cr = c.cr();
  cairo_translate(cr, 0, pad_top - 2);  // the wand's middle at the picture's
  RoundedRect(cr, 18, 44, 28, 72, 10);
  FillAndOutline(cr, colour, 44, 116, 3);
  cairo_new_path(cr);
  RoundedRect(cr, 22, 52, 20, 10, 4);
  SetColour(cr, kGold);
  cairo_fill(cr);
  RoundedRect(cr, 29, 8, 6, 40, 3);
  SetColour(cr, {0.3, 0.25, 0.3});
  cairo_fill(cr);
  for (int i = 0; i < 6; ++i) {  // bristles
    cairo_move_to(cr, 24, 12 + i * 5);
    cairo_line_to(cr, 40, 12 + i * 5);
  }
  SetColour(cr, {0.1, 0.05, 0.12});
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  Sparkle(cr, 26, 96, 6, kWhite, 0.8);
  return c.ToImage();
}

zk::formats::Image Sponge(Rgb colour) {
  Canvas c(110, 80);
  RoundedRect(c.cr(), 6, 10, 98, 60, 26);
  FillAndOutline(c.cr(), colour, 10, 70, 4);
  cairo_new_path(c.cr());
  for (int i = 0; i < 7; ++i) {
    EllipsePath(c.cr(), 22 + i * 11, 30 + (i % 2) * 16, 4, 4);
    SetColour(c.cr(), kWhite, 0.5);
    cairo_fill(c.cr());
  }
  return c.ToImage();
}

// The line a page's tools stand on: the cleaner's height where the page has
// one (the cleaner picture serves five pages), else the page's lowest tool.
double PageLine(int page) {
  double lowest = 1e9;
  for (const auto& tool : catalogue::kMakeupTools) {
    if (tool.page != page) continue;
    if (tool.kind == MakeupToolKind::kCleaner) return tool.position.y;
    lowest = std::min(lowest, tool.position.y);
  }
  return lowest;
}

// Transparent rows above and below a tool picture that bring its middle from
// where the screen puts it onto its page's line (the picture's middle is its
// anchor, so two rows of padding move it by one).
struct Padding {
  int top = 0, bottom = 0;
};
Padding PaddingFor(const catalogue::MakeupToolPlacement& tool) {
  const int shift = static_cast<int>(std::lround(PageLine(tool.page) - tool.position.y));
  return shift < 0 ? Padding{-2 * shift, 0} : Padding{0, 2 * shift};
}

}  // namespace

void AddMakeupToolPictures(AssetStore& s) {
  for (const auto& tool : catalogue::kMakeupTools) {
    const std::string name(tool.image);
    if (s.Has(name)) continue;  // the cleaner and the glow sponge serve several pages
    const Padding pad = PaddingFor(tool);
    const int digit = name[name.size() - 5] - '0';
    if (tool.kind == MakeupToolKind::kEyebrowPencil) {
      s.AddPicture(name, Pencil(digit, pad.top, pad.bottom));
    } else if (tool.kind == MakeupToolKind::kMascara) {
      s.AddPicture(name, Mascara(ItemColour(digit), pad.top, pad.bottom));
    } else if (const ToolCardArt* card = ToolCardOf(tool.kind)) {
      s.AddPicture(name, Card(card->tool, card->label, pad.top, pad.bottom));
    }
  }
  // Held: the card stays behind with its tool taken, in the same place.
  s.AddPicture(catalogue::kGlowToolHeldImage, Card(DrawGlowSponge, "Glow", 0, 0, true));
  s.AddPicture(catalogue::kCleanerHeldImage, Card(DrawCottonPad, "Clean", 0, 0, true));
  s.AddPicture(catalogue::kGlowSpongeImage, Sponge({1, 0.85, 0.4}));
  s.AddPicture(catalogue::kRemoverSpongeImage, Sponge({0.6, 0.85, 1}));
}

}  // namespace assetgen
