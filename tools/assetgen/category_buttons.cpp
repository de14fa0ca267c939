// The dress-up category buttons: a glossy bubble in the category's own colour
// with a picture of one of its items on a pale disc and the word, small,
// beneath it, so a child who cannot read still finds the crowns.
#include <string>
#include <string_view>

#include "Classes/DressupCatalogue.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/doll_geometry.h"
#include "tools/assetgen/generators.h"
#include "tools/assetgen/item_views.h"

namespace assetgen {

void DrawBackground(cairo_t* cr, int item, int width, int height);

namespace {

using catalogue::DressupCategory;

struct CategoryLook {
  DressupCategory code;
  std::string_view label;  // what the button says (the code's names stay)
  double hue;              // degrees: neighbours on a page and any two buttons differ clearly
  int item;                // the item the button pictures
};

constexpr CategoryLook kLooks[] = {
    {DressupCategory::kDress, "dress", 340, 7},
    {DressupCategory::kSandal, "sandals", 150, 1},
    {DressupCategory::kBangles, "bangles", 70, 5},
    {DressupCategory::kTop, "top", 200, 4},
    {DressupCategory::kHairstyle, "hair", 15, 1},
    {DressupCategory::kCrown, "crown", 280, 1},
    {DressupCategory::kEarrings, "earrings", 310, 2},
    {DressupCategory::kHandOn, "in hand", 100, 1},
    {DressupCategory::kNecklace, "necklace", 250, 3},
    {DressupCategory::kBackground, "background", 225, 2},
    {DressupCategory::kBottom, "bottom", 45, 1},
    {DressupCategory::kWaistband, "waistband", 175, 2},
};
static_assert(std::size(kLooks) == std::size(catalogue::kDressupCategories));

constexpr int kSize = 110;
constexpr double kCentre = kSize / 2.0, kRadius = kSize / 2.0 - 3;
constexpr double kDiscY = 47, kDiscRadius = 33;
constexpr double kLabelY = 88, kLabelWidth = 72, kLabelSize = 15;

// A small landscape in a rounded frame: the background category's picture.
void Landscape(cairo_t* cr, int item, double x, double y, double w, double h) {
  cairo_save(cr);
  RoundedRect(cr, x, y, w, h, 8);
  cairo_clip_preserve(cr);
  cairo_new_path(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, w / 768.0, h / 768.0);
  DrawBackground(cr, item, 768, 768);
  cairo_restore(cr);
  RoundedRect(cr, x, y, w, h, 8);
  Outline(cr, kWhite, 2.5);
}

zk::formats::Image CategoryButton(const CategoryLook& look) {
  const Rgb colour = Hsv(look.hue, 0.55, 0.95);
  Canvas c(kSize, kSize);
  cairo_t* cr = c.cr();
  EllipsePath(cr, kCentre, kCentre, kRadius, kRadius);
  FillSoft(cr, Lighter(colour, 0.35), Darker(colour, 0.08), 0, kSize);
  Outline(cr, Darker(colour, 0.4), 4);
  EllipsePath(cr, kCentre, kDiscY, kDiscRadius, kDiscRadius);  // the picture's disc
  FillSoft(cr, {1, 1, 1}, Lighter(colour, 0.75), kDiscY - kDiscRadius, kDiscY + kDiscRadius);
  Outline(cr, Darker(colour, 0.15), 2);
  const double box = kDiscRadius * 1.36;  // the picture's square inside the disc
  if (look.code == DressupCategory::kBackground) {
    Landscape(cr, look.item, kCentre - box / 2, kDiscY - box / 2 + 3, box, box * 0.8);
  } else {
    ItemView view = DressupItemView(look.code, look.item);
    if (look.code == DressupCategory::kSandal) {  // one sandal of the pair, twice the size
      view.search.x0 = kDollCentreX;
    }
    DrawFitted(cr, view.draw, view.search, kCentre - box / 2, kDiscY - box / 2, box, box);
  }
  EllipsePath(cr, kCentre - 20, 24, 13, 7);  // gloss
  SetColour(cr, kWhite, 0.45);
  cairo_fill(cr);
  const double size = TextSizeToFit(cr, look.label, kLabelSize, kLabelWidth);
  CentredText(cr, look.label, kCentre, kLabelY, size, kWhite, Darker(colour, 0.55));
  return c.ToImage();
}

}  // namespace

void AddCategoryButtons(AssetStore& store) {
  for (const auto& category : catalogue::kDressupCategories) {
    for (const auto& look : kLooks) {
      if (look.code == category.code) {
        store.AddPicture(std::string(category.button_image), CategoryButton(look));
      }
    }
  }
}

}  // namespace assetgen
