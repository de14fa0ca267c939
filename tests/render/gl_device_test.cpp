// The GLES2 device over many frames: memory and vertex buffers stop growing
// once the first frames are drawn, a recreated context starts afresh, and a
// batch of more quads than 16-bit indices reach still draws as one call.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "engine/core/scene.h"
#include "engine/render/batch_renderer.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite.h"
#include "tests/render/gl_render_test_support.h"

namespace zk {
namespace {

using render_testing::PixelAt;
using render_testing::SolidImage;

size_t ResidentBytes() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

class GlDeviceFrames : public render_testing::GlRenderTest {
 protected:
  gl::GlDevice* Device() {
    return dynamic_cast<gl::GlDevice*>(
        &dynamic_cast<BatchRenderer&>(Director::Get().GetRenderer()).GetDevice());
  }
  // Many draw calls a frame: sprites alternate between two pictures.
  void BuildBusyScene() {
    WritePng("a.png", SolidImage(16, 16, {255, 0, 0, 200}));
    WritePng("b.png", SolidImage(16, 16, {0, 0, 255, 200}));
    Scene* scene = Scene::Create();
    for (int i = 0; i < 300; ++i) {
      Sprite* s = Sprite::Create(i % 2 ? "a.png" : "b.png");
      s->SetPosition(static_cast<float>(i % kWidth), static_cast<float>((i * 7) % kHeight));
      s->SetScale(3);
      scene->AddChild(s);
    }
    Director::Get().RunWithScene(scene);
  }
};

TEST_F(GlDeviceFrames, IdleFramesNeitherGrowMemoryNorReallocateVertexBuffers) {
  BuildBusyScene();
  ASSERT_NE(Device(), nullptr);
  Frames(30);
  const size_t allocations = Device()->VertexBufferAllocations();
  const size_t before = ResidentBytes();
  Frames(300);
  const size_t after = ResidentBytes();
  EXPECT_EQ(Device()->VertexBufferAllocations(), allocations);
  EXPECT_EQ(Director::Get().GetRenderer().DrawCalls(), 300u);
  // Without a flush per frame the driver kept every frame's commands: about
  // 150 KB a frame here, 45 MB over these frames.
  EXPECT_LT(after, before + size_t{8} * 1024 * 1024)
      << "resident memory grew by " << (after - before);
}

// After a new context the device makes its buffers again and sets every
// piece of state afresh instead of trusting what it knew of the old one.
TEST_F(GlDeviceFrames, ARecreatedContextGetsNewBuffersAndFreshState) {
  WritePng("dot.png", SolidImage(4, 4, {0, 255, 0, 255}));
  Scene* scene = Scene::Create();
  Sprite* sprite = Sprite::Create("dot.png");
  ASSERT_NE(sprite, nullptr);
  sprite->SetPosition(50, 40);
  sprite->SetScale(4);
  scene->AddChild(sprite);
  Director::Get().RunWithScene(scene);
  Frames(2);
  const size_t allocations = Device()->VertexBufferAllocations();
  // What a lost context leaves behind: nothing bound that the device knew of.
  glUseProgram(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_BLEND);
  Device()->OnContextRecreated();
  EXPECT_FALSE(Device()->IsContextLost());
  Frames(1);
  EXPECT_GT(Device()->VertexBufferAllocations(), allocations);
  std::optional<formats::Image> shot = CaptureSurface();
  ASSERT_TRUE(shot);
  const Color4B at = PixelAt(*shot, 50, kHeight - 1 - 40);
  EXPECT_EQ(at.g, 255);
  EXPECT_EQ(at.r, 0);
}

TEST_F(GlDeviceFrames, OneBatchBeyondSixteenBitIndicesIsOneCall) {
  WritePng("dot.png", SolidImage(4, 4, {0, 255, 0, 255}));
  Scene* scene = Scene::Create();
  Texture* dot = TextureCache::Get().AddImage("dot.png");
  ASSERT_NE(dot, nullptr);
  // 20,000 quads: all but the last off the left edge; the last one, whose
  // vertices lie beyond 65,536, lands on the pixel checked.
  constexpr int kQuads = 20000;
  for (int i = 0; i < kQuads; ++i) {
    Sprite* s = Sprite::CreateWithTexture(dot);
    s->SetPosition(i + 1 == kQuads ? 50.0f : -20.0f, 40);
    scene->AddChild(s);
  }
  Director::Get().RunWithScene(scene);
  Frames(1);
  EXPECT_EQ(Director::Get().GetRenderer().DrawCalls(), 1u);
  EXPECT_EQ(Director::Get().GetRenderer().QuadsDrawn(), static_cast<uint32_t>(kQuads));
  std::optional<formats::Image> shot = CaptureSurface();
  ASSERT_TRUE(shot);
  const Color4B at = PixelAt(*shot, 50, kHeight - 1 - 40);
  EXPECT_EQ(at.g, 255);
  EXPECT_EQ(at.r, 0);
}

}  // namespace
}  // namespace zk
