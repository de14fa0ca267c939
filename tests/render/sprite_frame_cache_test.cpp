// Sheets sealed in the ".pvr.ccz" container load with the process-wide key
// and are refused, with one log line and no frames, otherwise. Frame
// animations swap frames at the right steps.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/formats/plist.h"
#include "engine/formats/sheet_container.h"
#include "engine/formats/sprite_sheet.h"
#include "engine/render/animation.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "tests/render/render_test_support.h"

namespace zk {
namespace {

using render_testing::LogCapture;
using render_testing::SolidImage;

// Seals a small sheet under this key, loads it back through the sprite frame cache, and plays
// frame animations on a running scene. SheetTest writes the sealed texture and an index naming it,
// and a test must set the process-wide key before the cache can open the texture. AnimateTest puts
// a sprite showing first.png into a scene, and its tests step whole frames to see which picture is
// displayed.
constexpr formats::SheetKey kKey = {0x11111111, 0x22222222, 0x33333333, 0x44444444};

class SheetTest : public render_testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    formats::Image image = SolidImage(32, 16, {0, 0, 255, 255});
    // Sealing takes the key as an argument and does not set the process-wide one, so a test that
    // wants the sheet to open has to call SetKey itself.
    sealed_ = formats::SealSheetContainer(formats::EncodePvrRgba8888(image), kKey);
    WriteBytes("sheet.pvr.ccz", sealed_);
    formats::SheetIndex index;
    index.texture_file = "sheet.pvr.ccz";
    index.texture_size = {32, 16};
    index.frames.push_back({"eye.png", Rect(0, 0, 16, 16), {}, false, {16, 16}});
    // The offset, the rotation and an original size of 10x14 around an 8x12 rect give each field a
    // value of its own, so a field lost or swapped in loading shows up.
    index.frames.push_back({"lip.png", Rect(16, 0, 8, 12), {1, 2}, true, {10, 14}});
    const std::string text = formats::WritePlist(formats::MakeSheetIndexPlist(index));
    WriteBytes("sheet.plist", std::vector<uint8_t>(text.begin(), text.end()));
  }
  void TearDown() override {
    // The key belongs to the process, so without this it would carry over into the next test.
    formats::ClearSheetKey();
    RenderTest::TearDown();
  }
  static void SetKey(const formats::SheetKey& key) {
    for (int i = 0; i < 4; ++i) formats::SetSheetKeyPart(i, key[static_cast<size_t>(i)]);
  }
  // Kept so that tests can derive damaged copies from a good container.
  std::vector<uint8_t> sealed_;
};

TEST_F(SheetTest, SealedSheetLoadsWithTheKey) {
  SetKey(kKey);
  SpriteFrameCache& cache = SpriteFrameCache::Get();
  ASSERT_TRUE(cache.AddSpriteFramesWithFile("sheet.plist", "sheet.pvr.ccz"));
  EXPECT_EQ(cache.GetSpriteFrameCount(), 2u);
  SpriteFrame* lip = cache.GetSpriteFrameByName("lip.png");
  ASSERT_NE(lip, nullptr);
  EXPECT_EQ(lip->GetRect(), Rect(16, 0, 8, 12));
  EXPECT_TRUE(lip->IsRotated());
  EXPECT_EQ(lip->GetOffset(), Vec2(1, 2));
  EXPECT_EQ(lip->GetTexture()->GetPixelsWide(), 32);

  Sprite* sprite = Sprite::CreateWithSpriteFrameName("lip.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetImageName(), "lip.png");
  // The size comes from the frame's original 10x14, not from the 8x12 rect cut out of the texture.
  EXPECT_EQ(sprite->GetContentSize(), Size(10, 14));

  // The index alone finds its texture beside it; frames are shared.
  ASSERT_TRUE(cache.AddSpriteFramesWithFile("sheet.plist"));
  EXPECT_EQ(cache.GetSpriteFrameCount(), 2u);
  // One removal is enough even though the same index was loaded twice.
  cache.RemoveSpriteFramesFromFile("sheet.plist");
  EXPECT_EQ(cache.GetSpriteFrameByName("eye.png"), nullptr);
}

TEST_F(SheetTest, RefusedSheetsLogOnceNameTheFileAndAddNoFrames) {
  // The first half keeps the container's opening bytes intact, so the loader has to notice that
  // the rest is gone.
  std::vector<uint8_t> truncated(sealed_.begin(), sealed_.begin() + sealed_.size() / 2);
  WriteBytes("truncated.pvr.ccz", truncated);
  std::vector<uint8_t> flipped = sealed_;
  // Flips a single bit in the middle and keeps the length, so a size check alone cannot tell this
  // file from the good one.
  flipped[flipped.size() / 2] ^= 0x40;
  WriteBytes("flipped.pvr.ccz", flipped);
  struct Case {
    const char* name;
    bool set_key;
    formats::SheetKey key;
    const char* texture;
  } cases[] = {
      {"wrong key", true, {1, 2, 3, 4}, "sheet.pvr.ccz"},
      {"no key", false, {}, "sheet.pvr.ccz"},
      {"truncated", true, kKey, "truncated.pvr.ccz"},
      {"damaged", true, kKey, "flipped.pvr.ccz"},
      {"missing texture", true, kKey, "absent.pvr.ccz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before may have left its key set: without this, "no key" would run with the key of
    // "wrong key".
    formats::ClearSheetKey();
    if (c.set_key) SetKey(c.key);
    LogCapture log;
    // The texture named here takes the place of the one in the index, so one good index serves all
    // the cases and only the texture or the key can be at fault.
    EXPECT_FALSE(SpriteFrameCache::Get().AddSpriteFramesWithFile("sheet.plist", c.texture));
    EXPECT_EQ(SpriteFrameCache::Get().GetSpriteFrameCount(), 0u);
    EXPECT_EQ(log.Count(), 1u) << log.Joined();
    EXPECT_NE(log.Joined().find(c.texture), std::string::npos) << log.Joined();
  }
}

TEST_F(SheetTest, MalformedIndexLogsOnceAndAddsNothing) {
  // With the right key set, the index is the only thing left to refuse.
  SetKey(kKey);
  WriteBytes("broken.plist", {'<', 'p', 'l', 'i', 's', 't', '>'});
  LogCapture log;
  EXPECT_FALSE(SpriteFrameCache::Get().AddSpriteFramesWithFile("broken.plist"));
  EXPECT_EQ(log.Count(), 1u) << log.Joined();
  EXPECT_NE(log.Joined().find("broken.plist"), std::string::npos);
  EXPECT_EQ(SpriteFrameCache::Get().GetSpriteFrameCount(), 0u);
}

class AnimateTest : public render_testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // The three pictures differ in size as well as colour, so the content size also tells which
    // one is displayed.
    WritePng("first.png", SolidImage(4, 4, {255, 0, 0, 255}));
    WritePng("second.png", SolidImage(6, 2, {0, 255, 0, 255}));
    WritePng("third.png", SolidImage(2, 2, {0, 0, 255, 255}));
    Scene* scene = Scene::Create();
    Director::Get().RunWithScene(scene);
    sprite_ = Sprite::Create("first.png");
    scene->AddChild(sprite_);
    Frames(1);
  }
  Animate* Make(const std::vector<std::string>& files, float delay, bool restore) {
    Animation* animation = Animation::Create();
    // EXPECT_TRUE rather than ASSERT_TRUE, because the fatal form cannot be used in a function
    // that returns a value.
    for (const std::string& f : files) EXPECT_TRUE(animation->AddSpriteFrameWithFile(f));
    animation->SetDelayPerUnit(delay);
    animation->SetRestoreOriginalFrame(restore);
    return Animate::Create(animation);
  }
  // Not owned here: the sprite lives as a child of the running scene.
  Sprite* sprite_ = nullptr;
};

TEST_F(AnimateTest, OneFrameAnimationKeepsTheNewImage) {
  Animate* animate = Make({"second.png"}, 0.1f, false);
  ASSERT_NE(animate, nullptr);
  EXPECT_FLOAT_EQ(animate->GetDuration(), 0.1f);
  sprite_->RunAction(animate);
  Frames(1);  // first step
  EXPECT_EQ(sprite_->GetImageName(), "second.png");
  EXPECT_EQ(sprite_->GetContentSize(), Size(6, 2));
  // Ten more frames add about 0.17 s, well past the 0.1 s duration, so the action has ended and,
  // with restoring off, its last picture stays.
  Frames(10);
  EXPECT_EQ(sprite_->GetNumberOfRunningActions(), 0u);
  EXPECT_EQ(sprite_->GetImageName(), "second.png");
}

TEST_F(AnimateTest, FramesChangeOnTheirDelaysAndRestoreWhenAsked) {
  Animate* animate = Make({"second.png", "third.png"}, 0.1f, true);
  ASSERT_NE(animate, nullptr);
  sprite_->RunAction(animate);
  Frames(1);
  EXPECT_EQ(sprite_->GetImageName(), "second.png");
  Frames(6);  // 7/60 s > 0.1 s
  EXPECT_EQ(sprite_->GetImageName(), "third.png");
  // At least 16/60 s, about 0.27 s, have now passed, more than the two delays of 0.1 s together.
  Frames(10);
  EXPECT_EQ(sprite_->GetNumberOfRunningActions(), 0u);
  EXPECT_EQ(sprite_->GetContentSize(), Size(4, 4));  // the original frame is back
  EXPECT_EQ(sprite_->GetImageName(), "first.png");
}

TEST_F(AnimateTest, CloneAndReverseReplayTheFrames) {
  Animate* animate = Make({"second.png", "third.png"}, 0.1f, false);
  ASSERT_NE(animate, nullptr);
  auto* reversed = dynamic_cast<Animate*>(animate->Reverse());
  ASSERT_NE(reversed, nullptr);
  // The reversed action holds its own frame list in the opposite order, so the last file given to
  // Make comes first.
  EXPECT_EQ(reversed->GetAnimation()->GetFrames().front()->GetName(), "third.png");
  auto* clone = dynamic_cast<Animate*>(animate->Clone());
  ASSERT_NE(clone, nullptr);
  EXPECT_FLOAT_EQ(clone->GetDuration(), animate->GetDuration());
}

}  // namespace
}  // namespace zk
