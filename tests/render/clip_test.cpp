// A clip rectangle limits drawing: the scroll view's view rectangle hides the
// parts of its children that lie outside it.
#include "engine/core/scene.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite.h"
#include "engine/ui/scroll_view.h"
#include "tests/render/gl_render_test_support.h"

namespace zk {
namespace {

using render_testing::GlRenderTest;
using render_testing::PixelAt;
using render_testing::SolidImage;

class ClipTest : public GlRenderTest {};

TEST_F(ClipTest, ScrollViewShowsItsChildrenOnlyInsideItsViewRectangle) {
  WritePng("red.png", SolidImage(100, 80, {255, 0, 0, 255}));
  Scene* scene = Scene::Create();
  // View: 40 x 40 pixels at (20, 20), bottom-left origin.
  ui::ScrollView* view = ui::ScrollView::Create();
  view->SetContentSize({40, 40});
  view->SetPosition({20, 20});
  view->SetInnerContainerSize({40, 40});
  scene->AddChild(view);
  Sprite* big = Sprite::Create("red.png");  // covers far more than the view
  ASSERT_NE(big, nullptr);
  big->SetAnchorPoint({0, 0});
  big->SetPosition({-10, -10});
  view->AddChild(big);
  Director::Get().RunWithScene(scene);
  Frames(2);
  std::optional<formats::Image> shot = CaptureSurface();
  ASSERT_TRUE(shot);
  // Rows count from the top of the 96-pixel surface.
  auto at = [&](int x, int y_from_bottom) {
    return PixelAt(*shot, x, kHeight - 1 - y_from_bottom);
  };
  EXPECT_EQ(at(30, 30).r, 255);  // inside the view
  EXPECT_EQ(at(59, 59).r, 255);  // its top-right corner pixel
  EXPECT_EQ(at(15, 30).r, 0);    // left of the view, where the sprite also lies
  EXPECT_EQ(at(30, 65).r, 0);    // above it
  EXPECT_EQ(at(62, 30).r, 0);    // right of it

  // With clipping off the sprite shows in full.
  view->SetClippingEnabled(false);
  Frames(1);
  shot = CaptureSurface();
  ASSERT_TRUE(shot);
  EXPECT_EQ(at(15, 30).r, 255);
  EXPECT_EQ(at(30, 65).r, 255);
}

}  // namespace
}  // namespace zk
