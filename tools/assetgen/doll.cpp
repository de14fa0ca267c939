// The dress-up doll's body parts and the title screen's doll.
#include <cmath>
#include <utility>

#include "Classes/AssetCatalogue.h"
#include "Classes/DressupCatalogue.h"
#include "tools/assetgen/doll_geometry.h"
#include "tools/assetgen/generators.h"

namespace assetgen {

void DrawLegs(cairo_t* cr) {
  for (int side : {-1, 1}) {
    const double x = kDollCentreX + side * 17;
    cairo_move_to(cr, x - 16, kHipY + 20);
    cairo_curve_to(cr, x - 18, kKneeY + 40, x - 10, kAnkleY + 60, x - 8, kAnkleY);
    cairo_line_to(cr, x - 9 + side * 4, kAnkleY - 14);
    cairo_curve_to(cr, x - 4 + side * 14, kAnkleY - 20, x + 6 + side * 14, kAnkleY - 16,
                   x + 8 + side * 8, kAnkleY - 10);
    cairo_line_to(cr, x + 8, kAnkleY);
    cairo_curve_to(cr, x + 10, kAnkleY + 60, x + 16, kKneeY + 40, x + 16, kHipY + 20);
    cairo_close_path(cr);
    FillAndOutline(cr, kSkin, kHipY, kAnkleY, 1.8);
    cairo_new_path(cr);
  }
}

namespace {

struct LimbPoint {
  double x, y, half_width;
};

// An arm as a filled shape: a quadratic curve from the shoulder through the
// elbow's pull to the wrist, with its width easing from `from` to `to`.
void Limb(cairo_t* cr, LimbPoint from, catalogue::Point pull, LimbPoint to) {
  constexpr int kSteps = 24;
  double xs[kSteps + 1], ys[kSteps + 1], nx[kSteps + 1], ny[kSteps + 1], hw[kSteps + 1];
  for (int i = 0; i <= kSteps; ++i) {
    const double t = static_cast<double>(i) / kSteps, u = 1 - t;
    xs[i] = u * u * from.x + 2 * u * t * pull.x + t * t * to.x;
    ys[i] = u * u * from.y + 2 * u * t * pull.y + t * t * to.y;
    const double dx = 2 * u * (pull.x - from.x) + 2 * t * (to.x - pull.x);
    const double dy = 2 * u * (pull.y - from.y) + 2 * t * (to.y - pull.y);
    const double len = std::max(1e-6, std::hypot(dx, dy));
    nx[i] = -dy / len;
    ny[i] = dx / len;
    // Fuller at the upper arm, slim at the wrist.
    hw[i] = from.half_width + (to.half_width - from.half_width) * (t * t * (3 - 2 * t));
  }
  cairo_move_to(cr, xs[0] + nx[0] * hw[0], ys[0] + ny[0] * hw[0]);
  for (int i = 1; i <= kSteps; ++i) cairo_line_to(cr, xs[i] + nx[i] * hw[i], ys[i] + ny[i] * hw[i]);
  cairo_arc_negative(cr, xs[kSteps], ys[kSteps], hw[kSteps], std::atan2(ny[kSteps], nx[kSteps]),
                     std::atan2(-ny[kSteps], -nx[kSteps]));
  for (int i = kSteps; i >= 0; --i) cairo_line_to(cr, xs[i] - nx[i] * hw[i], ys[i] - ny[i] * hw[i]);
  cairo_close_path(cr);
  FillSoft(cr, kSkin, Darker(kSkin, 0.04), from.y, to.y);
  Outline(cr, Darker(kSkin, 0.45), 1.6);
}

// A small soft hand hanging from the wrist: the palm with the fingers closed
// and a thumb on the inner side; the arm is drawn over its top.
void Hand(cairo_t* cr, catalogue::Point at, int side) {
  EllipsePath(cr, at.x - side * 5, at.y + 3, 3.4, 6.5);
  FillAndOutline(cr, kSkin, at.y + 9, at.y - 4, 1.3);
  cairo_new_path(cr);
  cairo_move_to(cr, at.x - 6.5, at.y + 10);
  cairo_curve_to(cr, at.x - 9, at.y - 2, at.x - 6, at.y - 12, at.x, at.y - 12);
  cairo_curve_to(cr, at.x + 6, at.y - 12, at.x + 9, at.y - 2, at.x + 6.5, at.y + 10);
  cairo_close_path(cr);
  FillAndOutline(cr, kSkin, at.y + 10, at.y - 12, 1.4);
  cairo_new_path(cr);
}

}  // namespace

void DrawTorso(cairo_t* cr) {
  DrawNeck(cr, kDollHead, 30);
  // Arms: the left hangs relaxed with a soft bend, the right bends at the
  // elbow to hold an item at the hip.
  Hand(cr, kLeftHand, -1);
  Hand(cr, kRightHand, 1);
  Limb(cr, {300, kShoulderY - 10, 9.5}, {268, 566}, {kLeftHand.x + 1, kLeftHand.y + 10, 5.5});
  Limb(cr, {370, kShoulderY - 10, 9.5}, {418, 570}, {kRightWrist.x + 1, kRightWrist.y - 12, 5.5});
  // Torso from the shoulders to the hips.
  cairo_move_to(cr, 292, kShoulderY - 6);
  cairo_curve_to(cr, 310, kShoulderY + 6, 360, kShoulderY + 6, 378, kShoulderY - 6);
  cairo_curve_to(cr, 372, 610, 362, 580, 364, kWaistY);
  cairo_curve_to(cr, 372, 520, 376, 490, 372, kHipY + 5);
  cairo_curve_to(cr, 350, kHipY - 12, 320, kHipY - 12, 298, kHipY + 5);
  cairo_curve_to(cr, 294, 490, 298, 520, 306, kWaistY);
  cairo_curve_to(cr, 308, 580, 298, 610, 292, kShoulderY - 6);
  cairo_close_path(cr);
  FillAndOutline(cr, kSkin, kShoulderY, kHipY, 1.8);
  cairo_new_path(cr);
}

namespace {

// The title screen places the body by its bottom centre and its other pictures
// at points in the body picture's own pixels, so the body is drawn on a canvas of
// exactly that pixel space and every other picture is centred (or top-anchored)
// on its point in the same space. The doll is the dress-up doll as the
// activities first show her (dress 1, hair 1, natural face), enlarged, standing at x 478 with its
// hair reaching just below y 860.
constexpr double kTitleScale = 1.15;
constexpr WorldBox kTitleBodyBox = {0, 0, 956, 880};
constexpr double kTitleDollX = 478;  // the body's anchor (0.5, 0)
struct TitleAnchor {
  double x, y, ax, ay;
};
constexpr TitleAnchor kTitleDressBackAnchor = {478, 416, 0.5, 0.5};
constexpr TitleAnchor kTitleHairBackAnchor = {482, 860, 0.5, 1};
constexpr TitleAnchor kTitleEyesAnchor = {478, 416, 0.5, 0.5};
constexpr TitleAnchor kTitleHairFrontAnchor = {481, 421, 0.5, 0.5};

void TitleFrame(cairo_t* cr) {
  cairo_translate(cr, kTitleDollX, 10);
  cairo_scale(cr, kTitleScale, kTitleScale);
  cairo_translate(cr, -kDollCentreX, -kDollBox.y0 - 60);
}

WorldDraw InTitleFrame(WorldDraw part) {
  return [part = std::move(part)](cairo_t* cr) {
    TitleFrame(cr);
    part(cr);
  };
}

zk::formats::Image TitlePicture(WorldDraw part, const TitleAnchor& at) {
  return RenderAnchored(InTitleFrame(std::move(part)), at.x, at.y, kTitleBodyBox, at.ax, at.ay);
}

void DrawTitleFace(cairo_t* cr, bool eyes_open) {
  if (eyes_open) {
    DrawEyes(cr, kDollHead);
    DrawLens(cr, kDollHead, 1);
    DrawLashesOpen(cr, kDollHead, 1, 1);
  } else {
    DrawLashesClosed(cr, kDollHead, 1, 1);
  }
  DrawEyebrows(cr, kDollHead, 1);
  DrawLips(cr, kDollHead, 1);
}

}  // namespace

void AddDollTasks(std::vector<Task>& tasks) {
  tasks.push_back({"doll", [](AssetStore& store) {
                     // The body is the whole pixel space, not a crop around the doll.
                     store.AddPicture(catalogue::kTitleDollBody,
                                      RenderBox(InTitleFrame([](cairo_t* cr) {
                                                  DrawLegs(cr);
                                                  DrawSandal(cr, 1);
                                                  DrawTorso(cr);
                                                  DrawHead(cr, kDollHead);
                                                  DrawDressLayer(cr, 1, GarmentPart::kBase);
                                                  DrawDressLayer(cr, 1, GarmentPart::kGold);
                                                  DrawDressLayer(cr, 1, GarmentPart::kFront);
                                                  DrawDressLayer(cr, 1, GarmentPart::kFrontGold);
                                                }),
                                                kTitleBodyBox));
                     store.AddPicture(catalogue::kTitleDollDressBack,
                                      TitlePicture(
                                          [](cairo_t* cr) {
                                            DrawDressLayer(cr, 1, GarmentPart::kBack);
                                            DrawDressLayer(cr, 1, GarmentPart::kBackGold);
                                          },
                                          kTitleDressBackAnchor));
                   }});
  tasks.push_back(
      {"doll", [](AssetStore& store) {
         store.AddPicture(catalogue::kTitleDollHairBack,
                          TitlePicture([](cairo_t* cr) { SignatureHairVolume(cr, kDollHead); },
                                       kTitleHairBackAnchor));
         store.AddPicture(catalogue::kTitleDollHairFront,
                          TitlePicture([](cairo_t* cr) { DrawHairFront(cr, kDollHead, 1); },
                                       kTitleHairFrontAnchor));
         store.AddPicture(
             catalogue::kTitleDollEyeOpen,
             TitlePicture([](cairo_t* cr) { DrawTitleFace(cr, true); }, kTitleEyesAnchor));
         store.AddPicture(
             catalogue::kTitleDollEyeClose,
             TitlePicture([](cairo_t* cr) { DrawTitleFace(cr, false); }, kTitleEyesAnchor));
       }});
}

}  // namespace assetgen
