// Drawing pictures in cells and cutting away what opaque pictures drawn
// later cover changes no pixel: a scene with a picture partly under an
// opaque one, one wholly under it, a translucent picture on top, a turned
// opaque one, one opaque only from a cell's edge on and a frame-shaped
// picture (scaled and flipped too) comes out as
// it does drawn whole, read back from a headless GL surface.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/scene.h"
#include "engine/render/batch_renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite.h"
#include "engine/ui/scroll_view.h"
#include "tests/render/gl_render_test_support.h"

namespace zk {
namespace {

using render_testing::GlRenderTest;

// width x height, colour from the position; alpha from `alpha_at(x, y)`.
template <typename AlphaAt>
formats::Image Picture(int width, int height, AlphaAt alpha_at) {
  formats::Image image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &image.rgba[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<uint8_t>(x * 255 / width);
      p[1] = static_cast<uint8_t>(y * 255 / height);
      p[2] = static_cast<uint8_t>(255 - x * 3);
      p[3] = alpha_at(x, y);
    }
  }
  return image;
}
template <typename AlphaAt>
formats::Image Picture(int side, AlphaAt alpha_at) {
  return Picture(side, side, alpha_at);
}

class CoveredParts : public GlRenderTest {
 protected:
  void SetUp() override {
    GlRenderTest::SetUp();
    if (IsSkipped()) return;
    WritePng("opaque.png", Picture(8, [](int, int) { return uint8_t{255}; }));
    WritePng("translucent.png", Picture(40, [](int, int) { return uint8_t{180}; }));
    // Opaque inside a soft 4-pixel border: partly clear cells round an
    // opaque middle large enough to be cut apart.
    WritePng("bordered.png", Picture(96, [](int x, int y) {
               const bool border = x < 4 || y < 4 || x >= 92 || y >= 92;
               return border ? uint8_t{120} : uint8_t{255};
             }));
    // Translucent up to a cell's edge, opaque from there: linear filtering
    // blends the last translucent column into the next cell once scaled.
    WritePng("half.png",
             Picture(96, 64, [](int x, int) { return x < 16 ? uint8_t{120} : uint8_t{255}; }));
    // An opaque disc with a soft rim on a clear square: clear corners, partly
    // clear cells round it, an opaque middle.
    WritePng("disc.png", Picture(64, [](int x, int y) {
               const float d =
                   std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f);
               return d < 26 ? uint8_t{255} : d < 30 ? uint8_t{140} : uint8_t{0};
             }));
    // A translucent frame 12 pixels wide round a clear middle.
    WritePng("frame.png", Picture(64, [](int x, int y) {
               const bool frame = x < 12 || y < 12 || x >= 52 || y >= 52;
               return frame ? uint8_t{200} : uint8_t{0};
             }));
  }
  void TearDown() override {
    Sprite::SetSplitIntoCells(true);
    GlRenderTest::TearDown();
  }
  Sprite* Add(Scene* scene, const char* file, Vec2 at, float scale = 1, float rotation = 0) {
    Sprite* s = Sprite::Create(file);
    EXPECT_NE(s, nullptr);
    if (!s) return nullptr;
    s->SetPosition(at);
    s->SetScale(scale);
    s->SetRotation(rotation);
    scene->AddChild(s);
    return s;
  }
  BatchRenderer& Renderer() { return dynamic_cast<BatchRenderer&>(Director::Get().GetRenderer()); }
  formats::Image Shot(bool saving) {
    Sprite::SetSplitIntoCells(saving);
    Renderer().SetCullCovered(saving);
    Frames(1);
    std::optional<formats::Image> shot = CaptureSurface();
    EXPECT_TRUE(shot.has_value());
    return shot ? *shot : formats::Image{};
  }
};

TEST_F(CoveredParts, CellsAndCutCoversLeaveEveryPixelAsDrawnWhole) {
  Scene* scene = Scene::Create();
  Sprite* background = Add(scene, "opaque.png", {0, 0});
  ASSERT_NE(background, nullptr);
  background->SetAnchorPoint({0, 0});
  background->SetScaleXY(kWidth / 8.0f, kHeight / 8.0f);
  Add(scene, "translucent.png", {34, 44});   // partly under the bordered picture
  Add(scene, "opaque.png", {64, 48}, 2.5f);  // wholly under its opaque middle
  Sprite* bordered = Add(scene, "bordered.png", {64, 48});
  Add(scene, "frame.png", {104, 44});  // over its right edge
  Sprite* flipped = Add(scene, "frame.png", {20, 20}, 1.5f);
  ASSERT_NE(flipped, nullptr);
  flipped->SetFlippedX(true);
  flipped->SetFlippedY(true);
  Add(scene, "half.png", {100, 76}, 1.5f);    // opaque only from its second cell on
  Add(scene, "opaque.png", {22, 72}, 4, 20);  // turned: hides nothing
  Add(scene, "translucent.png", {70, 52});    // lets the bordered picture show
  Director::Get().RunWithScene(scene);

  const formats::Image saved = Shot(true);
  const uint32_t hidden = Renderer().QuadsHidden();
  const formats::Image whole = Shot(false);
  ASSERT_NE(bordered, nullptr);
  // A middle band of three, above and below one each.
  EXPECT_EQ(bordered->GetLocalParts().size(), 5u);
  EXPECT_EQ(flipped->GetLocalParts().size(), 4u) << "the clear middle left out";
  // The picture under the bordered one's opaque middle, and the frame's
  // right band under the opaque part of the half-opaque one.
  EXPECT_EQ(hidden, 2u);
  EXPECT_EQ(Renderer().QuadsHidden(), 0u);
  ASSERT_EQ(saved.rgba.size(), whole.rgba.size());
  int differing = 0;
  for (size_t i = 0; i < saved.rgba.size(); ++i) {
    if (std::abs(saved.rgba[i] - whole.rgba[i]) > 1) ++differing;
  }
  EXPECT_EQ(differing, 0);
}

// Covers that are turned, opaque only in part or drawn under a clip, and
// turned pictures drawn in cell pieces: the same pixels as drawn whole.
TEST_F(CoveredParts, TurnedPartlyOpaqueAndClippedCoversLeaveEveryPixelAsDrawnWhole) {
  Scene* scene = Scene::Create();
  Sprite* background = Add(scene, "opaque.png", {0, 0});
  ASSERT_NE(background, nullptr);
  background->SetAnchorPoint({0, 0});
  background->SetScaleXY(kWidth / 8.0f, kHeight / 8.0f);
  Add(scene, "opaque.png", {30, 48}, 1.5f);        // under the turned picture's opaque middle
  Add(scene, "opaque.png", {98, 30}, 1.5f);        // under the clipped disc, outside the clip
  Add(scene, "bordered.png", {30, 48}, 0.8f, 17);  // turned, opaque in its middle: a cover
  Add(scene, "disc.png", {58, 70}, 0.9f, 31);      // turned, clear corners: cut into pieces
  // A list clipped to its view, a disc inside: it hides only what lies
  // inside the view, and an opaque panel drawn after the list still hides
  // what came before it.
  auto* list = ui::ScrollView::Create();
  list->SetContentSize({40, 40});
  list->SetPosition({78, 40});
  list->SetInnerContainerSize({40, 40});
  scene->AddChild(list);
  Sprite* clipped = Sprite::Create("disc.png");
  ASSERT_NE(clipped, nullptr);
  clipped->SetPosition({22, 10});
  clipped->SetScale(1.1f);
  list->AddChild(clipped);
  Add(scene, "bordered.png", {112, 10}, 0.5f);   // a panel over the background's corner
  Add(scene, "frame.png", {64, 60}, 0.9f, -23);  // turned, translucent, clear middle
  Director::Get().RunWithScene(scene);

  const formats::Image saved = Shot(true);
  const uint32_t hidden = Renderer().QuadsHidden();
  const formats::Image whole = Shot(false);
  // The picture under the turned one goes; the one under the clipped disc
  // but outside the list's view stays.
  EXPECT_EQ(hidden, 1u);
  ASSERT_EQ(saved.rgba.size(), whole.rgba.size());
  int differing = 0;
  for (size_t i = 0; i < saved.rgba.size(); ++i) {
    if (std::abs(saved.rgba[i] - whole.rgba[i]) > 1) ++differing;
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace zk
