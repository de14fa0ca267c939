// Each screen's picture list against what its build loads on the generated
// pack: after the screen's own prefetch its build decodes nothing on the GL
// thread, and the cache ends up holding exactly the textures a build without
// any prefetch holds, in looks that change which worn pictures are taken.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "DressupView.h"
#include "LevelScreen.h"
#include "LookState.h"
#include "MainScreen.h"
#include "MakeUpView.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_frame_cache.h"
#include "pack_fixture.h"

namespace game_e2e {
namespace {

struct ScreenCase {
  const char* name;
  zk::Scene* (*build)();
  std::function<void()> look;  // set before the build
};
void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.name;
}

void StartLook() {
  ResetLook();
}
// Items worn in every category, lashes of the last set, a later background.
void WornLook() {
  ResetLook();
  DressNo = 7;
  TopNo = 3;
  BottomNo = 2;
  WaistbandNo = 4;
  SandalNo = 5;
  BraceletNo = 2;
  HandsonNo = 3;
  CrownNo = 6;
  BgNo = 9;
  HairNo = 4;
  EarringNo = 5;
  NeckLaceNo = 6;
  LensNo = 3;
  EyeShadowNo = 4;
  GlowNo = 2;
  LipsNo = 12;
  WhicheyeBrow = 3;
  WhichEyelash = 4;
  EyelashNo = 7;
  BindiNo = 2;
  NoseRingNo = 3;
}
// Tops without a dress, no accessories: the layers that fall back to item 1.
void TopsLook() {
  ResetLook();
  TopNo = 2;
  BottomNo = 5;
  HairNo = 2;
}

class ScreenPrefetchTest : public PackTest, public testing::WithParamInterface<ScreenCase> {
 protected:
  void SetUp() override {
    PackTest::SetUp();
    UsePackPaths();
  }
  void TearDown() override {
    zk::TextureCache::Get().SetPrefetchEnabled(true);
    PackTest::TearDown();
  }
  static void ClearCaches() {
    zk::ReleasePool::Drain();
    zk::SpriteFrameCache::Get().RemoveSpriteFrames();
    zk::TextureCache::Get().RemoveAllTextures();
  }
  // Builds from empty caches; the cached keys after the build.
  std::vector<std::string> BuildAndList(bool prefetch, size_t* decoded) {
    ClearCaches();
    GetParam().look();
    zk::TextureCache& cache = zk::TextureCache::Get();
    cache.SetPrefetchEnabled(prefetch);
    const size_t before = cache.GetDecodeCount();
    zk::Scene* scene = GetParam().build();
    EXPECT_NE(scene, nullptr);
    if (decoded) *decoded = cache.GetDecodeCount() - before;
    std::vector<std::string> keys = cache.GetCachedKeys();
    scene->Retain();
    scene->Release();
    ClearCaches();
    return keys;
  }
};

TEST_P(ScreenPrefetchTest, BuildDecodesNothingAfterItsPrefetchAndCachesTheSame) {
  size_t alone = 0;
  const std::vector<std::string> without = BuildAndList(false, &alone);
  ASSERT_GT(alone, 0u) << "the build loaded no picture";
  size_t decoded = 0;
  const std::vector<std::string> with = BuildAndList(true, &decoded);
  EXPECT_EQ(decoded, 0u)
      << "pictures the screen's list does not name were decoded on the GL thread";
  EXPECT_EQ(with, without);
  EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
}

zk::Scene* Title() {
  return MainScreen::createScene();
}
zk::Scene* ModeSelect() {
  return LevelScreen::createScene();
}
zk::Scene* Dressup() {
  return DressupView::createScene();
}
zk::Scene* MakeUp() {
  return MakeUpView::createScene();
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenPrefetchTest,
                         testing::Values(ScreenCase{"Title", &Title, StartLook},
                                         ScreenCase{"ModeSelect", &ModeSelect, StartLook},
                                         ScreenCase{"DressupStart", &Dressup, StartLook},
                                         ScreenCase{"DressupWorn", &Dressup, WornLook},
                                         ScreenCase{"DressupTops", &Dressup, TopsLook},
                                         ScreenCase{"MakeUpStart", &MakeUp, StartLook},
                                         ScreenCase{"MakeUpWorn", &MakeUp, WornLook}),
                         [](const testing::TestParamInfo<ScreenCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace game_e2e
