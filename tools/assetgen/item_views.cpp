/*
 * Gives a dress-up item a picture of its own by pairing a deferred drawing with the doll's box to
 * look for it in. The drawing holds the item number by value, so it can run after the call that
 * made it. Garments are painted in layers from back to front, a hairstyle gets a head to sit on,
 * and earrings go through a helper that brings them closer together.
 */
#include "tools/assetgen/item_views.h"

#include "tools/assetgen/doll_geometry.h"
#include "tools/assetgen/generators.h"

namespace assetgen {
namespace {

// Worn earrings hang a head's width apart, specks at a thumbnail's size: on
// their own the pair is drawn close together, so it fills a card.
void EarringPair(cairo_t* cr, int item) {
  // The right earring hangs at the head's edge; shifting by to - ear_x puts it 11 units left, then
  // 11 right, of the centre, so the pair ends up 22 apart.
  const double ear_x = kDollHead.cx + kHeadRx * kDollHead.u;
  for (double to : {kDollHead.cx - 11, kDollHead.cx + 11}) {
    cairo_save(cr);
    cairo_translate(cr, to - ear_x, 0);
    // Set after the shift, the clip travels with the drawing: it keeps what lies right of the
    // head's centre and cuts off the left earring, which DrawEarrings would otherwise add in both
    // passes.
    cairo_rectangle(cr, kDollHead.cx, kDollHead.cy - 60, 200, 120);  // the right ear's earring
    cairo_clip(cr);
    cairo_new_path(cr);
    DrawEarrings(cr, kDollHead, item);
    cairo_restore(cr);
  }
}

}  // namespace

ItemView DressupItemView(catalogue::DressupCategory category, int item) {
  using C = catalogue::DressupCategory;
  const int n = item;
  switch (category) {
    case C::kDress:
      return {[n](cairo_t* cr) {
                for (auto part : {GarmentPart::kBack, GarmentPart::kBackGold, GarmentPart::kBase,
                                  GarmentPart::kGold, GarmentPart::kFront, GarmentPart::kFrontGold})
                  DrawDressLayer(cr, n, part);
              },
              kDollBox};
    case C::kTop:
      return {[n](cairo_t* cr) {
                for (auto part : {GarmentPart::kBack, GarmentPart::kBase, GarmentPart::kGold,
                                  GarmentPart::kFront, GarmentPart::kFrontGold})
                  DrawTopLayer(cr, n, part);
              },
              kDollBox};
    case C::kBottom:
      return {[n](cairo_t* cr) {
                DrawBottomLayer(cr, n, false);
                DrawBottomLayer(cr, n, true);
              },
              kDollBox};
    case C::kSandal:
      return {[n](cairo_t* cr) { DrawSandal(cr, n); }, kDollBox};
    case C::kBangles:
      return {[n](cairo_t* cr) { DrawBangles(cr, n); }, kDollBox};
    case C::kWaistband:
      return {[n](cairo_t* cr) { DrawWaistband(cr, n); }, kDollBox};
    case C::kNecklace:
      return {[n](cairo_t* cr) { DrawNecklace(cr, n); }, kDollBox};
    case C::kHandOn:
      return {[n](cairo_t* cr) { DrawHandOn(cr, n); }, kDollBox};
    case C::kCrown:
      return {[n](cairo_t* cr) { DrawCrown(cr, n); }, kDollBox};
    case C::kEarrings:
      return {[n](cairo_t* cr) { EarringPair(cr, n); }, kDollBox};
    case C::kHairstyle:
      return {[n](cairo_t* cr) {
                DrawHairBack(cr, kDollHead, n);
                DrawHead(cr, kDollHead);
                DrawHairFront(cr, kDollHead, n);
              },
              kDollBox};
    case C::kNone:
    case C::kBackground:
      break;
  }
  // The two cases that break end here with an empty drawing, so a caller has to test draw before
  // calling it.
  return {};
}

}  // namespace assetgen
