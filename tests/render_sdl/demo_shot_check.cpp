/*
 * Samples a few window points and one patch of text in a picture, and collects a message for each
 * check that fails. The size is checked first and a mismatch ends the run, because the sample
 * points come from the window's layout and index straight into the pixels. The later checks do not
 * depend on each other, so one call can report several problems.
 */
#include "tests/render_sdl/demo_shot_check.h"

#include <cstdio>
#include <cstdlib>

#include "tools/engine_demo/demo_assets.h"
#include "tools/engine_demo/demo_layout.h"

namespace zk::demo::testing {
namespace {

constexpr int kTolerance = 3;

// Window points count y upwards while the rows are stored from the top, hence the flip: in a
// picture 600 high, y 0 is row 599 and y 300 is row 299. The point must lie inside the picture;
// nothing here checks it.
Color4B PixelAt(const formats::Image& shot, Vec2 window_point) {
  const int x = static_cast<int>(window_point.x);
  const int y = shot.height - 1 - static_cast<int>(window_point.y);
  const uint8_t* p = &shot.rgba[(static_cast<size_t>(y) * shot.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Alpha is left out, and a difference of exactly kTolerance still passes.
bool Near(Color4B a, Color4B b) {
  return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
         std::abs(a.b - b.b) <= kTolerance;
}

std::string Describe(Color4B c) {
  char text[32];
  std::snprintf(text, sizeof text, "(%d, %d, %d)", c.r, c.g, c.b);
  return text;
}

}  // namespace

std::vector<std::string> CheckDemoScreenshot(const formats::Image& shot) {
  std::vector<std::string> problems;
  if (shot.width != static_cast<int>(kWindowSize.width) ||
      shot.height != static_cast<int>(kWindowSize.height)) {
    problems.push_back("size " + std::to_string(shot.width) + " x " + std::to_string(shot.height) +
                       ", expected 800 x 600");
    return problems;
  }
  const Color4B sprite = PixelAt(shot, ContentCentre(Panel::kSprite));
  if (!Near(sprite, kSpriteColor)) {
    problems.push_back("sprite centre is " + Describe(sprite) + ", expected " +
                       Describe(kSpriteColor));
  }
  // The white text "Zelkiana" spans about 150 x 30 pixels around the centre.
  const Vec2 label = ContentCentre(Panel::kLabel);
  // The patch is 141 x 31, 4371 pixels, of which 300 must be bright in all three channels. Dimmer
  // pixels on the edges of the letters do not count.
  int text_pixels = 0;
  for (int dy = -15; dy <= 15; ++dy) {
    for (int dx = -70; dx <= 70; ++dx) {
      const Color4B c = PixelAt(shot, {label.x + dx, label.y + dy});
      if (c.r > 200 && c.g > 200 && c.b > 200) ++text_pixels;
    }
  }
  if (text_pixels < 300) {
    problems.push_back("only " + std::to_string(text_pixels) +
                       " white text pixels in the label panel");
  }
  // With y upwards, minus 60 is below the centre, well clear of the 15 rows searched for text.
  const Color4B beside = PixelAt(shot, {label.x, label.y - 60});
  if (!Near(beside, kPanelColor)) {
    problems.push_back("label panel below the text is " + Describe(beside) + ", expected " +
                       Describe(kPanelColor));
  }
  const Color4B gap = PixelAt(shot, {2, kWindowSize.height / 2});
  if (!Near(gap, kBackgroundColor)) {
    problems.push_back("background is " + Describe(gap) + ", expected " +
                       Describe(kBackgroundColor));
  }
  return problems;
}

}  // namespace zk::demo::testing
