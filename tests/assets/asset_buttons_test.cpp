// The round buttons a child picks by colour and picture: each keeps its
// picture and word inside its bubble, and no two category buttons share a
// colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Classes/AssetCatalogue.h"
#include "Classes/DressupCatalogue.h"
#include "Classes/MakeupCatalogue.h"
#include "tests/assets/asset_fixture.h"

namespace zk::assets_test {
namespace {

struct ButtonPicture {
  std::string name;
  formats::Image image;
};

std::vector<ButtonPicture> Load(const std::vector<std::string>& names) {
  std::vector<ButtonPicture> out;
  for (const auto& name : names) {
    auto image = LoadPicture(name);
    EXPECT_TRUE(image.has_value()) << name << " does not load";
    if (image) out.push_back({name, std::move(*image)});
  }
  return out;
}

std::vector<ButtonPicture> CategoryButtons() {
  std::vector<std::string> names;
  for (const auto& category : catalogue::kDressupCategories) {
    names.emplace_back(category.button_image);
  }
  return Load(names);
}

// Every round button: the categories', the title's, the mode select's, the
// menu bar's, the page arrows and the finish button.
std::vector<ButtonPicture> RoundButtons() {
  std::vector<ButtonPicture> out = CategoryButtons();
  for (auto& b :
       Load({catalogue::kTitlePlayButton, catalogue::kTitleRateButton,
             catalogue::kTitleMusicOnButton, catalogue::kTitleMusicOffButton,
             catalogue::kModeSelectDressupButton, catalogue::kModeSelectMakeupButton,
             catalogue::kModeSelectHomeButton, catalogue::kPageNextButton,
             catalogue::kPageBackButton, catalogue::kFinishButtonImage,
             catalogue::kMenuSettingsButton, catalogue::kMenuHomeButton,
             catalogue::kMenuShareButton, catalogue::kMenuPreviewButton, catalogue::kMenuSaveButton,
             catalogue::kMenuMusicOnButton, catalogue::kMenuMusicOffButton})) {
    out.push_back(std::move(b));
  }
  return out;
}

const uint8_t* Pixel(const formats::Image& image, int x, int y) {
  return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
}

// Degrees from 0 to 360 of an RGB colour (0 for greys).
double HueOf(double r, double g, double b) {
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
  if (hi - lo < 1e-6) return 0;
  double h = 0;
  if (hi == r) {
    h = std::fmod((g - b) / (hi - lo), 6.0);
  } else if (hi == g) {
    h = (b - r) / (hi - lo) + 2;
  } else {
    h = (r - g) / (hi - lo) + 4;
  }
  return std::fmod(h * 60 + 360, 360);
}

// A label or picture spilling over a round button shows as ink outside its circle.
TEST(RoundButtons, EverythingDrawnLiesInsideTheBubble) {
  const auto buttons = RoundButtons();
  EXPECT_EQ(buttons.size(), std::size(catalogue::kDressupCategories) + 17);
  for (const auto& button : buttons) {
    const formats::Image& im = button.image;
    ASSERT_EQ(im.width, im.height) << button.name << " is not round";
    const double c = im.width / 2.0, r = im.width / 2.0;
    long outside = 0;
    for (int y = 0; y < im.height; ++y) {
      for (int x = 0; x < im.width; ++x) {
        if (Pixel(im, x, y)[3] < 16) continue;
        outside += std::hypot(x + 0.5 - c, y + 0.5 - c) > r;
      }
    }
    EXPECT_EQ(outside, 0) << button.name << " draws " << outside << " pixels outside its bubble";
  }
}

// The bubble's colour is its rim's mean hue, between 80% and 93% of the radius.
TEST(CategoryButtons, EveryCategoryHasItsOwnColour) {
  struct Hue {
    std::string name;
    double degrees;
  };
  std::vector<Hue> hues;
  for (const auto& button : CategoryButtons()) {
    const formats::Image& im = button.image;
    const double c = im.width / 2.0;
    double sx = 0, sy = 0;
    for (int y = 0; y < im.height; ++y) {
      for (int x = 0; x < im.width; ++x) {
        const double d = std::hypot(x + 0.5 - c, y + 0.5 - c) / c;
        const uint8_t* p = Pixel(im, x, y);
        if (d < 0.80 || d > 0.93 || p[3] < 250) continue;
        const double h = HueOf(p[0], p[1], p[2]) * M_PI / 180;
        sx += std::cos(h);
        sy += std::sin(h);
      }
    }
    hues.push_back({button.name, std::fmod(std::atan2(sy, sx) * 180 / M_PI + 360, 360)});
  }
  ASSERT_EQ(hues.size(), std::size(catalogue::kDressupCategories));
  for (size_t i = 0; i < hues.size(); ++i) {
    for (size_t j = i + 1; j < hues.size(); ++j) {
      const double apart = std::fabs(hues[i].degrees - hues[j].degrees);
      EXPECT_GE(std::min(apart, 360 - apart), 18)
          << hues[i].name << " (" << hues[i].degrees << ") and " << hues[j].name << " ("
          << hues[j].degrees << ")";
    }
  }
}

}  // namespace
}  // namespace zk::assets_test
