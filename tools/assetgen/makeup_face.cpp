// The make-up portrait: the base doll at design size, every face layer drawn
// around its anchor so it registers with the face, the hit regions and the probe.
#include <cmath>

#include "Classes/DressupCatalogue.h"
#include "Classes/MakeupCatalogue.h"
#include "tools/assetgen/doll_geometry.h"
#include "tools/assetgen/generators.h"
#include "tools/assetgen/makeup_art.h"
#include "tools/assetgen/makeup_geometry.h"

namespace assetgen {
namespace {

using catalogue::FaceLayer;
using catalogue::FaceLayerInfo;

const FaceGeom& G() {
  return kPortraitHead;
}

// Dress-up accessories drawn for the neck of the portrait.
void NeckFrame(cairo_t* cr) {
  // Cairo applies the last call to a point first: the doll's neck point moves to the origin, is
  // scaled by the portrait head's unit, then lands 6 above the portrait's shoulder line. The
  // change stays on the context, so what the caller draws next is in doll units.
  cairo_translate(cr, kPortraitHead.cx, kPortraitShoulderY + 6);
  cairo_scale(cr, kPortraitHead.u, kPortraitHead.u);
  cairo_translate(cr, -kDollCentreX, -kShoulderY);
}

void DrawShoulders(cairo_t* cr) {
  // The outline mirrors about x 414 (130 + 698 = 828, halved), and y grows upwards from the
  // picture's lower edge at 0. A change on one side needs its twin on the other.
  cairo_move_to(cr, 130, 0);
  cairo_curve_to(cr, 130, 220, 200, kPortraitShoulderY + 10, 360, kPortraitShoulderY + 20);
  cairo_line_to(cr, 468, kPortraitShoulderY + 20);
  cairo_curve_to(cr, 628, kPortraitShoulderY + 10, 698, 220, 698, 0);
  cairo_close_path(cr);
  FillAndOutline(cr, kSkin, kPortraitShoulderY, 0, 2.5);
  cairo_new_path(cr);
}

// Dress 1 of the dress-up activity, the one she first wears there and on the
// title: its colour, puff sleeves and a gold neckline.
void DrawBaseDress(cairo_t* cr) {
  const Rgb c = ItemColour(1);
  cairo_move_to(cr, 140, 0);
  cairo_curve_to(cr, 140, 200, 210, 300, 330, 318);
  // The neckline: from 318 at both ends it dips to about 267 in the middle, a quarter of 318 plus
  // three quarters of 250.
  cairo_curve_to(cr, 370, 250, 458, 250, 498, 318);
  cairo_curve_to(cr, 618, 300, 688, 200, 688, 0);
  cairo_close_path(cr);
  FillAndOutline(cr, c, 320, 0, 3);
  cairo_new_path(cr);
  for (int side : {-1, 1}) {  // puff sleeves over the shoulders
    // The sleeves centre on x 194 and 634. Multiplying offsets by side mirrors one shape, so both
    // sleeves come from the same numbers.
    const double x = 414 + side * 220;
    cairo_move_to(cr, x - side * 70, 290);
    cairo_curve_to(cr, x - side * 40, 340, x + side * 50, 330, x + side * 62, 250);
    cairo_curve_to(cr, x + side * 70, 190, x + side * 10, 160, x - side * 40, 190);
    cairo_close_path(cr);
    FillAndOutline(cr, Lighter(c, 0.1), 330, 170, 3);
    cairo_new_path(cr);
    cairo_move_to(cr, x - side * 10, 300);  // a gather line
    cairo_curve_to(cr, x + side * 10, 270, x + side * 20, 230, x + side * 12, 190);
    SetColour(cr, Darker(c, 0.35), 0.6);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  }
  // Repeats the neckline curve of the dress, whose path is gone by now; the two must keep the same
  // points or the gold leaves the edge.
  cairo_move_to(cr, 330, 318);
  cairo_curve_to(cr, 370, 250, 458, 250, 498, 318);
  SetColour(cr, kGoldDark);
  cairo_set_line_width(cr, 11);
  // Keeps the path for the second stroke: gold 7 wide over dark 11 leaves a dark rim of 2 on each
  // side.
  cairo_stroke_preserve(cr);
  SetColour(cr, kGold);
  cairo_set_line_width(cr, 7);
  cairo_stroke(cr);
  for (int i = 0; i < 6; ++i) Sparkle(cr, 220 + i * 80, 120 + (i % 2) * 60, 10, kGold, 0.8);
}

// Draws one item of a face layer and stores it under name. Here a and b go unchanged to the row's
// drawing, so for lashes they are set and item, and for other layers b is 0.
void AddFacePicture(AssetStore& store, const FaceLayerInfo& info, const std::string& name, int a,
                    int b) {
  // Layers tied to the screen's centre use the fixed point (384, 512); the others bring their own
  // point in the table.
  const catalogue::Point anchor =
      info.anchor == catalogue::FaceAnchor::kScreenCentre ? catalogue::Point{384, 512} : info.point;
  const WorldBox box = {0, 0, catalogue::kMakeupDollWidth, catalogue::kMakeupDollHeight};
  const FaceArt& art = FaceArtOf(info.layer);
  auto draw = [&art, a, b](cairo_t* cr) { art.draw(cr, G(), a, b); };
  // A design-size layer keeps the whole doll box. The others are rendered around their anchor,
  // which has to be the point the layer is placed by or the picture shifts on the face.
  auto image =
      art.design_size ? RenderBox(draw, box) : RenderAnchored(draw, anchor.x, anchor.y, box);
  // A layer that is shown from a sheet is kept as a frame for packing; any other becomes a picture
  // of its own.
  if (info.source == catalogue::ImageSource::kSheetFrame) {
    store.KeepFrame(name, std::move(image));
  } else {
    store.AddPicture(name, image);
  }
}

// True if some category names this layer as its natural look, the state before an item is chosen.
constexpr bool IsNaturalLayer(FaceLayer layer) {
  for (const catalogue::MakeupCategoryInfo& c : catalogue::kMakeupCategories) {
    if (c.natural == layer) return true;
  }
  return false;
}

zk::formats::Image Region(int width, int height, Rgb colour) {
  Canvas canvas(width, height);
  RoundedRect(canvas.cr(), 0, 0, width, height, 8);
  SetColour(canvas.cr(), colour, 0.7);
  cairo_fill(canvas.cr());
  return canvas.ToImage();
}

}  // namespace

void DrawPortraitBase(cairo_t* cr, const FaceGeom& g, int /*a*/, int /*b*/) {
  DrawShoulders(cr);
  // Measures from the chin, cy - kHeadRy * u, down to the shoulder line and divides by u, as the
  // length is wanted in head units. The extra 30 therefore grows with the head.
  DrawNeck(cr, g,
           (g.cy - kHeadRy * g.u - kPortraitShoulderY) / g.u +
               30);  // reaching under the dress's neckline
  DrawHead(cr, g);
}

void DrawPortraitDress(cairo_t* cr, const FaceGeom& /*g*/, int /*a*/, int /*b*/) {
  DrawBaseDress(cr);
}

void DrawPortraitNecklace(cairo_t* cr, const FaceGeom& /*g*/, int a, int /*b*/) {
  // Has to come before the necklace, which is drawn in the doll's units; the frame is built for
  // the portrait's head, so g is not used.
  NeckFrame(cr);
  DrawNecklace(cr, a);
}

// Queues one task per face layer plus one for the regions and the probe, so layers can be drawn
// side by side; nothing is drawn until the tasks run.
void AddMakeupFaceTasks(std::vector<Task>& tasks) {
  for (const auto& info : catalogue::kFaceLayers) {
    tasks.push_back(
        {"make-up face", [&info](AssetStore& store) {
           if (info.pattern.empty()) {
             // A natural layer shows item 1 of its category, drawn by the
             // category's own layer.
             if (IsNaturalLayer(info.layer)) return;
             AddFacePicture(store, info, std::string(info.start_image), 1, 0);
             return;
           }
           const auto* category = catalogue::FindMakeupCategory(info.shows);
           // Two slots in the name pattern mean set and item: a set 2 with three items gives (2,
           // 1), (2, 2) and (2, 3). Sets may differ in size, so each brings its own count.
           if (catalogue::PatternSlots(info.pattern) == 2) {
             for (const auto& set : catalogue::kEyelashSets) {
               for (int n = 1; n <= set.items; ++n) {
                 AddFacePicture(store, info, catalogue::FormatPattern(info.pattern, {set.set, n}),
                                set.set, n);
               }
             }
             return;
           }
           for (int n = category->first_item; n <= category->last_item; ++n) {
             // A layer may lack pictures for some items of its category; without a has_picture
             // test, the whole range is drawn.
             if (info.has_picture && !info.has_picture(n)) continue;
             AddFacePicture(store, info, catalogue::FormatPattern(info.pattern, n), n, 0);
           }
         }});
  }
  tasks.push_back(
      {"make-up face", [](AssetStore& store) {
         store.AddPicture(catalogue::kEyelidRegion,
                          Region(kEyelidRegionSize.x, kEyelidRegionSize.y, {1, 0.9, 0.4}));
         store.AddPicture(catalogue::kCheekRegion,
                          Region(kCheekRegionSize.x, kCheekRegionSize.y, {1, 0.6, 0.7}));
         store.AddPicture(catalogue::kLipRegion,
                          Region(kLipRegionSize.x, kLipRegionSize.y, {1, 0.4, 0.5}));
         Canvas probe(24, 24);
         // A radius of 11 in a 24 pixel square leaves one pixel free all round, so the smoothed
         // edge is not cut off.
         EllipsePath(probe.cr(), 12, 12, 11, 11);
         SetColour(probe.cr(), {1, 0.92, 0.2});
         cairo_fill(probe.cr());
         store.AddPicture(catalogue::kProbe, probe.ToImage());
       }});
}

}  // namespace assetgen
