// Render textures saved as pictures: the file is written after a later
// frame's drawing, decodes (with libjpeg itself) to the requested size and
// colours, and the callback arrives in a following frame.
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <cstdio>

#include <filesystem>

#include "engine/core/scene.h"
#include "engine/render/render_texture.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite.h"
#include "tests/render/gl_render_test_support.h"

namespace zk {
namespace {

using render_testing::GlRenderTest;
using render_testing::SolidImage;

struct Decoded {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  Color3B At(int x, int y_from_top) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y_from_top) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

// Straight libjpeg, so that our own decoder is not what checks our encoder.
Decoded DecodeWithLibjpeg(const std::string& path) {
  Decoded out;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return out;
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &out.rgb[static_cast<size_t>(info.output_scanline) * out.width * 3];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  return out;
}

void ExpectColour(Color3B got, Color3B want) {
  EXPECT_NEAR(got.r, want.r, 12);
  EXPECT_NEAR(got.g, want.g, 12);
  EXPECT_NEAR(got.b, want.b, 12);
}

class RenderTextureSave : public GlRenderTest {
 protected:
  // A scene of kWidth x kHeight: red bottom half, green top strip of 16 rows.
  Scene* BuildScene() {
    WritePng("red.png", SolidImage(kWidth, kHeight / 2, {255, 0, 0, 255}));
    WritePng("green.png", SolidImage(kWidth, 16, {0, 255, 0, 255}));
    Scene* scene = Scene::Create();
    Sprite* red = Sprite::Create("red.png");
    Sprite* green = Sprite::Create("green.png");
    red->SetAnchorPoint({0, 0});
    green->SetAnchorPoint({0, 0});
    green->SetPosition(0, kHeight - 16);
    scene->AddChild(red);
    scene->AddChild(green);
    Director::Get().RunWithScene(scene);
    return scene;
  }
};

TEST_F(RenderTextureSave, JpegDecodesToTheSizeAndColoursDrawnAndCallsBackLater) {
  Scene* scene = BuildScene();
  Frames(1);
  RenderTexture* rt = RenderTexture::Create(kWidth, kHeight);
  ASSERT_NE(rt, nullptr);
  rt->DrawNode(scene);

  uint64_t called_in_frame = 0;
  std::string got_path;
  bool got_ok = false;
  const uint64_t requested_in = Director::Get().GetFrameCount();
  ASSERT_TRUE(rt->SaveToFile("my_image.jpg", RenderTexture::Format::kJpeg,
                             [&](RenderTexture* self, const std::string& path, bool ok) {
                               EXPECT_EQ(self, rt);
                               called_in_frame = Director::Get().GetFrameCount();
                               got_path = path;
                               got_ok = ok;
                             }));
  const std::string expected = FileUtils::Get().GetWritablePath() + "my_image.jpg";
  Frames(1);  // pixels read and file written after this frame's drawing
  EXPECT_EQ(called_in_frame, 0u);
  EXPECT_TRUE(std::filesystem::exists(expected));
  Frames(1);  // the callback runs during the following frame
  EXPECT_GT(called_in_frame, requested_in);
  EXPECT_EQ(got_path, expected);
  EXPECT_TRUE(got_ok);

  const Decoded jpeg = DecodeWithLibjpeg(expected);
  ASSERT_EQ(jpeg.width, kWidth);
  ASSERT_EQ(jpeg.height, kHeight);
  ExpectColour(jpeg.At(kWidth / 2, 4), {0, 255, 0});               // top strip first
  ExpectColour(jpeg.At(kWidth / 2, kHeight / 2 - 10), {0, 0, 0});  // clear colour
  ExpectColour(jpeg.At(kWidth / 2, kHeight - 4), {255, 0, 0});     // bottom half
}

TEST_F(RenderTextureSave, PngKeepsExactPixelsAndTheTextureDrawsUpright) {
  Scene* scene = BuildScene();
  RenderTexture* rt = RenderTexture::Create(kWidth, kHeight);
  ASSERT_NE(rt, nullptr);
  rt->DrawNode(scene);
  std::optional<formats::Image> image = rt->ReadImage();
  ASSERT_TRUE(image);
  EXPECT_EQ(render_testing::PixelAt(*image, 3, 3), (Color4B{0, 255, 0, 255}));
  EXPECT_EQ(render_testing::PixelAt(*image, 3, kHeight - 3), (Color4B{255, 0, 0, 255}));

  // Shown as a node in a fresh scene, the captured picture is not upside down.
  Scene* shown = Scene::Create();
  rt->SetAnchorPoint({0, 0});
  shown->AddChild(rt);
  Director::Get().ReplaceScene(shown);
  Frames(1);
  std::optional<formats::Image> shot = CaptureSurface();
  ASSERT_TRUE(shot);
  EXPECT_EQ(render_testing::PixelAt(*shot, 3, 3), (Color4B{0, 255, 0, 255}));
}

// Read back, translucent pixels come out with straight colours wherever they
// lie (pairs of opaque pixels are skipped, an odd last one is not), and the
// JPEG written at once holds the same straight colours.
TEST_F(RenderTextureSave, TranslucentPixelsReadBackStraightAndSaveSo) {
  RenderTexture* rt = RenderTexture::Create(5, 3);  // 15 pixels: an odd one last
  ASSERT_NE(rt, nullptr);
  rt->Clear({0.25f, 0.125f, 0, 0.5f});  // premultiplied (128, 64, 0) at half alpha
  std::optional<formats::Image> image = rt->ReadImage();
  ASSERT_TRUE(image);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      const Color4B p = render_testing::PixelAt(*image, x, y);
      EXPECT_NEAR(p.r, 128, 2) << x << "," << y;
      EXPECT_NEAR(p.g, 64, 2) << x << "," << y;
      EXPECT_EQ(p.a, 128);
    }
  }
  ASSERT_TRUE(rt->WriteToFile("straight.jpg", RenderTexture::Format::kJpeg));
  const Decoded jpeg = DecodeWithLibjpeg(FileUtils::Get().GetWritablePath() + "straight.jpg");
  ASSERT_EQ(jpeg.width, 5);
  ExpectColour(jpeg.At(4, 2), {128, 64, 0});
}

TEST_F(RenderTextureSave, HostileNameWritesNothingAndReportsFailure) {
  RenderTexture* rt = RenderTexture::Create(16, 16);
  ASSERT_NE(rt, nullptr);
  render_testing::LogCapture log;
  int calls = 0;
  bool got_ok = true;
  EXPECT_FALSE(rt->SaveToFile("../escape.jpg", RenderTexture::Format::kJpeg,
                              [&](RenderTexture*, const std::string&, bool ok) {
                                ++calls;
                                got_ok = ok;
                              }));
  Frames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(got_ok);
  EXPECT_EQ(log.Count(), 1u) << log.Joined();
  EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / "escape.jpg"));
}

TEST_F(RenderTextureSave, UnwritableDirectoryReportsFalseOnce) {
  RenderTexture* rt = RenderTexture::Create(16, 16);
  ASSERT_NE(rt, nullptr);
  // A directory below a plain file can never be made.
  WriteBytes("plain_file", {1, 2, 3});
  FileUtils::Get().SetWritablePath((dir_ / "plain_file" / "sub").string() + "/");
  bool called = false, got_ok = true;
  rt->SaveToFile("my_image.jpg", RenderTexture::Format::kJpeg,
                 [&](RenderTexture*, const std::string&, bool ok) {
                   called = true;
                   got_ok = ok;
                 });
  Frames(2);
  EXPECT_TRUE(called);
  EXPECT_FALSE(got_ok);
}

}  // namespace
}  // namespace zk
