// Dresses, tops and bottoms: a base in a distinct hue per item, gold trims
// that keep their colour, and front and back parts that line up with the base.
#include <cmath>

#include "Classes/DressupCatalogue.h"
#include "tools/assetgen/doll_geometry.h"
#include "tools/assetgen/generators.h"

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

void GoldLine(cairo_t* cr, double width) {
  SetColour(cr, kGoldDark, 0.9);
  cairo_set_line_width(cr, width + 1.5);
  cairo_stroke_preserve(cr);
  SetColour(cr, kGold);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// Outline of the upper body, symmetric about x = 335; the caller fills it. flare widens the lower
// edge on both sides: 0 gives 302 to 368, the skirt's waist, and 8 gives 294 to 376.
void Bodice(cairo_t* cr, double bottom_y, double flare) {
  cairo_move_to(cr, 290, kShoulderY - 4);
  cairo_curve_to(cr, 310, kShoulderY - 16, 360, kShoulderY - 16, 380, kShoulderY - 4);
  cairo_curve_to(cr, 376, 610, 366, 585, 368 + flare, bottom_y);
  cairo_line_to(cr, 302 - flare, bottom_y);
  cairo_curve_to(cr, 304, 585, 294, 610, 290, kShoulderY - 4);
  cairo_close_path(cr);
}

// Expects an empty path and paints by itself, unlike Bodice and Skirt. Tops pass item + 1, so a
// dress and a top with the same number get different sleeves.
void Sleeves(cairo_t* cr, int item, Rgb c) {
  const int kind = item % 3;  // none, puff, long
  if (kind == 0) return;
  for (int side : {-1, 1}) {
    const double x = kDollCentreX + side * 45;
    if (kind == 1) {
      EllipsePath(cr, x, kShoulderY - 14, 16, 14);
    } else {
      cairo_move_to(cr, x - 12, kShoulderY);
      cairo_line_to(cr, x + side * 18, kShoulderY - 8);
      cairo_line_to(cr, x + side * 22, kShoulderY - 60);
      cairo_line_to(cr, x + side * 4, kShoulderY - 62);
      cairo_close_path(cr);
    }
    FillAndOutline(cr, Lighter(c, 0.1), kShoulderY, kShoulderY - 60);
    cairo_new_path(cr);
  }
}

// Skirt outline from the waist: width at the hem and hem height vary by item.
void Skirt(cairo_t* cr, double waist_y, double hem_y, double hem_half, int waves) {
  cairo_move_to(cr, 302, waist_y);
  cairo_curve_to(cr, 290, waist_y - 60, kDollCentreX - hem_half, hem_y + 60,
                 kDollCentreX - hem_half, hem_y);
  // Each scallop spans an equal share of the hem, and its controls lie 10 lower, so it hangs 7.5
  // below hem_y. waves must be at least 1, or the hem never gets to the right side.
  for (int i = 0; i < waves; ++i) {
    const double x0 = kDollCentreX - hem_half + 2 * hem_half * i / waves;
    const double x1 = kDollCentreX - hem_half + 2 * hem_half * (i + 1) / waves;
    cairo_curve_to(cr, x0, hem_y - 10, x1, hem_y - 10, x1, hem_y);
  }
  cairo_curve_to(cr, kDollCentreX + hem_half, hem_y + 60, 380, waist_y - 60, 368, waist_y);
  cairo_close_path(cr);
}

struct DressShape {
  double hem_y, hem_half;
  int waves;
};

// The hem height cycles with period 4 and the width with period 5, so the pair repeats only after
// 20 items. Item 7 gives a hem at 250 + 90 = 340, a half width of 60 + 24 = 84 and 7 waves.
DressShape ShapeOf(int item) {
  return {static_cast<double>(250 + (item % 4) * 30), 60.0 + (item % 5) * 12, 4 + item % 4};
}

}  // namespace

// Paints one layer of a dress per call. The parts become separate pictures, so they line up only
// because all of them take their measures from ShapeOf(item) and the shared waist and shoulder
// heights.
void DrawDressLayer(cairo_t* cr, int item, GarmentPart part) {
  const Rgb c = ItemColour(item);
  const DressShape s = ShapeOf(item);
  switch (part) {
    case GarmentPart::kBack:  // petticoat peeking out under the hem
      // 14 lower and 8 wider on both sides than the base skirt, so a rim stays visible around it.
      // The two extra waves keep its scallops from matching those in front.
      Skirt(cr, kWaistY, s.hem_y - 14, s.hem_half + 8, s.waves + 2);
      FillAndOutline(cr, Lighter(c, 0.55), kWaistY, s.hem_y - 14);
      cairo_new_path(cr);
      break;
    case GarmentPart::kBackGold:
      // Runs between the dress's hem and the petticoat's, which are at 0 and -14, so it shows
      // below the base layer.
      cairo_move_to(cr, kDollCentreX - s.hem_half - 4, s.hem_y - 8);
      cairo_line_to(cr, kDollCentreX + s.hem_half + 4, s.hem_y - 8);
      GoldLine(cr, 2.5);
      break;
    case GarmentPart::kBase:
      Skirt(cr, kWaistY, s.hem_y, s.hem_half, s.waves);
      FillAndOutline(cr, c, kWaistY, s.hem_y);
      cairo_new_path(cr);
      // Ends 4 below the waist and is painted after the skirt, so the overlap hides the seam
      // between the two.
      Bodice(cr, kWaistY - 4, 0);
      FillAndOutline(cr, c, kShoulderY, kWaistY);
      cairo_new_path(cr);
      Sleeves(cr, item, c);
      break;
    case GarmentPart::kGold:
      cairo_move_to(cr, 302, kWaistY);
      cairo_line_to(cr, 368, kWaistY);
      GoldLine(cr, 4);
      cairo_move_to(cr, kDollCentreX - s.hem_half + 6, s.hem_y + 6);
      cairo_line_to(cr, kDollCentreX + s.hem_half - 6, s.hem_y + 6);
      GoldLine(cr, 2.5);
      for (int i = 0; i < 3 + item % 3; ++i) {  // little gold stars on the skirt
        // Spreads the stars over the middle 60 percent of the skirt, dividing by one less than
        // their number. Item 1 has four, with a half width of 72, at 291.8, 320.6, 349.4 and
        // 378.2, alternating between two heights.
        const double x = kDollCentreX - s.hem_half * 0.6 + i * s.hem_half * 1.2 / (2 + item % 3);
        StarPath(cr, x, (kWaistY + s.hem_y) / 2 + (i % 2) * 25, 5, 2.2, 5);
        SetColour(cr, kGold);
        cairo_fill(cr);
      }
      break;
    case GarmentPart::kFront:  // a bow or a sash at the waist, in the dress's hue
      // Even items get a bow and odd ones a sash. The sash ends at 560 - 130 = 430, above the
      // highest hem of 340, so it never hangs out under a skirt.
      if (item % 2 == 0) {
        for (int side : {-1, 1}) {
          cairo_move_to(cr, kDollCentreX, kWaistY);
          cairo_line_to(cr, kDollCentreX + side * 22, kWaistY + 12);
          cairo_line_to(cr, kDollCentreX + side * 22, kWaistY - 12);
          cairo_close_path(cr);
          FillAndOutline(cr, Lighter(c, 0.2), kWaistY + 12, kWaistY - 12);
          cairo_new_path(cr);
        }
      } else {
        cairo_move_to(cr, kDollCentreX - 10, kWaistY);
        cairo_curve_to(cr, kDollCentreX - 20, kWaistY - 60, kDollCentreX - 6, kWaistY - 100,
                       kDollCentreX - 14, kWaistY - 130);
        cairo_line_to(cr, kDollCentreX + 14, kWaistY - 130);
        cairo_curve_to(cr, kDollCentreX + 6, kWaistY - 100, kDollCentreX + 20, kWaistY - 60,
                       kDollCentreX + 10, kWaistY);
        cairo_close_path(cr);
        FillAndOutline(cr, Lighter(c, 0.3), kWaistY, kWaistY - 130);
        cairo_new_path(cr);
      }
      break;
    case GarmentPart::kFrontGold:
      Gem(cr, kDollCentreX, kWaistY, 6, kGold);
      // With y up, angles between 1 and 2 half turns are the lower half of the circle, so this is
      // a necklace curve hanging from the shoulders.
      cairo_arc(cr, kDollCentreX, kShoulderY - 8, 16, kPi * 1.1, kPi * 1.9);
      GoldLine(cr, 2.5);
      break;
  }
}

// The 40 added to the item moves a top to another colour index than the dress of the same number.
// hem is 520, 530 or 540, and the parts derive their lower edges from it so that the separate
// pictures agree.
void DrawTopLayer(cairo_t* cr, int item, GarmentPart part) {
  const Rgb c = ItemColour(item + 40);
  const double hem = 520 + (item % 3) * 10;
  switch (part) {
    case GarmentPart::kBack:  // a peplum flaring behind the hips
      cairo_move_to(cr, 296, kWaistY + 10);
      cairo_curve_to(cr, 280, hem + 10, 270, hem - 10, 280, hem - 14);
      cairo_line_to(cr, 390, hem - 14);
      cairo_curve_to(cr, 400, hem - 10, 390, hem + 10, 374, kWaistY + 10);
      cairo_close_path(cr);
      FillAndOutline(cr, Darker(c, 0.1), kWaistY + 10, hem - 14);
      cairo_new_path(cr);
      break;
    case GarmentPart::kBackGold:
      cairo_move_to(cr, 282, hem - 12);
      cairo_line_to(cr, 388, hem - 12);
      GoldLine(cr, 2);
      break;
    case GarmentPart::kBase:
      Bodice(cr, hem, 8);
      FillAndOutline(cr, c, kShoulderY, hem);
      cairo_new_path(cr);
      Sleeves(cr, item + 1, c);
      break;
    case GarmentPart::kGold:
      // Stays 2 units inside the bodice's lower corners at 294 and 376, which follow from the
      // flare of 8 in the base part.
      cairo_move_to(cr, 296, hem + 3);
      cairo_line_to(cr, 374, hem + 3);
      GoldLine(cr, 3);
      break;
    case GarmentPart::kFront:  // collar
      for (int side : {-1, 1}) {
        cairo_move_to(cr, kDollCentreX, kShoulderY - 20);
        cairo_line_to(cr, kDollCentreX + side * 24, kShoulderY - 6);
        cairo_line_to(cr, kDollCentreX + side * 18, kShoulderY - 30);
        cairo_close_path(cr);
        FillAndOutline(cr, Lighter(c, 0.45), kShoulderY, kShoulderY - 30);
        cairo_new_path(cr);
      }
      break;
    case GarmentPart::kFrontGold:
      // Buttons at 620, 592 and 564, all above the highest possible hem of 540.
      for (int i = 0; i < 3; ++i) Gem(cr, kDollCentreX, kShoulderY - 40 - i * 28, 3.5, kGold);
      break;
  }
}

// Even items are trousers ending at 175, a little over the ankle; odd ones are skirts with a hem
// at 320, 340 or 360. Both calls for an item, base and gold, repeat this choice and must agree on
// it.
void DrawBottomLayer(cairo_t* cr, int item, bool gold) {
  const Rgb c = ItemColour(item + 80, 0.6, 0.85);
  const bool trousers = item % 2 == 0;
  const double hem = trousers ? 175 : 320 + (item % 3) * 20;
  if (gold) {
    cairo_move_to(cr, 300, kWaistY - 4);
    cairo_line_to(cr, 370, kWaistY - 4);
    GoldLine(cr, 3);
    // Trousers have only the gold waistband; the line along the hem belongs to the skirt and stays
    // 2 units inside its half width of 64.
    if (!trousers) {
      cairo_move_to(cr, kDollCentreX - 62, hem + 6);
      cairo_line_to(cr, kDollCentreX + 62, hem + 6);
      GoldLine(cr, 2);
    }
    return;
  }
  if (trousers) {
    for (int side : {-1, 1}) {
      const double x = kDollCentreX + side * 17;
      cairo_move_to(cr, kDollCentreX, kWaistY);
      cairo_line_to(cr, kDollCentreX + side * 36, kWaistY);
      cairo_curve_to(cr, x + side * 26, 400, x + side * 18, 260, x + side * 16, hem);
      cairo_line_to(cr, x - side * 14, hem);
      // The inner edge rises to the crotch at 450, and closing the path runs up the middle to the
      // waist, so the two legs meet in a centre seam.
      cairo_curve_to(cr, x - side * 14, 300, kDollCentreX + side * 2, 420, kDollCentreX,
                     kHipY - 20);
      cairo_close_path(cr);
      FillAndOutline(cr, c, kWaistY, hem);
      cairo_new_path(cr);
    }
  } else {
    Skirt(cr, kWaistY, hem, 64, 5 + item % 3);
    FillAndOutline(cr, c, kWaistY, hem);
    cairo_new_path(cr);
  }
}

// Queues one task per garment layer of the catalogue; nothing is drawn until a task runs. A task
// then renders one picture for each item from first_item to last_item, both included.
void AddGarmentTasks(std::vector<Task>& tasks) {
  using catalogue::DressupCategory;
  for (const auto& layer : catalogue::kDollLayers) {
    if (layer.shows != DressupCategory::kDress && layer.shows != DressupCategory::kTop &&
        layer.shows != DressupCategory::kBottom) {
      continue;
    }
    const std::string pattern(layer.worn_pattern);
    const bool gold = pattern.find("_gold") != std::string::npos;
    const bool front = pattern.find("_front") != std::string::npos;
    const bool back = pattern.find("_back") != std::string::npos;
    // The part is read from the name pattern: a pattern with both _front and _gold is kFrontGold,
    // and one with none of the marks is kBase. Renaming a pattern in the catalogue therefore
    // changes what is drawn. Bottoms use only the gold flag.
    const GarmentPart part = back    ? (gold ? GarmentPart::kBackGold : GarmentPart::kBack)
                             : front ? (gold ? GarmentPart::kFrontGold : GarmentPart::kFront)
                                     : (gold ? GarmentPart::kGold : GarmentPart::kBase);
    // BoneWorld answers {0, 0} for a name it does not know, the same as for the root, so a
    // misspelt bone raises no error and only shifts the anchor.
    const catalogue::Point bone = BoneWorld(layer.bone);
    const double ax = bone.x + layer.offset.x, ay = bone.y + layer.offset.y;
    const DressupCategory shows = layer.shows;
    // Captures by value, including the layer entry and the pattern string, because the task runs
    // after this loop's variables are gone.
    tasks.push_back({"garments", [=](AssetStore& store) {
                       for (int n = layer.first_item; n <= layer.last_item; ++n) {
                         auto draw = [=](cairo_t* cr) {
                           if (shows == DressupCategory::kDress) {
                             DrawDressLayer(cr, n, part);
                           } else if (shows == DressupCategory::kTop) {
                             DrawTopLayer(cr, n, part);
                           } else {
                             DrawBottomLayer(cr, n, gold);
                           }
                         };
                         store.AddPicture(catalogue::FormatPattern(pattern, n),
                                          RenderAnchored(draw, ax, ay, kDollBox));
                       }
                     }});
  }
}

}  // namespace assetgen
