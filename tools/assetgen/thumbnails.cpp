// Thumbnails: the item drawn small on a rounded card with its number in a
// corner; item 0 of the accessory lists shows "none".
#include <string>

#include "Classes/DressupCatalogue.h"
#include "Classes/MakeupCatalogue.h"
#include "tools/assetgen/doll_geometry.h"
#include "tools/assetgen/generators.h"
#include "tools/assetgen/makeup_geometry.h"

namespace assetgen {

void DrawBackground(cairo_t* cr, int item, int width, int height);

namespace {

using catalogue::DressupCategory;
using catalogue::MakeupCategory;

// The scroll list is centred 10 pixels right of the side panel's centre at x 702,
// so a card wider than 112 would reach past the right edge of the screen.
constexpr int kLargeThumb = 112;  // dress, top, bottom, hair cells (150-pixel steps)
constexpr int kSmallThumb = 100;  // the 105/110-pixel lists

zk::formats::Image Card(int size, int number, const WorldDraw& draw, const WorldBox& box, double cx,
                        double cy) {
  Canvas canvas(size, size);
  cairo_t* cr = canvas.cr();
  RoundedRect(cr, 3, 3, size - 6, size - 6, 16);
  FillSoft(cr, {1, 0.97, 0.99}, {1, 0.85, 0.93}, 0, size);
  Outline(cr, {0.85, 0.45, 0.65}, 3);
  if (number == 0) {
    EllipsePath(cr, size / 2.0, size / 2.0 - 6, size * 0.25, size * 0.25);
    Outline(cr, {0.9, 0.3, 0.4}, 5);
    cairo_move_to(cr, size * 0.32, size * 0.68 - 6);
    cairo_line_to(cr, size * 0.68, size * 0.32 - 6);
    Outline(cr, {0.9, 0.3, 0.4}, 5);
    CentredText(cr, "none", size / 2.0, size * 0.84, size * 0.16, kWhite, {0.8, 0.3, 0.5});
    return canvas.ToImage();
  }
  if (draw) {
    const auto item = RenderAnchored(draw, cx, cy, box);
    PaintFitted(cr, item, 10, 10, size - 20, size - 20);
  }
  CentredText(cr, std::to_string(number), size - 18.0, size - 16.0, 15, kWhite, {0.8, 0.3, 0.5});
  return canvas.ToImage();
}

void DressupThumb(AssetStore& store, const catalogue::DressupCategoryInfo& info, int n) {
  const std::string name = catalogue::FormatPattern(info.thumbnail_pattern, n);
  const int size = info.step > 120 ? kLargeThumb : kSmallThumb;
  WorldDraw draw;
  double cx = kDollCentreX, cy = 450;
  switch (info.code) {
    case DressupCategory::kDress:
      draw = [n](cairo_t* cr) {
        for (auto part : {GarmentPart::kBack, GarmentPart::kBackGold, GarmentPart::kBase,
                          GarmentPart::kGold, GarmentPart::kFront, GarmentPart::kFrontGold}) {
          DrawDressLayer(cr, n, part);
        }
      };
      break;
    case DressupCategory::kTop:
      draw = [n](cairo_t* cr) {
        for (auto part : {GarmentPart::kBack, GarmentPart::kBase, GarmentPart::kGold,
                          GarmentPart::kFront, GarmentPart::kFrontGold}) {
          DrawTopLayer(cr, n, part);
        }
      };
      cy = 590;
      break;
    case DressupCategory::kBottom:
      draw = [n](cairo_t* cr) {
        DrawBottomLayer(cr, n, false);
        DrawBottomLayer(cr, n, true);
      };
      cy = 400;
      break;
    case DressupCategory::kSandal:
      draw = [n](cairo_t* cr) { DrawSandal(cr, n); };
      cy = 140;
      break;
    case DressupCategory::kBangles:
      draw = [n](cairo_t* cr) { DrawBangles(cr, n); };
      cx = kRightWrist.x;
      cy = kRightWrist.y;
      break;
    case DressupCategory::kWaistband:
      draw = [n](cairo_t* cr) { DrawWaistband(cr, n); };
      cy = kWaistY;
      break;
    case DressupCategory::kNecklace:
      draw = [n](cairo_t* cr) { DrawNecklace(cr, n); };
      cy = kShoulderY - 10;
      break;
    case DressupCategory::kHandOn:
      draw = [n](cairo_t* cr) { DrawHandOn(cr, n); };
      cx = kRightHand.x;
      cy = kRightHand.y + 30;
      break;
    case DressupCategory::kCrown:
      draw = [n](cairo_t* cr) { DrawCrown(cr, n); };
      cx = kDollHead.cx;
      cy = kDollHead.cy + 75;
      break;
    case DressupCategory::kEarrings:
      draw = [n](cairo_t* cr) { DrawEarrings(cr, kDollHead, n); };
      cx = kDollHead.cx;
      cy = kDollHead.cy - 20;
      break;
    case DressupCategory::kHairstyle:
      draw = [n](cairo_t* cr) {
        DrawHairBack(cr, kDollHead, n);
        DrawHead(cr, kDollHead);
        DrawHairFront(cr, kDollHead, n);
      };
      cx = kDollHead.cx;
      cy = kDollHead.cy - 20;
      break;
    case DressupCategory::kBackground: {
      Canvas canvas(size, size);
      cairo_scale(canvas.cr(), size / 768.0, size / 768.0);
      DrawBackground(canvas.cr(), n, 768, 768);
      store.AddPicture(name, canvas.ToImage());
      return;
    }
    default:
      break;
  }
  store.AddPicture(name, Card(size, n, draw, kDollBox, cx, cy));
}

void MakeupThumb(AssetStore& store, const catalogue::MakeupPictureList& list, int n) {
  const std::string name = catalogue::FormatPattern(list.button_pattern, n);
  if (store.Has(name)) return;  // shared with the dress-up lists
  const int size = list.spacing > 120 ? kLargeThumb : kSmallThumb;
  const FaceGeom& g = kPortraitHead;
  const int item = n + list.item_offset;
  const int set = list.eyelash_set;
  WorldDraw draw;
  double cx = g.cx, cy = g.Y(kEyeDy);
  switch (list.category) {
    case MakeupCategory::kLensColour:
      draw = [=](cairo_t* cr) {
        DrawEyes(cr, g);
        DrawLens(cr, g, item);
      };
      break;
    case MakeupCategory::kEyelashes:
      draw = [=](cairo_t* cr) { DrawLashesOpen(cr, g, set, item); };
      break;
    case MakeupCategory::kEyeShadow:
      draw = [=](cairo_t* cr) { DrawEyeShadow(cr, g, item); };
      break;
    case MakeupCategory::kBlush:
      draw = [=](cairo_t* cr) { DrawBlush(cr, g, item); };
      cy = g.Y(kCheekDy);
      break;
    case MakeupCategory::kLipColour:
      draw = [=](cairo_t* cr) { DrawLips(cr, g, item); };
      cy = g.Y(kLipDy);
      break;
    case MakeupCategory::kBindi:
      draw = [=](cairo_t* cr) { DrawBindi(cr, g, item); };
      cy = g.Y(16);
      break;
    case MakeupCategory::kNoseRing:
      draw = [=](cairo_t* cr) { DrawNoseRing(cr, g, item); };
      cy = g.Y(-17);
      break;
    default:
      return;  // hairstyles, earrings and necklaces come from the dress-up lists
  }
  store.AddPicture(name, Card(size, n, draw, {0, 0, 768, 1024}, cx, cy));
}

}  // namespace

void AddThumbnailTasks(std::vector<Task>& tasks) {
  for (const auto& info : catalogue::kDressupCategories) {
    tasks.push_back({"thumbnails", [&info](AssetStore& store) {
                       for (int n = info.first_item; n <= info.last_item; ++n)
                         DressupThumb(store, info, n);
                     }});
  }
}

// The make-up lists that the dress-up lists do not already provide; run after
// the dress-up thumbnails so shared names are drawn once.
void AddMakeupThumbnails(AssetStore& store) {
  for (const auto& list : catalogue::kMakeupPictureLists) {
    for (int n = list.first; n <= list.last; ++n) MakeupThumb(store, list, n);
  }
}

}  // namespace assetgen
