// The game on the generated asset pack: the pack's folder lies where the
// host's cache path puts the unpacked archive, so the screens load the real
// pictures, particle definitions and sounds. Helpers read what the texture
// cache and the running scene hold, to check that each screen change leaves
// only the new screen's art alive.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Classes/AppDelegate.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/driver/headless_driver.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/file_utils.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/text/label.h"
#include "tests/game/game_test_support.h"

namespace game_e2e {

// The pack's folder holds the archive's files as the host unpacks them:
// flat, straight under the cache path.
inline std::filesystem::path PackDir() {
  return std::filesystem::path(ZK_ASSET_DIR);
}

// The first child of the running scene as the screen class, or nullptr while
// another screen runs (also during a fade, whose scene is the transition): an
// answer, not a failure, so that steps can wait for a screen. A test that goes
// on to use the screen asserts on it first.
template <class T>
T* RunningScreen() {
  zk::Scene* scene = zk::Director::Get().GetRunningScene();
  if (!scene || scene->GetChildren().empty()) return nullptr;
  return dynamic_cast<T*>(scene->GetChildren().front());
}

// Every texture a node of the subtree draws with.
inline void CollectTextures(const zk::Node* node, std::set<const zk::Texture*>& out) {
  const zk::Texture* texture = nullptr;
  if (auto* sprite = dynamic_cast<const zk::Sprite*>(node)) texture = sprite->GetTexture();
  if (auto* particles = dynamic_cast<const zk::ParticleSystem*>(node)) {
    texture = particles->GetTexture();
  }
  if (auto* label = dynamic_cast<const zk::Label*>(node)) texture = label->GetTexture();
  if (texture) out.insert(texture);
  for (const zk::Node* child : node->GetChildren()) CollectTextures(child, out);
}

// Image names of the sprites in the subtree, in drawing order of insertion.
inline void CollectImages(const zk::Node* node, std::multiset<std::string>& out) {
  if (auto* sprite = dynamic_cast<const zk::Sprite*>(node)) out.insert(sprite->GetImageName());
  for (const zk::Node* child : node->GetChildren()) CollectImages(child, out);
}

// What the texture cache holds and what is alive in the process.
struct Residency {
  std::set<std::string> cached_files;  // file names of the cache's keys
  size_t cached_count = 0;
  size_t resident_bytes = 0;
  // Bytes of the textures the cache or the running scene holds.
  size_t accounted_bytes = 0;
  // Cached keys that do not lie in the pack.
  std::vector<std::string> foreign_keys;
};

inline std::vector<std::string> CachedKeys() {
  return zk::TextureCache::Get().GetCachedKeys();
}

inline Residency CurrentResidency() {
  zk::TextureCache& cache = zk::TextureCache::Get();
  Residency r;
  r.cached_count = cache.GetCachedTextureCount();
  r.resident_bytes = cache.GetResidentBytes();
  std::set<const zk::Texture*> textures;
  const std::string pack = std::filesystem::weakly_canonical(PackDir()).string();
  for (const std::string& key : CachedKeys()) {
    r.cached_files.insert(std::filesystem::path(key).filename().string());
    if (const zk::Texture* t = cache.GetTextureForKey(key)) textures.insert(t);
    const std::string dir = std::filesystem::weakly_canonical(key).parent_path().string();
    if (dir != pack) r.foreign_keys.push_back(key);
  }
  if (const zk::Scene* scene = zk::Director::Get().GetRunningScene()) {
    CollectTextures(scene, textures);
  }
  for (const zk::Texture* t : textures) r.accounted_bytes += t->GetByteSize();
  return r;
}

// Launches the game with the host reporting the pack's cache path; nothing is
// unpacked: the pack is already where the archive would go.
class PackTest : public game_testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(std::filesystem::is_directory(PackDir())) << PackDir();
    host_.cache_path = PackDir().string();
  }

  void Launch() {
    ASSERT_TRUE(driver_.Start(std::make_unique<AppDelegate>()));
    driver_.Step();
  }
  // The search paths the game installs at launch, for tests that start on a
  // later screen.
  void UsePackPaths() {
    zk::FileUtils& files = zk::FileUtils::Get();
    files.SetSearchPaths(AppDelegate::SearchPathsFor(host_.cache_path, files.GetWritablePath()));
  }

  template <class T>
  bool Reach(double timeout) {
    const bool reached = driver_.StepUntil([] { return RunningScreen<T>() != nullptr; }, timeout);
    // One more frame drains the replaced scene.
    driver_.Step();
    return reached;
  }

  // Log lines about a file that could not be found or read.
  std::vector<std::string> MissingFileLines() const {
    std::vector<std::string> out;
    for (const auto& record : driver_.Log()) {
      if (record.line.find("file not found") != std::string::npos ||
          record.line.find("cannot read") != std::string::npos) {
        out.push_back(record.line);
      }
    }
    return out;
  }
  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> out;
    for (const auto& record : driver_.Log()) {
      if (record.level == zk::LogLevel::kError) out.push_back(record.line);
    }
    return out;
  }

  // Only `files` are cached, every one of them from the pack, and nothing
  // but the cache and the running scene holds a texture.
  void ExpectOnlyResident(const std::set<std::string>& files) {
    const Residency r = CurrentResidency();
    EXPECT_EQ(r.cached_files, files);
    EXPECT_EQ(r.cached_count, files.size());
    EXPECT_TRUE(r.foreign_keys.empty()) << r.foreign_keys.front();
    EXPECT_EQ(r.resident_bytes, r.accounted_bytes)
        << "textures of an earlier screen are still alive:\n"
        << zk::TextureCache::Get().GetCachedTextureInfo();
  }

  zk::HeadlessDriver driver_;
};

}  // namespace game_e2e
