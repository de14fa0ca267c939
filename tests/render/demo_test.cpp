// A small scene drawn headless: a plain sprite, a frame of a sealed sheet and
// a sprite recoloured by a hue-rotation shader; the frame is written as
// "render_demo.png" in the build directory for people to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/scene.h"
#include "engine/formats/plist.h"
#include "engine/formats/sheet_container.h"
#include "engine/formats/sprite_sheet.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "tests/render/gl_render_test_support.h"

namespace zk {
namespace {

using render_testing::PixelAt;
using render_testing::SolidImage;

// The vertex colour is not read, so the output depends on the texel and u_hue alone; alpha passes
// through unchanged.
const char* kHueFragment = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform mat3 u_hue;
uniform sampler2D u_texture;
void main() {
  vec4 pixColor = texture2D(u_texture, v_texCoord);
  vec3 rgbColor = u_hue * pixColor.rgb;
  gl_FragColor = vec4(rgbColor, pixColor.a);
}
)";

// Rotation about the grey axis (rows), uploaded untransposed.
std::array<float, 9> HueRows(float degrees) {
  // The nine values are written row by row, but an untransposed GL upload takes each group of
  // three as a column. The first group is therefore what pure red turns into.
  const float t = degrees * kPi / 180, c = std::cos(t), s = std::sin(t);
  // For 120 degrees c = -0.5, k = 0.5 and q = 0.5, so c + k = 0, k + q = 1 and k - q = 0. The
  // first group is then {0, 1, 0}: red becomes green. Each group sums to c + 3k = 1, which keeps
  // greys as they are.
  const float k = (1 - c) / 3, q = s / std::sqrt(3.0f);
  return {c + k, k + q, k - q, k - q, c + k, k + q, k + q, k - q, c + k};
}

class Demo : public render_testing::GlRenderTest {};

TEST_F(Demo, SpriteSheetFrameAndHueShaderInOneScreenshot) {
  WritePng("red.png", SolidImage(16, 16, {255, 0, 0, 255}));
  constexpr formats::SheetKey key = {7, 8, 9, 10};
  // Reading the sheet back needs the same four parts that seal it below, so they are set before
  // the frames are added.
  for (int i = 0; i < 4; ++i) formats::SetSheetKeyPart(i, key[static_cast<size_t>(i)]);
  formats::Image sheet = SolidImage(16, 16, {0, 0, 255, 255});
  WriteBytes("demo.pvr.ccz", formats::SealSheetContainer(formats::EncodePvrRgba8888(sheet), key));
  formats::SheetIndex index;
  index.texture_file = "demo.pvr.ccz";
  index.texture_size = {16, 16};
  // The only frame spans the whole 16 x 16 sheet, so the sprite made from it is solid blue.
  index.frames.push_back({"blue.png", Rect(0, 0, 16, 16), {}, false, {16, 16}});
  const std::string plist = formats::WritePlist(formats::MakeSheetIndexPlist(index));
  WriteBytes("demo.plist", std::vector<uint8_t>(plist.begin(), plist.end()));
  ASSERT_TRUE(SpriteFrameCache::Get().AddSpriteFramesWithFile("demo.plist"));

  ShaderProgram* hue = ShaderProgram::Create(StandardVertexShader(), kHueFragment, "hue");
  ASSERT_NE(hue, nullptr);
  ProgramCache::Get().AddProgram(hue, "hue_demo");
  const std::array<float, 9> rows = HueRows(120);
  ProgramState* state = ProgramState::Create(hue);
  // The callback holds its own copy of the matrix, since it runs later, while a frame is drawn.
  state->SetUniformCallback(
      "u_hue", [rows](ShaderProgram* p, Uniform* u) { p->SetUniformMatrix3(u, rows.data()); });

  Scene* scene = Scene::Create();
  Sprite* plain = Sprite::Create("red.png");
  Sprite* framed = Sprite::CreateWithSpriteFrameName("blue.png");
  Sprite* tinted = Sprite::Create("red.png");
  ASSERT_TRUE(plain && framed && tinted);
  plain->SetPosition(20, 48);
  framed->SetPosition(64, 48);
  tinted->SetPosition(108, 48);
  tinted->SetProgramState(state);
  scene->AddChild(plain);
  scene->AddChild(framed);
  scene->AddChild(tinted);
  Director::Get().RunWithScene(scene);
  Frames(1);

  const std::string path = (std::filesystem::current_path() / "render_demo.png").string();
  ASSERT_TRUE(SaveScreenshotPng(path));
  // The checks run on the decoded file rather than on a capture in memory, so writing the PNG is
  // tested too.
  std::optional<std::vector<uint8_t>> bytes = FileUtils::Get().ReadFile(path);
  ASSERT_TRUE(bytes);
  std::optional<formats::Image> shot = formats::DecodePng(*bytes, path);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, kWidth);
  ASSERT_EQ(shot->height, kHeight);
  // Image rows count from the top and scene positions from the bottom: 96 - 1 - 48 = 47.
  const int y = kHeight - 1 - 48;
  EXPECT_EQ(PixelAt(*shot, 20, y), (Color4B{255, 0, 0, 255}));
  EXPECT_EQ(PixelAt(*shot, 64, y), (Color4B{0, 0, 255, 255}));
  const Color4B turned = PixelAt(*shot, 108, y);  // red turned 120 degrees is green
  // The matrix comes from rounded sines and cosines and is applied at mediump, so the turned
  // colour gets a margin of 2.
  EXPECT_LE(turned.r, 2);
  EXPECT_GE(turned.g, 253);
  EXPECT_LE(turned.b, 2);
  formats::ClearSheetKey();
}

}  // namespace
}  // namespace zk
