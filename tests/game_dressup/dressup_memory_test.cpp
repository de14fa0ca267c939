// What the dress-up screen keeps resident: after entering, the live texture
// bytes are exactly those of the textures its nodes draw with.
#include <set>

#include "engine/particles/particle_system.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "tests/game_dressup/dressup_fixture.h"

namespace dressup_testing {
namespace {

void CollectDrawnTextures(const zk::Node* node, std::set<const zk::Texture*>& out) {
  if (auto* sprite = dynamic_cast<const zk::Sprite*>(node); sprite && sprite->GetTexture()) {
    out.insert(sprite->GetTexture());
  }
  if (auto* particles = dynamic_cast<const zk::ParticleSystem*>(node);
      particles && particles->GetTexture()) {
    out.insert(particles->GetTexture());
  }
  for (const zk::Node* child : node->GetChildren()) CollectDrawnTextures(child, out);
}

using DressupMemoryTest = DressupTest;

TEST_F(DressupMemoryTest, ResidentBytesAreWhatTheScreenDraws) {
  // A two-piece with accessories: every layer replaces its first image.
  DressNo = 0;
  TopNo = 3;
  BottomNo = 2;
  HandsonNo = 4;
  HairNo = 5;
  ASSERT_NE(Open(), nullptr);
  zk::ReleasePool::Drain();

  std::set<const zk::Texture*> held;
  CollectDrawnTextures(zk::Director::Get().GetRunningScene(), held);
  // Drawn or held off the tree: the skeleton's atlas page (drawn by the
  // skeleton node itself) and the music toggle's state not shown.
  ASSERT_TRUE(Sound_flag);
  for (const char* file : {"Zelki_char_ps.png", "btn_game_music_off_normal.png"}) {
    const zk::Texture* texture =
        zk::TextureCache::Get().GetTextureForKey(zk::FileUtils::Get().FullPathForFilename(file));
    ASSERT_NE(texture, nullptr) << file;
    held.insert(texture);
  }

  size_t held_bytes = 0;
  for (const zk::Texture* t : held) held_bytes += t->GetByteSize();
  EXPECT_EQ(zk::TextureCache::Get().GetResidentBytes(), held_bytes)
      << zk::TextureCache::Get().GetCachedTextureInfo();
  EXPECT_EQ(zk::Texture::GetLiveCount(), held.size());
  // The first images the layers were created with are gone.
  for (const char* first :
       {"bottom_4.png", "top_4_front.png", "hand_on_11.png", "dress_7_front_gold.png"}) {
    EXPECT_EQ(
        zk::TextureCache::Get().GetTextureForKey(zk::FileUtils::Get().FullPathForFilename(first)),
        nullptr)
        << first;
  }
}

}  // namespace
}  // namespace dressup_testing
