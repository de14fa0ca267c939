// The texture cache and sprites on the null device: reuse by full path,
// purging (all versus unused) against what sprites still hold, resident
// bytes, and the one log line of a bad picture.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "tests/render/render_test_support.h"

namespace zk {
namespace {

using render_testing::LogCapture;
using render_testing::SolidImage;

// Checks how the texture cache and sprites share textures, and what geometry a sprite derives from
// a rect or a frame. The fixture writes an 8x8 and a 16x16 picture, and Resident counts bytes
// above the level noted in SetUp, so earlier textures do not disturb the sums. In the purge tests
// a sprite is retained and the release pool drained, which leaves the sprite and the cache as the
// holders to tell apart; bytes fall once neither holds a texture. SpriteTest reuses the same
// pictures for drawing, texture coordinates and trimmed frames.
class TextureCacheTest : public render_testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    WritePng("small.png", SolidImage(8, 8, {255, 0, 0, 255}));    // 256 bytes
    WritePng("large.png", SolidImage(16, 16, {0, 255, 0, 255}));  // 1024 bytes
    base_bytes_ = TextureCache::Get().GetResidentBytes();
  }
  // The difference is unsigned, so it makes sense only while the resident bytes are not below the
  // base.
  size_t Resident() const { return TextureCache::Get().GetResidentBytes() - base_bytes_; }
  size_t base_bytes_ = 0;
};

TEST_F(TextureCacheTest, SameFileGivesTheSameTextureUnderItsFullPath) {
  TextureCache& cache = TextureCache::Get();
  Texture* first = cache.AddImage("small.png");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.AddImage("small.png"), first);
  EXPECT_EQ(cache.GetCachedTextureCount(), 1u);
  EXPECT_EQ(first->GetPath(), (dir_ / "small.png").string());
  // The cache files the texture under its full path, although it was loaded by its short name.
  EXPECT_EQ(cache.GetTextureForKey((dir_ / "small.png").string()), first);
  EXPECT_EQ(first->GetPixelsWide(), 8);
  EXPECT_EQ(first->GetByteSize(), 256u);
}

TEST_F(TextureCacheTest, RemoveAllForgetsWhileSpritesKeepTheirTextures) {
  TextureCache& cache = TextureCache::Get();
  Sprite* holder = Sprite::Create("small.png");
  ASSERT_NE(holder, nullptr);
  // Keeps the sprite alive past the drain below, which gives up the pool's reference to it.
  holder->Retain();
  ASSERT_NE(cache.AddImage("large.png"), nullptr);
  ReleasePool::Drain();
  EXPECT_EQ(Resident(), 256u + 1024u);

  cache.RemoveAllTextures();
  EXPECT_EQ(cache.GetCachedTextureCount(), 0u);
  EXPECT_EQ(Resident(), 256u);  // the held one lives on
  EXPECT_EQ(holder->GetTexture()->GetPixelsWide(), 8);
  // Loading again makes a new texture: the cache no longer knows the old one.
  Texture* again = cache.AddImage("small.png");
  // The sprite still holds the old texture, so the new one cannot have reused its address and
  // comparing pointers is meaningful.
  EXPECT_NE(again, holder->GetTexture());
  // Two textures of the same file now exist, 256 bytes in the sprite and 256 in the cache.
  EXPECT_EQ(Resident(), 512u);

  holder->Release();
  // The old texture went with the sprite; what remains is the one the cache loaded again.
  EXPECT_EQ(Resident(), 256u);
}

TEST_F(TextureCacheTest, RemoveUnusedDropsOnlyWhatNothingHolds) {
  TextureCache& cache = TextureCache::Get();
  Sprite* holder = Sprite::Create("small.png");
  ASSERT_NE(holder, nullptr);
  holder->Retain();
  ASSERT_NE(cache.AddImage("large.png"), nullptr);
  // A reference still waiting in the pool would keep the sprite, and with it small.png, alive
  // after the Release further down.
  ReleasePool::Drain();

  cache.RemoveUnusedTextures();
  EXPECT_EQ(cache.GetCachedTextureCount(), 1u);
  EXPECT_NE(cache.GetTextureForKey("small.png"), nullptr);
  EXPECT_EQ(cache.GetTextureForKey("large.png"), nullptr);
  EXPECT_EQ(Resident(), 256u);

  holder->Release();
  EXPECT_EQ(Resident(), 256u);  // still cached
  // The cache is now the last holder of small.png, so this second purge drops what the first one
  // had to leave.
  cache.RemoveUnusedTextures();
  EXPECT_EQ(Resident(), 0u);
  EXPECT_EQ(cache.GetCachedTextureCount(), 0u);
}

TEST_F(TextureCacheTest, BadPicturesGiveNothingAndOneLineNamingTheFile) {
  // This file starts like a real PNG and then breaks off, while text.png does not resemble one
  // from its first byte, so refusal is tried at two different points.
  WriteBytes("corrupt.png", {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 1, 2, 3});
  WriteBytes("text.png", {'h', 'e', 'l', 'l', 'o'});
  for (const char* name : {"missing.png", "corrupt.png", "text.png"}) {
    SCOPED_TRACE(name);
    LogCapture log;
    EXPECT_EQ(TextureCache::Get().AddImage(name), nullptr);
    // A failure is not remembered: asking again through a sprite tries the file anew and logs a
    // second line.
    EXPECT_EQ(Sprite::Create(name), nullptr);
    EXPECT_EQ(log.Count(), 2u) << log.Joined();  // one per attempt
    EXPECT_NE(log.Joined().find(name), std::string::npos) << log.Joined();
  }
  EXPECT_EQ(TextureCache::Get().GetCachedTextureCount(), 0u);
}

TEST_F(TextureCacheTest, RemoveByKeyAcceptsTheGivenNameOrTheFullPath) {
  TextureCache& cache = TextureCache::Get();
  ASSERT_NE(cache.AddImage("small.png"), nullptr);
  ASSERT_NE(cache.AddImage("large.png"), nullptr);
  // One picture is removed by its short name and the other by its full path, so the count reaches
  // zero only if both forms find their entry.
  cache.RemoveTextureForKey("small.png");
  cache.RemoveTextureForKey((dir_ / "large.png").string());
  EXPECT_EQ(cache.GetCachedTextureCount(), 0u);
}

// Adds nothing to the fixture; the separate name groups the sprite tests, which use the same two
// pictures.
class SpriteTest : public TextureCacheTest {};

TEST_F(SpriteTest, SetTextureKeepsTheProgramStateAndNamesTheNewImage) {
  Sprite* sprite = Sprite::Create("small.png");
  ASSERT_NE(sprite, nullptr);
  ProgramState* state = ProgramState::Create(ProgramCache::Get().GetStandardProgram());
  sprite->SetProgramState(state);
  ASSERT_TRUE(sprite->SetTexture("large.png"));
  EXPECT_EQ(sprite->GetProgramState(), state);
  EXPECT_EQ(sprite->GetImageName(), "large.png");
  EXPECT_EQ(sprite->GetContentSize(), Size(16, 16));

  // Capturing starts after the successful change, so the count covers the failing call alone.
  LogCapture log;
  EXPECT_FALSE(sprite->SetTexture("missing.png"));
  EXPECT_EQ(log.Count(), 1u);
  EXPECT_EQ(sprite->GetImageName(), "large.png");  // unchanged
  EXPECT_EQ(sprite->GetProgramState(), state);
}

TEST_F(SpriteTest, EmptySpriteLaysOutAndDrawsNothing) {
  Sprite* empty = Sprite::Create();
  ASSERT_NE(empty, nullptr);
  Sprite* child = Sprite::Create("small.png");
  empty->AddChild(child);
  empty->SetPosition(10, 10);
  // A renderer of its own makes the count cover this small tree only, with no scene or director
  // involved.
  NullRenderer renderer;
  empty->Visit(renderer, Affine::Identity(), true);
  EXPECT_EQ(renderer.QuadsDrawn(), 1u);  // the child only
  EXPECT_EQ(empty->GetContentSize(), Size());
  // The point (4, 4) is the centre of the 8x8 child, where its anchor sits. The child is at (0, 0)
  // in a parent of no size, so the parent's position (10, 10) is all that remains.
  EXPECT_EQ(child->ConvertToWorldSpace({4, 4}), Vec2(10, 10));
}

// Texture coordinates of the corners (bottom-left, bottom-right, top-left,
// top-right) of a 4x2 rectangle at (2, 4) in a 16x16 texture.
struct UvCase {
  const char* name;
  bool rotated, flip_x, flip_y;
  float u[4], v[4];
};

TEST_F(SpriteTest, TextureCoordinatesFollowRectRotationAndFlips) {
  Texture* texture = TextureCache::Get().AddImage("large.png");
  ASSERT_NE(texture, nullptr);
  // Unturned, the rect covers 2/16 to 6/16 across and 4/16 to 6/16 down. Turned, it takes 2 texels
  // across and 4 down, so it ends at 4/16 and 8/16. The second coordinate grows downwards, which
  // is why bottom corners have the larger value.
  const float l = 2 / 16.f, r4 = 6 / 16.f, r2 = 4 / 16.f, t = 4 / 16.f, b2 = 6 / 16.f,
              b4 = 8 / 16.f;
  const UvCase cases[] = {
      {"plain", false, false, false, {l, r4, l, r4}, {b2, b2, t, t}},
      {"flip_x", false, true, false, {r4, l, r4, l}, {b2, b2, t, t}},
      {"flip_y", false, false, true, {l, r4, l, r4}, {t, t, b2, b2}},
      // Stored turned clockwise: 2 wide and 4 high in the texture.
      {"rotated", true, false, false, {l, l, r2, r2}, {t, b4, t, b4}},
  };
  for (const UvCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new sprite for each case keeps flips from carrying over.
    Sprite* sprite = Sprite::CreateWithTexture(texture, Rect(2, 4, 4, 2), c.rotated);
    ASSERT_NE(sprite, nullptr);
    sprite->SetFlippedX(c.flip_x);
    sprite->SetFlippedY(c.flip_y);
    const Quad& q = sprite->GetLocalQuad();
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(q.v[i].u, c.u[i]) << "corner " << i;
      EXPECT_FLOAT_EQ(q.v[i].v, c.v[i]) << "corner " << i;
    }
    // Rotation only concerns how the picture lies in the texture, so the turned case also measures
    // 4x2.
    EXPECT_EQ(sprite->GetContentSize(), Size(4, 2));
  }
}

TEST_F(SpriteTest, TrimmedFrameSitsAtItsOffsetInsideTheUntrimmedSize) {
  Texture* texture = TextureCache::Get().AddImage("large.png");
  SpriteFrame* frame = SpriteFrame::Create(texture, Rect(0, 0, 4, 2), false, {3, -1}, {20, 10});
  Sprite* sprite = Sprite::CreateWithSpriteFrame(frame);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetContentSize(), Size(20, 10));
  const Quad& q = sprite->GetLocalQuad();
  // The offset counts from the position that centres the rect in the original size: 3 + 8 = 11
  // across and -1 + 4 = 3 up, which puts the right edge at 15.
  EXPECT_FLOAT_EQ(q.v[0].x, 3 + (20 - 4) / 2.f);
  EXPECT_FLOAT_EQ(q.v[0].y, -1 + (10 - 2) / 2.f);
  EXPECT_FLOAT_EQ(q.v[3].x, q.v[0].x + 4);
  EXPECT_TRUE(sprite->IsFrameDisplayed(frame));
}

}  // namespace
}  // namespace zk
