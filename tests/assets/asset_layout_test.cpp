// The front screens' and activities' pictures, placed as the screens place them
// in a window of the design size (every scale factor 1), stay on the screen,
// buttons sit on their panels and neighbouring buttons do not overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Classes/AssetCatalogue.h"
#include "Classes/DressupCatalogue.h"
#include "Classes/MakeupCatalogue.h"
#include "tests/assets/asset_fixture.h"

namespace zk::assets_test {
namespace {

using catalogue::Point;

struct Box {
  double x0, y0, x1, y1;
  bool Inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
constexpr Box kScreen = {0, 0, catalogue::kDesignWidth, catalogue::kDesignHeight};

struct Placement {
  std::string name;
  Point centre;
  double scale = 1;
};

class ScreenLayout : public ::testing::Test {
 protected:
  static Box BoxOf(const Placement& p) {
    auto& cache = *sizes_;
    if (!cache.count(p.name)) {
      const auto image = LoadPicture(p.name);
      cache[p.name] =
          image ? Point{static_cast<float>(image->width), static_cast<float>(image->height)}
                : Point{-1, -1};
    }
    const Point size = cache.at(p.name);
    EXPECT_GT(size.x, 0) << p.name << " does not load";
    const double hw = size.x * p.scale / 2, hh = size.y * p.scale / 2;
    return {p.centre.x - hw, p.centre.y - hh, p.centre.x + hw, p.centre.y + hh};
  }
  static std::string Loading(int n) {
    return catalogue::FormatPattern(catalogue::kLoadingPattern, n);
  }

  static inline std::map<std::string, Point>* sizes_ = new std::map<std::string, Point>;
};

TEST_F(ScreenLayout, FullScreenPicturesHaveTheDesignSize) {
  for (const char* name :
       {catalogue::kSplashImage, catalogue::kPopupOverlay, catalogue::kModeSelectBackground}) {
    const Box box = BoxOf({name, {384, 512}});
    EXPECT_EQ(box.x1 - box.x0, catalogue::kDesignWidth) << name;
    EXPECT_EQ(box.y1 - box.y0, catalogue::kDesignHeight) << name;
  }
}

TEST_F(ScreenLayout, PicturesStayOnTheScreen) {
  const Placement kPlaced[] = {
      {catalogue::kTitleLogo, {228.512f, 772.972f}},
      {catalogue::kTitlePlayButton, {153.001f, 470.306f}},
      {catalogue::kTitleRateButton, {55, 259}},
      {catalogue::kTitleMusicOnButton, {55, 159}},
      {catalogue::kTitleMusicOffButton, {55, 159}},
      {catalogue::kModeSelectDressupButton, {170, 393}},
      {catalogue::kModeSelectMakeupButton, {317.516f, 905}},
      {catalogue::kModeSelectHomeButton, {35, 992}},
      {Loading(1), {384, 70}},
      {Loading(2), {384, 70}},
      {Loading(3), {384, 70}},
      {catalogue::kLeaveDialog, {384, 179.723f}},
      {catalogue::kLeaveYesButton, {513, 49.5f}},
      {catalogue::kLeaveNoButton, {255, 49.5f}},
      {catalogue::kPopupPanel, {384, 512}},
      {catalogue::kPopupOkButton, {384, 154}},
      {catalogue::kBottomOptionPanel, {384, 87}},
      {catalogue::kSidePanel, {702, 574}},
      {catalogue::kPageNextButton, {723, 159}},
      {catalogue::kPageBackButton, {45, 159}},
      {catalogue::kFinishButtonImage, {723, 159}},
      {catalogue::kHandHint, {129, 765}},
      {catalogue::kMenuSettingsButton, {52, 966.931f}},
      {catalogue::kMenuMusicOnButton, {518.859f, 966.931f}},
  };
  for (const auto& p : kPlaced) {
    const Box b = BoxOf(p);
    EXPECT_TRUE(b.Inside(kScreen))
        << p.name << " spans (" << b.x0 << ", " << b.y0 << ") to (" << b.x1 << ", " << b.y1 << ")";
  }
}

// Both activities centre their thumbnail list 10 pixels right of the side panel.
TEST_F(ScreenLayout, ThumbnailsFitTheScrollColumn) {
  int checked = 0;
  for (const auto& name : ReadAssetList(ZK_ASSET_LIST).files) {
    if (name.rfind("thumb_", 0) != 0 && name.rfind("Thumb_", 0) != 0) continue;
    const Box b = BoxOf({name, {712, 574}});
    EXPECT_LE(b.x1, kScreen.x1) << name;
    ++checked;
  }
  EXPECT_GT(checked, 200);
}

TEST_F(ScreenLayout, ButtonsSitOnTheirPanels) {
  const struct {
    Placement button, panel;
  } kCases[] = {
      {{catalogue::kPopupOkButton, {384, 154}}, {catalogue::kPopupPanel, {384, 512}}},
      {{catalogue::kLeaveYesButton, {513, 49.5f}}, {catalogue::kLeaveDialog, {384, 179.723f}}},
      {{catalogue::kLeaveNoButton, {255, 49.5f}}, {catalogue::kLeaveDialog, {384, 179.723f}}},
  };
  for (const auto& c : kCases) {
    EXPECT_TRUE(BoxOf(c.button).Inside(BoxOf(c.panel))) << c.button.name << " on " << c.panel.name;
  }
}

TEST_F(ScreenLayout, NeighbouringButtonsDoNotOverlap) {
  std::vector<std::vector<Placement>> groups = {
      {{catalogue::kTitlePlayButton, {153.001f, 470.306f}},
       {catalogue::kTitleRateButton, {55, 259}},
       {catalogue::kTitleMusicOnButton, {55, 159}}},
      {{catalogue::kModeSelectDressupButton, {170, 393}},
       {catalogue::kModeSelectMakeupButton, {317.516f, 905}},
       {catalogue::kModeSelectHomeButton, {35, 992}}},
      {{catalogue::kLeaveYesButton, {513, 49.5f}}, {catalogue::kLeaveNoButton, {255, 49.5f}}},
  };
  // The make-up tools of one page, each scaled by sx.
  std::map<int, std::vector<Placement>> pages;
  for (const auto& tool : catalogue::kMakeupTools) {
    pages[tool.page].push_back(
        {std::string(tool.image),
         {static_cast<float>(tool.position.x), static_cast<float>(tool.position.y)}});
  }
  for (auto& [page, tools] : pages) groups.push_back(tools);
  for (const auto& group : groups) {
    for (size_t i = 0; i < group.size(); ++i) {
      for (size_t j = i + 1; j < group.size(); ++j) {
        EXPECT_FALSE(BoxOf(group[i]).Overlaps(BoxOf(group[j])))
            << group[i].name << " and " << group[j].name;
      }
    }
  }
}

// Some tools are placed 20 design pixels above their neighbours; their
// pictures carry the difference, so what is drawn of a page's tools is
// centred on one line.
TEST_F(ScreenLayout, ToolsOfAPageStandOnOneLine) {
  std::map<int, std::vector<std::pair<std::string, double>>> middles;  // page -> tool, drawn middle
  for (const auto& tool : catalogue::kMakeupTools) {
    const std::string name(tool.image);
    const auto image = LoadPicture(name);
    ASSERT_TRUE(image.has_value()) << name;
    int top = image->height, bottom = -1;
    for (int y = 0; y < image->height; ++y) {
      for (int x = 0; x < image->width; ++x) {
        if (image->rgba[(static_cast<size_t>(y) * image->width + x) * 4 + 3] < 32) continue;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    ASSERT_GE(bottom, top) << name << " draws nothing";
    // Rows count down from the top; the picture's middle stands at the position.
    const double middle = tool.position.y + image->height / 2.0 - (top + bottom + 1) / 2.0;
    middles[tool.page].push_back({name, middle});
  }
  for (const auto& [page, tools] : middles) {
    for (const auto& [name, middle] : tools) {
      EXPECT_NEAR(middle, tools.front().second, 1.5)
          << "page " << page << ": " << name << " against " << tools.front().first;
    }
  }
}

// Share of a thumbnail card's inner square (inside its outline, without the
// number's corner) that shows the item rather than the card's own colour.
double ItemShare(const formats::Image& card) {
  const int size = card.width, inset = 10;
  auto at = [&](int x, int y) { return &card.rgba[(static_cast<size_t>(y) * size + x) * 4]; };
  long item = 0, total = 0;
  for (int y = inset; y < size - inset; ++y) {
    const uint8_t* ground = at(inset - 3, y);  // the card's gradient on this row
    for (int x = inset; x < size - inset; ++x) {
      if (x > size - 34 && y > size - 32) continue;
      const uint8_t* p = at(x, y);
      ++total;
      item +=
          std::abs(p[0] - ground[0]) + std::abs(p[1] - ground[1]) + std::abs(p[2] - ground[2]) > 60;
    }
  }
  return total == 0 ? 0 : static_cast<double>(item) / total;
}

// The item is drawn to the card's size, whatever its size on the doll: a
// pair of earrings is no speck in an empty card.
TEST_F(ScreenLayout, ThumbnailItemsFillTheirCards) {
  for (const auto& category : catalogue::kDressupCategories) {
    if (category.code == catalogue::DressupCategory::kBackground) continue;  // a landscape
    double least = 1;
    std::string least_name;
    for (int n = std::max(1, category.first_item); n <= category.last_item; ++n) {
      const std::string name = catalogue::FormatPattern(category.thumbnail_pattern, n);
      const auto card = LoadPicture(name);
      ASSERT_TRUE(card.has_value()) << name;
      const double share = ItemShare(*card);
      if (share < least) {
        least = share;
        least_name = name;
      }
    }
    EXPECT_GT(least, 0.06) << least_name;  // a thin wand covers 8%, a speck 2%
  }
}

}  // namespace
}  // namespace zk::assets_test
