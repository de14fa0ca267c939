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

void DrawTorso(cairo_t* cr) {
  DrawNeck(cr, kDollHead, 30);
  // Arms: the left hangs down, the right bends to hold an item at the hip.
  cairo_move_to(cr, 296, kShoulderY - 8);
  cairo_curve_to(cr, 270, 600, 258, 540, kLeftHand.x, kLeftHand.y + 10);
  cairo_move_to(cr, 374, kShoulderY - 8);
  cairo_curve_to(cr, 410, 610, 430, 560, kRightWrist.x, kRightWrist.y);
  cairo_line_to(cr, kRightHand.x, kRightHand.y + 6);
  SetColour(cr, Darker(kSkin, 0.45), 0.85);
  cairo_set_line_width(cr, 17);
  cairo_stroke_preserve(cr);
  SetColour(cr, kSkin);
  cairo_set_line_width(cr, 14);
  cairo_stroke(cr);
  for (const auto& hand : {kLeftHand, kRightHand}) {
    EllipsePath(cr, hand.x, hand.y, 9, 11);
    FillAndOutline(cr, kSkin, hand.y + 11, hand.y - 11, 1.6);
    cairo_new_path(cr);
  }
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
// on its point in the same space. The doll is the dress-up doll in dress 1 and
// hair 2, enlarged, standing at x 478 with its hair reaching just below y 860.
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
    DrawLens(cr, kDollHead, 2);
    DrawLashesOpen(cr, kDollHead, 1, 1);
  } else {
    DrawLashesClosed(cr, kDollHead, 1, 1);
  }
  DrawEyebrows(cr, kDollHead, 1);
  DrawLips(cr, kDollHead, 1);
  DrawBlush(cr, kDollHead, 1);
}

}  // namespace

void AddDollTasks(std::vector<Task>& tasks) {
  tasks.push_back({"doll", [](AssetStore& store) {
                     // The body is the whole pixel space, not a crop around the doll.
                     store.AddPicture(catalogue::kTitleDollBody,
                                      RenderBox(InTitleFrame([](cairo_t* cr) {
                                                  DrawLegs(cr);
                                                  DrawSandal(cr, 2);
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
                          TitlePicture([](cairo_t* cr) { DrawHairBack(cr, kDollHead, 2); },
                                       kTitleHairBackAnchor));
         store.AddPicture(catalogue::kTitleDollHairFront,
                          TitlePicture([](cairo_t* cr) { DrawHairFront(cr, kDollHead, 2); },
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
