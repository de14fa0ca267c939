// What reaches the pixels: placement, overlap order, opacity cascade and
// custom programs, read back from a headless GL surface.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite.h"
#include "tests/render/gl_render_test_support.h"

namespace zk {
namespace {

using render_testing::GlRenderTest;
using render_testing::PixelAt;
using render_testing::SolidImage;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

class GlDrawing : public GlRenderTest {
 protected:
  // Already running when a test body starts; tests add their sprites to it. It stays null when the
  // fixture is skipped.
  Scene* scene_ = nullptr;
  void SetUp() override {
    GlRenderTest::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the scene
    // would be built with no GL view set.
    if (IsSkipped()) return;
    WritePng("red.png", SolidImage(8, 8, kRed));
    WritePng("green.png", SolidImage(8, 8, kGreen));
    WritePng("blue.png", SolidImage(8, 8, kBlue));
    WritePng("white.png", SolidImage(8, 8, {255, 255, 255, 255}));
    scene_ = Scene::Create();
    Director::Get().RunWithScene(scene_);
  }
  // Pixel of the drawn frame, origin bottom-left as the scene has it.
  Color4B Pixel(int x, int y) {
    // Each call draws a fresh frame, so a test can change a node and see the effect by calling
    // this again.
    Frames(1);
    std::optional<formats::Image> shot = CaptureSurface();
    EXPECT_TRUE(shot.has_value());
    if (!shot) return {};
    // The captured image has its first row at the top, hence the flip: scene y 30 is row 96 - 1 -
    // 30 = 65.
    return PixelAt(*shot, x, kHeight - 1 - y);
  }
  // Compares colour only; the alpha in the expected values is not checked. The margin of 2 absorbs
  // rounding in blending and shaders.
  static void ExpectNear(Color4B got, Color4B want, int tolerance = 2) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
  }
};

// One transform with a pixel it must cover and one just off it. The points lie near the edges so
// that a small error shows: in "stretched", swapped scales would give [10, 18] x [10, 42] and miss
// the inside point (40, 12).
struct PlacementCase {
  const char* name;
  Vec2 position, anchor;
  float scale_x, scale_y, rotation;
  Vec2 inside, outside;  // window pixels
};

class SpritePlacement : public GlDrawing, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(SpritePlacement, ColouredSpriteLandsWhereItsTransformSays) {
  const PlacementCase& c = GetParam();
  Sprite* sprite = Sprite::Create("red.png");
  ASSERT_NE(sprite, nullptr);
  sprite->SetPosition(c.position);
  sprite->SetAnchorPoint(c.anchor);
  sprite->SetScaleXY(c.scale_x, c.scale_y);
  sprite->SetRotation(c.rotation);
  scene_->AddChild(sprite);
  // One frame and one capture serve both points, unlike Pixel(), which would draw again for each.
  Frames(1);
  std::optional<formats::Image> shot = CaptureSurface();
  ASSERT_TRUE(shot);
  auto at = [&](Vec2 p) {
    return PixelAt(*shot, static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y));
  };
  ExpectNear(at(c.inside), kRed);
  // Where nothing is drawn the surface reads black, so a sprite that strays over this point shows
  // as red.
  ExpectNear(at(c.outside), {0, 0, 0, 255});
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, SpritePlacement,
    ::testing::Values(
        // 8x8 centred at (40, 30) scaled 2: [32, 48] x [22, 38].
        PlacementCase{"centred", {40, 30}, {0.5f, 0.5f}, 2, 2, 0, {33, 23}, {50, 30}},
        // Bottom-left anchor, 4 wide and 1 high: [10, 42] x [10, 18].
        PlacementCase{"stretched", {10, 10}, {0, 0}, 4, 1, 0, {40, 12}, {20, 20}},
        // Anchored at its bottom-left and turned 90 degrees clockwise about
        // it: the 32 x 8 strip hangs below the anchor, [60, 68] x [48, 80].
        PlacementCase{"rotated", {60, 80}, {0, 0}, 4, 1, 90, {63, 50}, {75, 78}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Two sprites on the same spot, their z orders, which of them is added first, and the colour that
// must end up visible.
struct OverlapCase {
  const char* name;
  int red_z, green_z;
  bool green_added_first;
  Color4B top;
};

class Overlap : public GlDrawing, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(Overlap, ZOrderThenArrivalDecidesWhatIsOnTop) {
  const OverlapCase& c = GetParam();
  Sprite* red = Sprite::Create("red.png");
  Sprite* green = Sprite::Create("green.png");
  ASSERT_TRUE(red && green);
  // Both cover the same 32 x 32 square, [34, 66] each way, so only the drawing order decides the
  // pixel at its centre.
  for (Sprite* s : {red, green}) {
    s->SetPosition(50, 50);
    s->SetScale(4);
  }
  if (c.green_added_first) {
    scene_->AddChild(green, c.green_z);
    scene_->AddChild(red, c.red_z);
  } else {
    scene_->AddChild(red, c.red_z);
    scene_->AddChild(green, c.green_z);
  }
  ExpectNear(Pixel(50, 50), c.top);
}

// With equal z the sprite added last wins, tried both ways round. In the third case red is added
// first but its z of 1 beats 0; in the last, -1 beats -2.
INSTANTIATE_TEST_SUITE_P(
    Orders, Overlap,
    ::testing::Values(OverlapCase{"equal_z_later_wins", 0, 0, false, kGreen},
                      OverlapCase{"equal_z_later_wins_again", 0, 0, true, kRed},
                      OverlapCase{"higher_z_wins_over_arrival", 1, 0, false, kRed},
                      OverlapCase{"negative_z_below_parent_order", -1, -2, true, kRed}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(GlDrawing, ReorderAfterAddingChangesTheTop) {
  Sprite* red = Sprite::Create("red.png");
  Sprite* green = Sprite::Create("green.png");
  ASSERT_TRUE(red && green);
  for (Sprite* s : {red, green}) s->SetPosition(50, 50), s->SetScale(4);
  scene_->AddChild(red);
  scene_->AddChild(green);
  ExpectNear(Pixel(50, 50), kGreen);
  // Both sprites had z 0 and green came later, so it was on top. The change comes after a frame
  // was drawn, so the order of the children has to be worked out again.
  red->SetLocalZOrder(3);
  ExpectNear(Pixel(50, 50), kRed);
}

// A white sprite on black makes the pixel read as the opacity that reached it.
TEST_F(GlDrawing, OpacityCascadesOnlyWhenEnabled) {
  Node* parent = Node::Create();
  Sprite* sprite = Sprite::Create("white.png");
  ASSERT_TRUE(parent && sprite);
  sprite->SetPosition(30, 30);
  sprite->SetScale(4);
  parent->AddChild(sprite);
  scene_->AddChild(parent);
  parent->SetOpacity(128);
  ExpectNear(Pixel(30, 30), {255, 255, 255, 255});  // not cascading yet
  // The child has been drawn at full opacity by now, so switching the cascade on must also update
  // nodes that are already in the scene: 255 * 128 / 255 = 128.
  parent->SetCascadeOpacityEnabled(true);
  ExpectNear(Pixel(30, 30), {128, 128, 128, 255});
  sprite->SetOpacity(128);  // 128 * 128 / 255
  ExpectNear(Pixel(30, 30), {64, 64, 64, 255});
  // The node colour multiplies the white texel: red keeps the 64 that the two opacities leave,
  // green and blue drop to 0.
  sprite->SetColor({255, 0, 0});
  ExpectNear(Pixel(30, 30), {64, 0, 0, 255});
}

// A fragment shader multiplying the texel by a 3x3 matrix fed by a callback.
const char* kMatrixFragment = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform mat3 u_mix;
uniform sampler2D u_texture;
void main() {
  vec4 texel = texture2D(u_texture, v_texCoord);
  gl_FragColor = vec4(u_mix * texel.rgb, texel.a);
}
)";

TEST_F(GlDrawing, UniformCallbackChangesTheColourAndSurvivesSetTexture) {
  ShaderProgram* program = ShaderProgram::Create(StandardVertexShader(), kMatrixFragment, "mix");
  ASSERT_NE(program, nullptr);
  // The state below finds the program by this key, so it has to be in the cache first.
  ProgramCache::Get().AddProgram(program, "mix");
  // Columns: red -> green, green -> blue, blue -> red.
  const float rotate[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
  int calls = 0;
  ProgramState* state = ProgramState::CreateWithProgramKey("mix");
  ASSERT_NE(state, nullptr);
  state->SetUniformCallback("u_mix", [&](ShaderProgram* p, Uniform* u) {
    ++calls;
    p->SetUniformMatrix3(u, rotate);
  });
  Sprite* sprite = Sprite::Create("red.png");
  ASSERT_NE(sprite, nullptr);
  sprite->SetPosition(30, 30);
  sprite->SetScale(4);
  sprite->SetProgramState(state);
  scene_->AddChild(sprite);
  // A pure red texel selects the first column, (0, 1, 0), which is green.
  ExpectNear(Pixel(30, 30), kGreen);
  // Only a lower bound: the test does not depend on how often the callback runs per frame.
  EXPECT_GE(calls, 1);

  // Changing the picture must keep the custom state. The blue texel now selects the third column,
  // (1, 0, 0), so the sprite turns red; with the state lost it would be blue.
  ASSERT_TRUE(sprite->SetTexture("blue.png"));
  EXPECT_EQ(sprite->GetProgramState(), state);
  ExpectNear(Pixel(30, 30), kRed);

  // The value a tool reads is what the callback uploads.
  std::optional<std::vector<float>> value = state->GetUniformValue("u_mix");
  ASSERT_TRUE(value);
  // The nine floats come back in the order they were uploaded, column by column.
  EXPECT_EQ(*value, std::vector<float>(rotate, rotate + 9));
}

TEST_F(GlDrawing, BrokenShaderLogsTheDriverMessageOnce) {
  // Has to exist before the program is created, as it counts the messages logged from here on.
  render_testing::LogCapture log;
  ShaderProgram* program =
      ShaderProgram::Create(StandardVertexShader(), "void main() { gl_FragColor = oops; }", "bad");
  // The standard vertex shader compiles, so the undeclared name in the fragment source is what
  // fails. The result is null, and the single message must give both the program's name and the
  // failing stage.
  EXPECT_EQ(program, nullptr);
  EXPECT_EQ(log.Count(), 1u) << log.Joined();
  EXPECT_NE(log.Joined().find("bad"), std::string::npos);
  EXPECT_NE(log.Joined().find("fragment"), std::string::npos);
}

}  // namespace
}  // namespace zk
