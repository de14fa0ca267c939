// Drawing only the visible part of a picture changes no pixel: a loose
// picture with a clear margin and a sheet frame stored trimmed come out as
// the whole picture does, under scale, rotation and flips, read back from a
// headless GL surface.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/scene.h"
#include "engine/formats/visible_bounds.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"
#include "tests/render/gl_render_test_support.h"

namespace zk {
namespace {

using render_testing::GlRenderTest;

// 30 x 20 with a soft-edged blob off centre: clear margins of different
// widths on each side, and partly clear pixels along the blob's edge, which
// linear filtering blends with their clear neighbours.
formats::Image MarginedPicture() {
  formats::Image image;
  image.width = 30;
  image.height = 20;
  image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
  for (int y = 3; y < 15; ++y) {
    for (int x = 9; x < 26; ++x) {
      uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
      const bool edge = y == 3 || y == 14 || x == 9 || x == 25;
      p[0] = static_cast<uint8_t>(x * 9);
      p[1] = static_cast<uint8_t>(y * 12);
      p[2] = 200;
      p[3] = edge ? 90 : 255;
    }
  }
  return image;
}

struct Pose {
  const char* name;
  Vec2 anchor;
  float scale_x, scale_y, rotation;
  bool flip_x, flip_y;
};

class TrimmedDrawing : public GlRenderTest, public ::testing::WithParamInterface<Pose> {
 protected:
  void SetUp() override {
    GlRenderTest::SetUp();
    if (IsSkipped()) return;
    WritePng("margined.png", MarginedPicture());
    scene_ = Scene::Create();
    Director::Get().RunWithScene(scene_);
  }
  void TearDown() override {
    Sprite::SetDrawVisiblePartOnly(true);
    GlRenderTest::TearDown();
  }
  void Place(Sprite* sprite) {
    const Pose& pose = GetParam();
    sprite->SetPosition({64, 48});
    sprite->SetAnchorPoint(pose.anchor);
    sprite->SetScaleXY(pose.scale_x, pose.scale_y);
    sprite->SetRotation(pose.rotation);
    sprite->SetFlippedX(pose.flip_x);
    sprite->SetFlippedY(pose.flip_y);
    scene_->AddChild(sprite);
  }
  formats::Image Shot(bool visible_part_only) {
    Sprite::SetDrawVisiblePartOnly(visible_part_only);
    Frames(1);
    std::optional<formats::Image> shot = CaptureSurface();
    EXPECT_TRUE(shot.has_value());
    return shot ? *shot : formats::Image{};
  }
  static void ExpectSamePixels(const formats::Image& a, const formats::Image& b) {
    ASSERT_EQ(a.rgba.size(), b.rgba.size());
    int differing = 0, painted = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) {
      if (std::abs(a.rgba[i] - b.rgba[i]) > 1) ++differing;
      if (i % 4 != 3 && b.rgba[i] != 0) ++painted;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(painted, 100) << "the picture must be on the surface";
  }
  Scene* scene_ = nullptr;
};

TEST_P(TrimmedDrawing, ALoosePictureLeavesItsClearMarginOutAndLooksTheSame) {
  Sprite* sprite = Sprite::Create("margined.png");
  ASSERT_NE(sprite, nullptr);
  Place(sprite);
  const formats::Image trimmed = Shot(true);
  const Quad& q = sprite->GetLocalQuad();
  // The blob's 17 x 12 with the filter's pixel on each side; the content
  // (and so anchor, hit box and bounding box) stays the whole picture.
  EXPECT_FLOAT_EQ(std::abs(q.v[1].x - q.v[0].x), 19);
  EXPECT_FLOAT_EQ(std::abs(q.v[2].y - q.v[0].y), 14);
  EXPECT_EQ(sprite->GetContentSize(), Size(30, 20));
  const formats::Image whole = Shot(false);
  EXPECT_FLOAT_EQ(std::abs(sprite->GetLocalQuad().v[1].x - sprite->GetLocalQuad().v[0].x), 30);
  ExpectSamePixels(trimmed, whole);
}

TEST_P(TrimmedDrawing, ATrimmedSheetFrameSitsAtItsOffsetAndFlipsAboutTheWholePicture) {
  // The blob's visible part stored alone at (5, 7) of a sheet, recorded as a
  // sheet's index records it: the offset from the untrimmed centre to the
  // stored part's centre, y up.
  const formats::Image picture = MarginedPicture();
  const formats::PixelRect kept =
      formats::WithFilterMargin(formats::FindVisibleBounds(picture), picture.width, picture.height);
  formats::Image sheet;
  sheet.width = 40;
  sheet.height = 32;
  sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
  for (int row = 0; row < kept.height; ++row) {
    std::copy_n(&picture.rgba[(static_cast<size_t>(kept.y + row) * picture.width + kept.x) * 4],
                kept.width * 4, &sheet.rgba[(static_cast<size_t>(7 + row) * sheet.width + 5) * 4]);
  }
  WritePng("sheet.png", sheet);
  Texture* texture = TextureCache::Get().AddImage("sheet.png");
  ASSERT_NE(texture, nullptr);
  const Vec2 offset(kept.x + kept.width / 2.0f - picture.width / 2.0f,
                    picture.height / 2.0f - kept.y - kept.height / 2.0f);
  SpriteFrame* frame = SpriteFrame::Create(
      texture, Rect(5, 7, static_cast<float>(kept.width), static_cast<float>(kept.height)), false,
      offset, Size(30, 20));
  ASSERT_NE(frame, nullptr);

  Sprite* from_sheet = Sprite::CreateWithSpriteFrame(frame);
  ASSERT_NE(from_sheet, nullptr);
  Place(from_sheet);
  const formats::Image trimmed = Shot(true);
  from_sheet->RemoveFromParent();
  Sprite* whole = Sprite::Create("margined.png");
  ASSERT_NE(whole, nullptr);
  Place(whole);
  ExpectSamePixels(trimmed, Shot(false));
}

INSTANTIATE_TEST_SUITE_P(
    Poses, TrimmedDrawing,
    ::testing::Values(Pose{"plain", {0.5f, 0.5f}, 1, 1, 0, false, false},
                      Pose{"scaled_flipped_x", {0.5f, 0.5f}, 2.5f, 2, 0, true, false},
                      Pose{"corner_anchor_flipped_y", {0, 0}, 1.5f, 1.5f, 0, false, true},
                      Pose{"turned_both_flips", {0.3f, 0.7f}, 2, 2, 30, true, true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace zk
