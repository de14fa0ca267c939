// Buttons, panels, tools, popups, the title, the splash and the loading
// pictures: glossy rounded shapes with bold friendly labels.
#include <string>

#include "Classes/AssetCatalogue.h"
#include "Classes/DressupCatalogue.h"
#include "Classes/MakeupCatalogue.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/generators.h"
#include "tools/assetgen/icons.h"

namespace assetgen {

void DrawBackground(cairo_t* cr, int item, int width, int height);

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr Rgb kPink = {0.98, 0.45, 0.68};
constexpr Rgb kPurple = {0.62, 0.45, 0.92};
constexpr Rgb kLabelOutline = {0.55, 0.15, 0.40};

// A pill button: a picture (a check mark, a cross) before its word, so it
// reads without the word.
zk::formats::Image Pill(int w, int h, Rgb colour, const std::string& label,
                        void (*icon)(cairo_t*, double, double, double)) {
  Canvas c(w, h);
  RoundedRect(c.cr(), 3, 3, w - 6, h - 6, h / 2.5);
  FillSoft(c.cr(), Lighter(colour, 0.4), Darker(colour, 0.1), 0, h);
  Outline(c.cr(), Darker(colour, 0.45), 4);
  RoundedRect(c.cr(), 12, 8, w - 24, h * 0.35, h / 5.0);  // gloss
  SetColour(c.cr(), kWhite, 0.3);
  cairo_fill(c.cr());
  icon(c.cr(), h * 0.62, h / 2.0, h * 0.5);
  const double text = TextSizeToFit(c.cr(), label, h * 0.36, w - h * 1.25);
  CentredText(c.cr(), label, w / 2.0 + h * 0.3, h / 2.0, text, kWhite, kLabelOutline);
  return c.ToImage();
}

zk::formats::Image Round(int size, Rgb colour, const std::string& label, double text = 0) {
  Canvas c(size, size);
  EllipsePath(c.cr(), size / 2.0, size / 2.0, size / 2.0 - 3, size / 2.0 - 3);
  FillSoft(c.cr(), Lighter(colour, 0.45), Darker(colour, 0.1), 0, size);
  Outline(c.cr(), Darker(colour, 0.45), 4);
  EllipsePath(c.cr(), size / 2.0, size * 0.3, size * 0.3, size * 0.15);
  SetColour(c.cr(), kWhite, 0.35);
  cairo_fill(c.cr());
  CentredText(c.cr(), label, size / 2.0, size / 2.0 + 2, text > 0 ? text : size * 0.3, kWhite,
              kLabelOutline);
  return c.ToImage();
}

// A round button with a picture instead of a word; a word, if any, small
// beneath the picture.
zk::formats::Image IconRound(int size, Rgb colour, void (*icon)(cairo_t*, double, double, double),
                             const std::string& label = "") {
  Canvas c(size, size);
  cairo_t* cr = c.cr();
  EllipsePath(cr, size / 2.0, size / 2.0, size / 2.0 - 3, size / 2.0 - 3);
  FillSoft(cr, Lighter(colour, 0.45), Darker(colour, 0.1), 0, size);
  Outline(cr, Darker(colour, 0.45), 4);
  EllipsePath(cr, size / 2.0, size * 0.3, size * 0.3, size * 0.15);
  SetColour(cr, kWhite, 0.35);
  cairo_fill(cr);
  if (label.empty()) {
    icon(cr, size / 2.0, size / 2.0, size * 0.56);
  } else {
    icon(cr, size / 2.0, size * 0.42, size * 0.5);
    const double text = TextSizeToFit(cr, label, size * 0.15, size * 0.7);
    CentredText(cr, label, size / 2.0, size * 0.79, text, kWhite, kLabelOutline);
  }
  return c.ToImage();
}

void MusicOn(cairo_t* cr, double cx, double cy, double s) {
  NotesIcon(cr, cx, cy, s, false);
}
void MusicOff(cairo_t* cr, double cx, double cy, double s) {
  NotesIcon(cr, cx, cy, s, true);
}

// The mode-select buttons: the picture on a pale disc, the word beneath.
void OnDisc(cairo_t* cr, double cx, double cy, double s,
            void (*picture)(cairo_t*, double, double, double)) {
  EllipsePath(cr, cx, cy, s * 0.58, s * 0.58);
  FillSoft(cr, kWhite, {1, 0.9, 0.96}, cy - s * 0.58, cy + s * 0.58);
  Outline(cr, {0.85, 0.55, 0.75}, s * 0.03);
  picture(cr, cx, cy, s * 0.82);
}
void DressOnDisc(cairo_t* cr, double cx, double cy, double s) {
  OnDisc(cr, cx, cy, s, DressIcon);
}
void FaceOnDisc(cairo_t* cr, double cx, double cy, double s) {
  OnDisc(cr, cx, cy, s, FaceIcon);
}

zk::formats::Image Panel(int w, int h, Rgb colour, double alpha) {
  Canvas c(w, h);
  RoundedRect(c.cr(), 4, 4, w - 8, h - 8, 28);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, colour.r, colour.g, colour.b, alpha);
  cairo_set_source(c.cr(), p);
  cairo_fill_preserve(c.cr());
  cairo_pattern_destroy(p);
  Outline(c.cr(), Darker(colour, 0.35), 6);
  return c.ToImage();
}

// The activities' bottom panel. The doll stands on its top edge, so the edge
// dips into a wide hollow under her feet: the feet and the worn sandal (about
// x 330-440, y 149-187 of the design at 3:4, a third wider at 9:16) stay in
// front of the background instead of behind the panel.
zk::formats::Image BottomPanel() {
  constexpr int kW = 768, kH = 174;
  constexpr double kEdge = 4, kRadius = 28;
  // The hollow in canvas pixels (y down, 0 = the design's y 174).
  constexpr double kFloor = 42;  // design y 132
  constexpr double kFloorLeft = 326, kFloorRight = 446;
  constexpr double kSlope = 52;  // width of each eased side
  Canvas c(kW, kH);
  cairo_t* cr = c.cr();
  const double right = kW - kEdge, bottom = kH - kEdge;
  cairo_new_sub_path(cr);
  cairo_arc(cr, kEdge + kRadius, kEdge + kRadius, kRadius, kPi, 3 * kPi / 2);
  cairo_line_to(cr, kFloorLeft - kSlope, kEdge);
  cairo_curve_to(cr, kFloorLeft - kSlope / 2, kEdge, kFloorLeft - kSlope / 2, kFloor, kFloorLeft,
                 kFloor);
  cairo_line_to(cr, kFloorRight, kFloor);
  cairo_curve_to(cr, kFloorRight + kSlope / 2, kFloor, kFloorRight + kSlope / 2, kEdge,
                 kFloorRight + kSlope, kEdge);
  cairo_arc(cr, right - kRadius, kEdge + kRadius, kRadius, -kPi / 2, 0);
  cairo_arc(cr, right - kRadius, bottom - kRadius, kRadius, 0, kPi / 2);
  cairo_arc(cr, kEdge + kRadius, bottom - kRadius, kRadius, kPi / 2, kPi);
  cairo_close_path(cr);
  const Rgb colour = {1, 0.75, 0.88};
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, kH);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1.0);
  cairo_pattern_add_color_stop_rgba(p, 1, colour.r, colour.g, colour.b, 1.0);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  Outline(cr, Darker(colour, 0.35), 6);
  return c.ToImage();
}

zk::formats::Image Arrow(int size, bool next) {
  Canvas c(size, size);
  EllipsePath(c.cr(), size / 2.0, size / 2.0, size / 2.0 - 3, size / 2.0 - 3);
  FillAndOutline(c.cr(), kPurple, 0, size, 4);
  cairo_new_path(c.cr());
  const double d = next ? 1 : -1, m = size / 2.0;
  cairo_move_to(c.cr(), m - d * size * 0.15, m - size * 0.22);
  cairo_line_to(c.cr(), m + d * size * 0.2, m);
  cairo_line_to(c.cr(), m - d * size * 0.15, m + size * 0.22);
  SetColour(c.cr(), kWhite);
  cairo_set_line_width(c.cr(), size * 0.12);
  cairo_stroke(c.cr());
  return c.ToImage();
}

// The plate the word "Loading" stands on, on the splash and the loading
// screen alike: a purple pill with a white rim and a soft glow.
void LoadingPlate(cairo_t* cr, double cx, double cy, double w, double h) {
  SoftGlow(cr, cx, cy, w * 0.6, kWhite, 0.35);
  RoundedRect(cr, cx - w / 2, cy - h / 2, w, h, h / 2);
  FillSoft(cr, Lighter(kPurple, 0.2), Darker(kPurple, 0.1), cy - h / 2, cy + h / 2);
  Outline(cr, kWhite, 4);
  RoundedRect(cr, cx - w / 2 + 12, cy - h / 2 + 6, w - 24, h * 0.3, h * 0.15);  // gloss
  SetColour(cr, kWhite, 0.25);
  cairo_fill(cr);
}

// Three hearts in a row, the first `lit` pink.
void Hearts(cairo_t* cr, double x, double y, double step, double size, int lit) {
  for (int i = 0; i < 3; ++i) {
    cairo_save(cr);
    cairo_translate(cr, x + i * step, y);
    cairo_scale(cr, 1, -1);  // the heart is drawn y-up
    HeartPath(cr, 0, 0, size);
    cairo_restore(cr);
    SetColour(cr, i < lit ? kPink : Rgb{1, 1, 1}, i < lit ? 1 : 0.6);
    cairo_fill_preserve(cr);
    Outline(cr, kWhite, 1.5);
  }
}

// The splash's "Loading..." is the screen's own text, white, centred 200
// design pixels above the bottom (y 824 of this picture): the picture gives it
// the loading screen's plate and hearts.
zk::formats::Image Splash() {
  Canvas c(catalogue::kDesignWidth, catalogue::kDesignHeight);
  DrawBackground(c.cr(), 3, c.width(), c.height());
  const auto title = TitleLogo();
  PaintFitted(c.cr(), title, 84, 300, 600, 260);
  LoadingPlate(c.cr(), 404, 824, 400, 78);  // the text centred at x 384, the hearts after it
  Hearts(c.cr(), 550, 826, 24, 9, 3);
  return c.ToImage();
}

zk::formats::Image Loading(int frame) {
  Canvas c(320, 90);
  LoadingPlate(c.cr(), 160, 45, 312, 78);
  CentredText(c.cr(), "Loading", 128, 45, 40, kWhite, Darker(kPurple, 0.3));
  Hearts(c.cr(), 236, 46, 26, 10, frame);
  return c.ToImage();
}

// The make-up activity's finish button: a green bubble with a white check
// mark and a star, the size of the page arrows whose place it takes.
zk::formats::Image FinishButton(int size) {
  Canvas c(size, size);
  cairo_t* cr = c.cr();
  const Rgb green = {0.35, 0.8, 0.5};
  EllipsePath(cr, size / 2.0, size / 2.0, size / 2.0 - 3, size / 2.0 - 3);
  FillSoft(cr, Lighter(green, 0.35), Darker(green, 0.1), 0, size);
  Outline(cr, Darker(green, 0.45), 4);
  EllipsePath(cr, size / 2.0, size * 0.3, size * 0.28, size * 0.13);  // gloss
  SetColour(cr, kWhite, 0.35);
  cairo_fill(cr);
  cairo_move_to(cr, size * 0.27, size * 0.52);
  cairo_line_to(cr, size * 0.44, size * 0.69);
  cairo_line_to(cr, size * 0.74, size * 0.33);
  SetColour(cr, Darker(green, 0.5));
  cairo_set_line_width(cr, size * 0.16);
  cairo_stroke_preserve(cr);
  SetColour(cr, kWhite);
  cairo_set_line_width(cr, size * 0.11);
  cairo_stroke(cr);
  StarPath(cr, size * 0.72, size * 0.27, size * 0.13, size * 0.06, 5);
  SetColour(cr, kGold);
  cairo_fill_preserve(cr);
  Outline(cr, kGoldDark, 1.5);
  return c.ToImage();
}

zk::formats::Image HueSlider() {
  Canvas c(420, 34);
  RoundedRect(c.cr(), 2, 2, 416, 30, 15);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 420, 0);
  for (int i = 0; i <= 6; ++i) {
    const Rgb h = Hsv(i * 60.0, 0.7, 1);
    cairo_pattern_add_color_stop_rgb(p, i / 6.0, h.r, h.g, h.b);
  }
  cairo_set_source(c.cr(), p);
  cairo_fill_preserve(c.cr());
  cairo_pattern_destroy(p);
  Outline(c.cr(), kWhite, 4);
  return c.ToImage();
}

// The hint hand: a cartoon hand pointing up, its index finger rising from the
// left of a fist whose other fingers curl on the right under the thumb, with a
// pink cuff, ringed in white so it shows over any background.
zk::formats::Image Hand() {
  Canvas c(80, 100);
  cairo_t* cr = c.cr();
  const Rgb skin = {1, 0.86, 0.76}, line = {0.6, 0.35, 0.35};
  auto finger = [&] { RoundedRect(cr, 24, 6, 17, 50, 8.5); };
  auto fist = [&] { RoundedRect(cr, 22, 38, 50, 44, 15); };
  auto cuff = [&] { RoundedRect(cr, 24, 78, 44, 18, 6); };
  cairo_new_path(cr);
  finger();
  fist();
  cuff();
  SetColour(cr, kWhite, 0.9);  // the white ring
  cairo_set_line_width(cr, 9);
  cairo_stroke(cr);
  fist();
  FillSoft(cr, skin, Darker(skin, 0.04), 38, 82);
  Outline(cr, line, 2.4);
  for (int i = 0; i < 3; ++i) {  // the curled fingers' creases
    cairo_move_to(cr, 46, 46 + i * 9);
    cairo_curve_to(cr, 56, 44 + i * 9, 64, 45 + i * 9, 71, 48 + i * 9);
  }
  Outline(cr, line, 1.8);
  finger();
  FillSoft(cr, skin, Darker(skin, 0.04), 6, 56);
  Outline(cr, line, 2.4);
  RoundedRect(cr, 28, 8, 9, 9, 4);  // the nail
  SetColour(cr, {1, 0.75, 0.8});
  cairo_fill(cr);
  cairo_save(cr);  // the thumb across the front of the fist
  cairo_translate(cr, 40, 64);
  cairo_rotate(cr, -0.45);
  EllipsePath(cr, 0, 0, 17, 7.5);
  cairo_restore(cr);
  FillSoft(cr, Lighter(skin, 0.2), skin, 56, 72);
  Outline(cr, line, 2.2);
  cuff();
  FillAndOutline(cr, kPink, 78, 96, 2.4);
  return c.ToImage();
}

// A panel with its message at `text_y` (a fraction of the height from the top)
// and a row of sparkles above it; the screens put their buttons on its lower part.
zk::formats::Image Dialog(int w, int h, const std::string& text, double size, double text_y) {
  Canvas c(w, h);
  const auto panel = Panel(w, h, {1, 0.8, 0.9}, 0.97);
  PaintFitted(c.cr(), panel, 0, 0, w, h);
  CentredText(c.cr(), text, w / 2.0, h * text_y, size, kPink, {0.5, 0.1, 0.35});
  const double sparkle_y = h * text_y - size * 1.6;
  for (int i = 0; i < 4; ++i) Sparkle(c.cr(), 40 + i * (w - 80) / 3.0, sparkle_y, 12, kGold);
  return c.ToImage();
}

// The leave dialog is centred 179.7 design pixels above the bottom and its yes
// and no buttons stand at y 49.5 (90 high): 356 pixels tall, the panel holds
// the buttons along its bottom and the question above them, and stays on screen.
zk::formats::Image LeaveDialog() {
  return Dialog(640, 356, "Leave the game?", 44, 0.38);
}

// The photo panel is centred on the screen and its OK button stands at y 154
// (80 high): 840 pixels tall, the panel reaches below the button, with a
// framed snapshot of Zelki between the message and the button.
zk::formats::Image PhotoSavedPanel() {
  constexpr int kW = 600, kH = 840;
  Canvas c(kW, kH);
  const auto base = Dialog(kW, kH, "Photo saved!", 56, 0.2);
  PaintFitted(c.cr(), base, 0, 0, kW, kH);
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, kW / 2.0, 430);
  cairo_rotate(cr, -0.06);
  RoundedRect(cr, -150, -150, 300, 300, 12);  // a snapshot with a white frame
  SetColour(cr, kWhite);
  cairo_fill_preserve(cr);
  Outline(cr, {0.85, 0.55, 0.7}, 4);
  RoundedRect(cr, -126, -126, 252, 206, 6);
  FillSoft(cr, {0.75, 0.85, 1}, {1, 0.8, 0.9}, -126, 80);
  cairo_new_path(cr);
  FaceIcon(cr, 0, -22, 190);  // the picture is of her
  cairo_save(cr);
  cairo_translate(cr, 92, 52);
  cairo_scale(cr, 1, -1);  // the heart is drawn y-up
  HeartPath(cr, 0, 0, 18);
  SetColour(cr, kPink);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_restore(cr);
  for (int i = 0; i < 3; ++i) Sparkle(cr, 150 + i * 150, 640 + (i % 2) * 20, 14, kGold);
  return c.ToImage();
}

zk::formats::Image Overlay() {
  Canvas c(catalogue::kDesignWidth, catalogue::kDesignHeight);
  cairo_rectangle(c.cr(), 0, 0, c.width(), c.height());
  SetColour(c.cr(), {0.15, 0.05, 0.2}, 0.55);
  cairo_fill(c.cr());
  return c.ToImage();
}

}  // namespace

void AddInterfaceTasks(std::vector<Task>& tasks) {
  tasks.push_back(
      {"interface", [](AssetStore& s) {
         s.AddPicture(catalogue::kSplashImage, Splash());
         s.AddPicture(catalogue::kTitleLogo, TitleLogo());
         s.AddPicture(catalogue::kTitlePlayButton, IconRound(180, kPink, PlayIcon, "Play"));
         s.AddPicture(catalogue::kTitleRateButton, IconRound(90, kPurple, StarIcon));
         s.AddPicture(catalogue::kTitleMusicOnButton, IconRound(90, kPurple, MusicOn));
         s.AddPicture(catalogue::kTitleMusicOffButton, IconRound(90, {0.6, 0.6, 0.65}, MusicOff));
         s.AddPicture(catalogue::kModeSelectDressupButton,
                      IconRound(280, kPink, DressOnDisc, "Dress Up"));
         // Centred at y 905 and 992 of 1024, these two must stay below the top edge.
         s.AddPicture(catalogue::kModeSelectMakeupButton,
                      IconRound(230, kPurple, FaceOnDisc, "Make Up"));
         s.AddPicture(catalogue::kModeSelectHomeButton, IconRound(64, kPurple, HouseIcon));
         for (int i = 1; i <= catalogue::kLoadingCount; ++i) {
           s.AddPicture(catalogue::FormatPattern(catalogue::kLoadingPattern, i), Loading(i));
         }
         s.AddPicture(catalogue::kLeaveDialog, LeaveDialog());
         s.AddPicture(catalogue::kLeaveYesButton, Pill(180, 90, {0.4, 0.8, 0.5}, "Yes", CheckIcon));
         s.AddPicture(catalogue::kLeaveNoButton,
                      Pill(180, 90, {0.95, 0.45, 0.45}, "No", CrossIcon));
         s.AddPicture(catalogue::kPopupOverlay, Overlay());
         s.AddPicture(catalogue::kPopupPanel, PhotoSavedPanel());
         s.AddPicture(catalogue::kPopupOkButton, Pill(160, 80, kPink, "OK", CheckIcon));
       }});
  tasks.push_back(
      {"interface", [](AssetStore& s) {
         s.AddPicture(catalogue::kBottomOptionPanel, BottomPanel());
         // Centred at x 702, the panel must end before the right edge at 768.
         s.AddPicture(catalogue::kSidePanel, Panel(128, 560, {0.85, 0.75, 1}, 1.0));
         s.AddPicture(catalogue::kPageNextButton, Arrow(80, true));
         s.AddPicture(catalogue::kPageBackButton, Arrow(80, false));
         s.AddPicture(catalogue::kFinishButtonImage, FinishButton(80));
         s.AddPicture(catalogue::kHandHint, Hand());
         s.AddPicture(catalogue::kHueSliderBar, HueSlider());
         s.AddPicture(catalogue::kHueSliderThumb, Round(44, kWhite, ""));
         s.AddPicture(catalogue::kMenuSettingsButton, IconRound(84, kPurple, GearIcon));
         s.AddPicture(catalogue::kMenuHomeButton, IconRound(84, kPink, HouseIcon));
         s.AddPicture(catalogue::kMenuShareButton, IconRound(84, kPink, ShareIcon));
         s.AddPicture(catalogue::kMenuPreviewButton, IconRound(84, kPink, EyeIcon));
         s.AddPicture(catalogue::kMenuSaveButton, IconRound(84, kPink, CameraIcon));
         s.AddPicture(catalogue::kMenuMusicOnButton, IconRound(84, kPink, MusicOn));
         s.AddPicture(catalogue::kMenuMusicOffButton, IconRound(84, {0.6, 0.6, 0.65}, MusicOff));
       }});
  tasks.push_back({"interface", [](AssetStore& s) { AddCategoryButtons(s); }});
  tasks.push_back({"interface", [](AssetStore& s) { AddMakeupToolPictures(s); }});
}

}  // namespace assetgen
