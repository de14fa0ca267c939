// What the recolouring program draws, read back from a headless GL surface.
#include <gtest/gtest.h>

#include <optional>

#include "HueManger.h"
#include "engine/core/scene.h"
#include "engine/platform/egl/egl_view.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite.h"
#include "game_test_support.h"
#include "tests/support/platform_skip.h"

namespace {

// The surface has room for two 16-pixel squares side by side: centred at x = 16 and x = 48 they
// cover 8 to 24 and 40 to 56.
constexpr int kWidth = 64;
constexpr int kHeight = 32;

class HuePixelsTest : public game_testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    std::string error;
    std::unique_ptr<zk::EglView> view = zk::EglView::Create({kWidth, kHeight}, "hue", {}, &error);
    if (!view) ZK_SKIP_WITHOUT_PLATFORM("EGL cannot be initialised here: " + error);
    // The director gets its view before the scene runs, so the frames that Pixel steps are drawn
    // to this surface.
    zk::Director::Get().SetView(std::move(view));
    scene_ = zk::Scene::Create();
    zk::Director::Get().RunWithScene(scene_);
  }
  // A 16 x 16 sprite of `color` centred at (x, 16).
  zk::Sprite* Square(const std::string& name, zk::Color4B color, float x) {
    WritePng(name, 16, 16, color);
    zk::Sprite* sprite = zk::Sprite::Create(name);
    EXPECT_NE(sprite, nullptr);
    if (!sprite) return nullptr;
    sprite->SetPosition(x, 16);
    scene_->AddChild(sprite);
    return sprite;
  }
  // Each call runs one more frame before capturing, so changes made to a sprite beforehand are in
  // the picture.
  zk::Color4B Pixel(int x, int y) {
    zk::Director::Get().MainLoop();
    std::optional<zk::formats::Image> shot = zk::CaptureSurface();
    EXPECT_TRUE(shot.has_value());
    if (!shot) return {};
    // y counts up from the bottom while the image starts with its top row, hence the flip. Pixel
    // (16, 16) is row 15, at byte (15 * 64 + 16) * 4 = 3904.
    const uint8_t* p = &shot->rgba[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  static void ExpectRgb(zk::Color4B got, int r, int g, int b) {
    EXPECT_NEAR(got.r, r, 3);
    EXPECT_NEAR(got.g, g, 3);
    EXPECT_NEAR(got.b, b, 3);
  }

  zk::Scene* scene_ = nullptr;
};

// At 120 degrees cos is -0.5 and both k and q are 0.5, so the first matrix row is (0, 1, 0) and
// pure red moves wholly into green.
TEST_F(HuePixelsTest, RedTurnsGreenAt120DegreesWhateverTheTintAndOpacity) {
  zk::Sprite* red = Square("red.png", {255, 0, 0, 255}, 16);
  ASSERT_NE(red, nullptr);
  red->SetProgramState(HueManger::create()->getHueGLProgramState(120));
  red->SetOpacity(60);
  red->SetColor({0, 0, 255});
  ExpectRgb(Pixel(16, 16), 0, 255, 0);
}

TEST_F(HuePixelsTest, GreyStaysGreyAndAlphaStillBlends) {
  zk::Sprite* grey = Square("grey.png", {128, 128, 128, 255}, 16);
  ASSERT_NE(grey, nullptr);
  grey->SetProgramState(HueManger::create()->getHueGLProgramState(77));
  // Half-transparent red over blue: the turned red must still let half the blue through.
  zk::Sprite* blue = Square("blue.png", {0, 0, 255, 255}, 48);
  // The glass is added after the blue square at the same place, so it is drawn on top and blends
  // with it.
  zk::Sprite* glass = Square("glass.png", {255, 0, 0, 128}, 48);
  ASSERT_NE(blue, nullptr);
  ASSERT_NE(glass, nullptr);
  glass->SetProgramState(HueManger::create()->getHueGLProgramState(120));
  ExpectRgb(Pixel(16, 16), 128, 128, 128);
  // Alpha 128 of 255 is about 0.502: green gets 255 * 0.502 = 128, and the blue beneath keeps 255
  // * 0.498 = 127.
  ExpectRgb(Pixel(48, 16), 0, 128, 127);
}

TEST_F(HuePixelsTest, TwoSpritesOfOneManagerBothShowItsLatestAngle) {
  HueManger* manager = HueManger::create();
  zk::Sprite* left = Square("red.png", {255, 0, 0, 255}, 16);
  zk::Sprite* right = Square("red2.png", {255, 0, 0, 255}, 48);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  left->SetProgramState(manager->getHueGLProgramState(120));
  // This second call changes the matrix that the left sprite reads too. At 240 degrees k is 0.5
  // and q is -0.5, so red's row is (0, 0, 1).
  right->SetProgramState(manager->getHueGLProgramState(240));
  // At 240 degrees red becomes blue, on both.
  ExpectRgb(Pixel(16, 16), 0, 0, 255);
  ExpectRgb(Pixel(48, 16), 0, 0, 255);
}

}  // namespace
