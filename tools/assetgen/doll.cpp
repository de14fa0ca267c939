// The dress-up doll's body parts and the title screen's doll.
#include <cmath>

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

// The title doll is the dress-up doll in dress 1 and hair 2, enlarged into the
// body picture's pixel space (feet near the bottom, centred at x 478).
constexpr double kTitleScale = 1.15;
void TitleFrame(cairo_t* cr) {
  cairo_translate(cr, 478, 10);
  cairo_scale(cr, kTitleScale, kTitleScale);
  cairo_translate(cr, -kDollCentreX, -kDollBox.y0 - 60);
}

}  // namespace

void AddDollTasks(std::vector<Task>& tasks) {
  tasks.push_back(
      {"doll", [](AssetStore& store) {
         const WorldBox title_box = {0, 0, 956, 1000};
         auto title = [](auto part) {
           return [part](cairo_t* cr) {
             TitleFrame(cr);
             part(cr);
           };
         };
         store.AddPicture(catalogue::kTitleDollBody,
                          RenderAnchored(title([](cairo_t* cr) {
                                           DrawLegs(cr);
                                           DrawSandal(cr, 2);
                                           DrawTorso(cr);
                                           DrawHead(cr, kDollHead);
                                           DrawDressLayer(cr, 1, GarmentPart::kBase);
                                           DrawDressLayer(cr, 1, GarmentPart::kGold);
                                           DrawDressLayer(cr, 1, GarmentPart::kFront);
                                           DrawDressLayer(cr, 1, GarmentPart::kFrontGold);
                                         }),
                                         478, 0, title_box, 0.5, 0.0));
         store.AddPicture(catalogue::kTitleDollDressBack,
                          RenderAnchored(title([](cairo_t* cr) {
                                           DrawDressLayer(cr, 1, GarmentPart::kBack);
                                           DrawDressLayer(cr, 1, GarmentPart::kBackGold);
                                         }),
                                         478, 416, title_box));
         store.AddPicture(catalogue::kTitleDollHairBack,
                          RenderAnchored(title([](cairo_t* cr) { DrawHairBack(cr, kDollHead, 2); }),
                                         482, 860, title_box, 0.5, 1.0));
         store.AddPicture(catalogue::kTitleDollEyeOpen,
                          RenderAnchored(title([](cairo_t* cr) {
                                           DrawEyes(cr, kDollHead);
                                           DrawLens(cr, kDollHead, 2);
                                           DrawLashesOpen(cr, kDollHead, 1, 1);
                                           DrawEyebrows(cr, kDollHead, 1);
                                           DrawLips(cr, kDollHead, 1);
                                           DrawBlush(cr, kDollHead, 1);
                                         }),
                                         478, 416, title_box));
         store.AddPicture(catalogue::kTitleDollEyeClose,
                          RenderAnchored(title([](cairo_t* cr) {
                                           DrawLashesClosed(cr, kDollHead, 1, 1);
                                           DrawEyebrows(cr, kDollHead, 1);
                                           DrawLips(cr, kDollHead, 1);
                                           DrawBlush(cr, kDollHead, 1);
                                         }),
                                         478, 416, title_box));
         store.AddPicture(
             catalogue::kTitleDollHairFront,
             RenderAnchored(title([](cairo_t* cr) { DrawHairFront(cr, kDollHead, 2); }), 481, 421,
                            title_box));
       }});
}

}  // namespace assetgen
