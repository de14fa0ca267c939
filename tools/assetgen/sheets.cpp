// The four make-up sheets: every kept frame trimmed to where it shows
// anything, shelf-packed into one of four pages, each written as a frame
// index (with each frame's offset and untrimmed size) and an encrypted PVR
// texture.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include "Classes/AssetCatalogue.h"
#include "engine/formats/plist.h"
#include "engine/formats/sheet_container.h"
#include "engine/formats/sprite_sheet.h"
#include "engine/formats/visible_bounds.h"
#include "tools/assetgen/generators.h"
#include "zk/build_settings.h"

namespace assetgen {
namespace {

constexpr int kPageWidth = 2048;
constexpr int kPadding = 2;

// One frame to place: the part of its picture that shows anything.
struct Trimmed {
  const std::string* name;
  const zk::formats::Image* image;
  zk::formats::PixelRect kept;  // in the picture; the whole of it when nothing is clear
};

struct Placed {
  Trimmed frame;
  int x, y;
};

// Bottom-left packing under a skyline: the page's filled outline as runs of
// equal height from left to right; each frame goes where its bottom edge
// (rows grow downwards) stays highest, leftmost on ties. Gaps under a
// run are lost, but far less than a shelf loses beside short frames.
class Skyline {
 public:
  Skyline() : runs_{{0, kPageWidth, 0}} {}

  // The top-left corner for a w x h box (w at most the page width).
  std::pair<int, int> Place(int w, int h) {
    size_t best = 0;
    int best_y = -1;
    for (size_t i = 0; i < runs_.size(); ++i) {
      if (runs_[i].x + w > kPageWidth) break;
      int y = 0;
      for (size_t j = i; j < runs_.size() && runs_[j].x < runs_[i].x + w; ++j) {
        y = std::max(y, runs_[j].y);
      }
      if (best_y < 0 || y < best_y) best = i, best_y = y;
    }
    const int x = runs_[best].x;
    Raise(x, w, best_y + h);
    return {x, best_y};
  }

 private:
  struct Run {
    int x, width, y;
  };
  // Sets [x, x + w) to height y, splitting the runs at both ends.
  void Raise(int x, int w, int y) {
    std::vector<Run> out;
    auto add = [&out](Run r) {
      if (!out.empty() && out.back().y == r.y) {
        out.back().width += r.width;
      } else {
        out.push_back(r);
      }
    };
    for (const Run& r : runs_) {
      const int end = r.x + r.width;
      if (end <= x || r.x >= x + w) {
        add(r);
        continue;
      }
      if (r.x < x) add({r.x, x - r.x, r.y});
      if (r.x <= x) add({x, w, y});  // the run where the box starts
      if (end > x + w) add({x + w, end - x - w, r.y});
    }
    runs_ = std::move(out);
  }

  std::vector<Run> runs_;
};

Trimmed Trim(const std::string& name, const zk::formats::Image& image) {
  zk::formats::PixelRect kept = zk::formats::WithFilterMargin(zk::formats::FindVisibleBounds(image),
                                                              image.width, image.height);
  if (kept.Empty()) kept = {0, 0, 1, 1};  // all clear: one clear pixel keeps the frame
  return {&name, &image, kept};
}

// The frame's record: where its pixels sit in the page, and how the stored
// part sits in the untrimmed picture. The offset runs from the untrimmed
// centre to the stored part's centre, y up, as the format has it.
zk::formats::SheetFrame FrameRecord(const Placed& placed) {
  const zk::formats::PixelRect& k = placed.frame.kept;
  const auto& image = *placed.frame.image;
  zk::formats::SheetFrame frame;
  frame.name = *placed.frame.name;
  frame.frame = zk::Rect(static_cast<float>(placed.x), static_cast<float>(placed.y),
                         static_cast<float>(k.width), static_cast<float>(k.height));
  frame.source_size = zk::Size(static_cast<float>(image.width), static_cast<float>(image.height));
  frame.offset = zk::Vec2(static_cast<float>(k.x) + k.width / 2.0f - image.width / 2.0f,
                          image.height / 2.0f - static_cast<float>(k.y) - k.height / 2.0f);
  frame.source_color_rect = zk::Rect(static_cast<float>(k.x), static_cast<float>(k.y),
                                     static_cast<float>(k.width), static_cast<float>(k.height));
  return frame;
}

}  // namespace

bool BuildMakeupSheets(AssetStore& store) {
  const auto frames = store.Frames();
  std::vector<Trimmed> order;
  order.reserve(frames.size());
  for (const auto& [name, image] : frames) order.push_back(Trim(name, image));
  // Tallest first packs shelves tightly; the name breaks ties so output is stable.
  std::stable_sort(order.begin(), order.end(), [](const Trimmed& a, const Trimmed& b) {
    return a.kept.height > b.kept.height;
  });
  std::array<std::vector<Placed>, catalogue::kMakeupSheetCount> pages;
  std::array<long, catalogue::kMakeupSheetCount> area{};
  for (const Trimmed& frame : order) {
    const size_t page =
        static_cast<size_t>(std::min_element(area.begin(), area.end()) - area.begin());
    area[page] += static_cast<long>(frame.kept.width + kPadding) * (frame.kept.height + kPadding);
    pages[page].push_back({frame, 0, 0});
  }
  const zk::formats::SheetKey key = {
      zk::build_settings::kSheetKey[0], zk::build_settings::kSheetKey[1],
      zk::build_settings::kSheetKey[2], zk::build_settings::kSheetKey[3]};
  for (size_t p = 0; p < pages.size(); ++p) {
    Skyline skyline;
    int bottom = kPadding;
    for (auto& placed : pages[p]) {  // already tallest first
      const zk::formats::PixelRect& k = placed.frame.kept;
      std::tie(placed.x, placed.y) = skyline.Place(k.width + kPadding, k.height + kPadding);
      placed.x += kPadding;
      placed.y += kPadding;
      bottom = std::max(bottom, placed.y + k.height);
    }
    const int height = std::max(4, (bottom + kPadding + 3) / 4 * 4);
    zk::formats::Image texture;
    texture.width = kPageWidth;
    texture.height = height;
    texture.rgba.assign(static_cast<size_t>(kPageWidth) * height * 4, 0);
    zk::formats::SheetIndex index;
    index.texture_file =
        catalogue::FormatPattern(catalogue::kMakeupSheetTexturePattern, static_cast<int>(p));
    index.texture_size = zk::Size(kPageWidth, static_cast<float>(height));
    for (const auto& placed : pages[p]) {
      const auto& image = *placed.frame.image;
      const zk::formats::PixelRect& k = placed.frame.kept;
      for (int row = 0; row < k.height; ++row) {
        std::memcpy(
            &texture.rgba[(static_cast<size_t>(placed.y + row) * kPageWidth + placed.x) * 4],
            &image.rgba[(static_cast<size_t>(k.y + row) * image.width + k.x) * 4],
            static_cast<size_t>(k.width) * 4);
      }
      index.frames.push_back(FrameRecord(placed));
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
