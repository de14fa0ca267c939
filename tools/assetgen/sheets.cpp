// The four make-up sheets: every kept frame shelf-packed into one of four
// pages, each written as a frame index and an encrypted PVR texture.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "Classes/AssetCatalogue.h"
#include "engine/formats/plist.h"
#include "engine/formats/sheet_container.h"
#include "engine/formats/sprite_sheet.h"
#include "tools/assetgen/generators.h"
#include "zk/build_settings.h"

namespace assetgen {
namespace {

constexpr int kPageWidth = 2048;
constexpr int kPadding = 2;

struct Placed {
  const std::string* name;
  const zk::formats::Image* image;
  int x, y;
};

}  // namespace

bool BuildMakeupSheets(AssetStore& store) {
  const auto frames = store.Frames();
  std::vector<std::pair<const std::string*, const zk::formats::Image*>> order;
  for (const auto& [name, image] : frames) order.push_back({&name, &image});
  // Tallest first packs shelves tightly; the name breaks ties so output is stable.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return a.second->height > b.second->height;
  });
  std::array<std::vector<Placed>, catalogue::kMakeupSheetCount> pages;
  std::array<long, catalogue::kMakeupSheetCount> area{};
  for (const auto& [name, image] : order) {
    const size_t page =
        static_cast<size_t>(std::min_element(area.begin(), area.end()) - area.begin());
    area[page] += static_cast<long>(image->width + kPadding) * (image->height + kPadding);
    pages[page].push_back({name, image, 0, 0});
  }
  const zk::formats::SheetKey key = {
      zk::build_settings::kSheetKey[0], zk::build_settings::kSheetKey[1],
      zk::build_settings::kSheetKey[2], zk::build_settings::kSheetKey[3]};
  for (size_t p = 0; p < pages.size(); ++p) {
    int x = kPadding, y = kPadding, shelf = 0;
    for (auto& placed : pages[p]) {  // already tallest first
      if (x + placed.image->width + kPadding > kPageWidth) {
        x = kPadding;
        y += shelf + kPadding;
        shelf = 0;
      }
      placed.x = x;
      placed.y = y;
      x += placed.image->width + kPadding;
      shelf = std::max(shelf, placed.image->height);
    }
    const int height = std::max(4, (y + shelf + kPadding + 3) / 4 * 4);
    zk::formats::Image texture;
    texture.width = kPageWidth;
    texture.height = height;
    texture.rgba.assign(static_cast<size_t>(kPageWidth) * height * 4, 0);
    zk::formats::SheetIndex index;
    index.texture_file =
        catalogue::FormatPattern(catalogue::kMakeupSheetTexturePattern, static_cast<int>(p));
    index.texture_size = zk::Size(kPageWidth, static_cast<float>(height));
    for (const auto& placed : pages[p]) {
      const auto& image = *placed.image;
      for (int row = 0; row < image.height; ++row) {
        std::memcpy(
            &texture.rgba[(static_cast<size_t>(placed.y + row) * kPageWidth + placed.x) * 4],
            &image.rgba[static_cast<size_t>(row) * image.width * 4],
            static_cast<size_t>(image.width) * 4);
      }
      zk::formats::SheetFrame frame;
      frame.name = *placed.name;
      frame.frame = zk::Rect(static_cast<float>(placed.x), static_cast<float>(placed.y),
                             static_cast<float>(image.width), static_cast<float>(image.height));
      frame.source_size =
          zk::Size(static_cast<float>(image.width), static_cast<float>(image.height));
      index.frames.push_back(frame);
    }
    std::sort(index.frames.begin(), index.frames.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    const auto pvr = zk::formats::EncodePvrRgba8888(texture);
    if (pvr.empty()) {
      std::fprintf(stderr, "assetgen: cannot encode sheet %zu\n", p);
      return false;
    }
    store.Add(index.texture_file, zk::formats::SealSheetContainer(pvr, key));
    store.AddText(
        catalogue::FormatPattern(catalogue::kMakeupSheetIndexPattern, static_cast<int>(p)),
        zk::formats::WritePlist(zk::formats::MakeSheetIndexPlist(index)));
  }
  return !store.failed();
}

}  // namespace assetgen
