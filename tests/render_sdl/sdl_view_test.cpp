// The SDL window view on SDL's "offscreen" video driver (no X server): it
// must give an OpenGL ES 2 context with at least the requested attributes,
// and a sprite drawn through it must read back in its colour.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/batch_renderer.h"
#include "engine/render/program_cache.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/view/sdl/sdl_view.h"
#include "tests/support/platform_skip.h"

namespace zk {

// Readable test names and failure messages.
void PrintTo(const ContextAttributes& a, std::ostream* os) {
  *os << "rgba " << a.red << a.green << a.blue << a.alpha << " depth " << a.depth << " stencil "
      << a.stencil;
}

namespace {

class SdlViewOffscreen : public ::testing::TestWithParam<ContextAttributes> {
 protected:
  void SetUp() override {
    Director::Reset();
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The GL library stays loaded for the whole process: SDL unloads it with
    // its last window, which orphans the driver's one-time allocations.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
  }
  void TearDown() override {
    Director::Reset();
    ReleasePool::Drain();
    ProgramCache::Get().RemoveAll();
    view_.reset();
    ::unsetenv("SDL_VIDEODRIVER");
  }
  // Skips the test when the driver cannot give a context here.
  void OpenView(Size frame) {
    std::string error;
    SdlView::Options options;
    options.frame = frame;
    options.resizable = false;
    view_ = SdlView::Create("offscreen test", GetParam(), options, &error);
    if (!view_)
      ZK_SKIP_WITHOUT_PLATFORM("SDL offscreen driver gives no GLES 2 context here: " + error);
  }
  static int Attribute(SDL_GLattr attr) {
    int value = -1;
    EXPECT_EQ(SDL_GL_GetAttribute(attr, &value), 0) << SDL_GetError();
    return value;
  }

  std::unique_ptr<SdlView> view_;
};

TEST_P(SdlViewOffscreen, ContextIsGles2WithTheRequestedAttributes) {
  OpenView({64, 48});
  if (IsSkipped()) return;
  const ContextAttributes& want = GetParam();
  EXPECT_EQ(Attribute(SDL_GL_CONTEXT_PROFILE_MASK), SDL_GL_CONTEXT_PROFILE_ES);
  EXPECT_GE(Attribute(SDL_GL_CONTEXT_MAJOR_VERSION), 2);
  EXPECT_GE(Attribute(SDL_GL_RED_SIZE), want.red);
  EXPECT_GE(Attribute(SDL_GL_GREEN_SIZE), want.green);
  EXPECT_GE(Attribute(SDL_GL_BLUE_SIZE), want.blue);
  EXPECT_GE(Attribute(SDL_GL_ALPHA_SIZE), want.alpha);
  EXPECT_GE(Attribute(SDL_GL_DEPTH_SIZE), want.depth);
  EXPECT_GE(Attribute(SDL_GL_STENCIL_SIZE), want.stencil);
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  ASSERT_NE(version, nullptr);
  EXPECT_NE(std::string(version).find("OpenGL ES"), std::string::npos) << version;
  EXPECT_EQ(view_->GetFrameSize(), Size(64, 48));
  EXPECT_EQ(GetCurrentDevice(), view_->GetDevice());
}

TEST_P(SdlViewOffscreen, DrawnSpriteReadsBackInItsColour) {
  constexpr int kW = 96, kH = 64;
  OpenView({kW, kH});
  if (IsSkipped()) return;
  auto* batch = dynamic_cast<BatchRenderer*>(view_->GetRenderer());
  ASSERT_NE(batch, nullptr);
  batch->SetClearColor({0, 0, 1, 1});
  Director::Get().SetView(std::move(view_));
  ASSERT_EQ(Director::Get().GetWinSize(), Size(kW, kH));

  const std::vector<uint8_t> rgba = [] {
    std::vector<uint8_t> px(size_t{20} * 10 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
      px[i] = 230, px[i + 1] = 120, px[i + 2] = 20, px[i + 3] = 255;
    }
    return px;
  }();
  Texture* texture = Texture::CreateWithRgba(20, 10, rgba.data());
  ASSERT_NE(texture, nullptr);
  Sprite* sprite = Sprite::CreateWithTexture(texture);
  ASSERT_NE(sprite, nullptr);
  sprite->SetPosition(30, 20);  // covers x 20..40, y 15..25 from the bottom
  Scene* scene = Scene::Create();
  scene->AddChild(sprite);
  Director::Get().RunWithScene(scene);
  // A presented frame first, then one read before presenting.
  Director::Get().MainLoop(1.0f / 60);
  Renderer& renderer = Director::Get().GetRenderer();
  renderer.BeginFrame();
  Director::Get().DrawScene(renderer);
  renderer.EndFrame();
  const std::optional<formats::Image> shot = CaptureSurface();
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, kW);
  ASSERT_EQ(shot->height, kH);
  auto at = [&](int x, int y_from_bottom) {
    const uint8_t* p = &shot->rgba[(static_cast<size_t>(kH - 1 - y_from_bottom) * kW + x) * 4];
    return Color4B{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(at(30, 20), (Color4B{230, 120, 20, 255}));
  EXPECT_EQ(at(21, 16), (Color4B{230, 120, 20, 255}));
  EXPECT_EQ(at(5, 5), (Color4B{0, 0, 255, 255}));
  EXPECT_EQ(at(30, 40), (Color4B{0, 0, 255, 255}));  // above the sprite
  EXPECT_EQ(renderer.QuadsDrawn(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Attributes, SdlViewOffscreen,
                         ::testing::Values(ContextAttributes{},
                                           ContextAttributes{8, 8, 8, 0, 16, 0, 0}),
                         [](const ::testing::TestParamInfo<ContextAttributes>& param_info) {
                           return param_info.param.alpha == 8 ? std::string("Default")
                                                              : std::string("NoAlphaNoStencil");
                         });

}  // namespace
}  // namespace zk
