// Thumbnails: the item drawn small on a rounded card with its number in a
// corner; item 0 of the accessory lists shows "none".
#include <string>

#include "Classes/DressupCatalogue.h"
#include "Classes/MakeupCatalogue.h"
#include "tools/assetgen/doll_geometry.h"
#include "tools/assetgen/generators.h"
#include "tools/assetgen/item_views.h"
#include "tools/assetgen/makeup_art.h"
#include "tools/assetgen/makeup_geometry.h"

namespace assetgen {

void DrawBackground(cairo_t* cr, int item, int width, int height);

namespace {

using catalogue::DressupCategory;

// The scroll list is centred 10 pixels right of the side panel's centre at x 702,
// so a card wider than 112 would reach past the right edge of the screen.
constexpr int kLargeThumb = 112;  // dress, top, bottom, hair cells (150-pixel steps)
constexpr int kSmallThumb = 100;  // the 105/110-pixel lists

// The card with the item filling it: the drawing is scaled up to the card's
// inner box, whatever its size on the doll.
zk::formats::Image Card(int size, int number, const WorldDraw& draw, const WorldBox& box) {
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
  if (draw) DrawFitted(cr, draw, box, 9, 9, size - 18, size - 18);
  CentredText(cr, std::to_string(number), size - 16.0, size - 15.0, 14, kWhite, {0.8, 0.3, 0.5});
  return canvas.ToImage();
}

void DressupThumb(AssetStore& store, const catalogue::DressupCategoryInfo& info, int n) {
  const std::string name = catalogue::FormatPattern(info.thumbnail_pattern, n);
  const int size = info.step > 120 ? kLargeThumb : kSmallThumb;
  if (info.code == DressupCategory::kBackground) {
    Canvas canvas(size, size);
    cairo_scale(canvas.cr(), size / 768.0, size / 768.0);
    DrawBackground(canvas.cr(), n, 768, 768);
    store.AddPicture(name, canvas.ToImage());
    return;
  }
  const ItemView view = DressupItemView(info.code, n);
  store.AddPicture(name, Card(size, n, view.draw, view.search));
}

void MakeupThumb(AssetStore& store, const catalogue::MakeupPictureList& list, int n) {
  const std::string name = catalogue::FormatPattern(list.button_pattern, n);
  if (store.Has(name)) return;  // shared with the dress-up lists
  const int size = list.spacing > 120 ? kLargeThumb : kSmallThumb;
  const ThumbDraw art = ThumbArtOf(list.category);
  if (!art) return;  // drawn by the dress-up lists
  const int item = n + list.item_offset;
  const int set = list.eyelash_set;
  const WorldDraw draw = [art, item, set](cairo_t* cr) { art(cr, kPortraitHead, item, set); };
  store.AddPicture(name, Card(size, n, draw, {0, 0, 768, 1024}));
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
