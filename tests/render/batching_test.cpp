// Draw-call batching counted on the null device: equal materials share a
// call, any change of texture, program state or blend starts a new one, and
// zero-area quads are dropped.
#include <gtest/gtest.h>

#include "engine/render/batch_renderer.h"
#include "engine/render/null_device.h"
#include "engine/render/program_state.h"
#include "engine/render/texture.h"
#include "tests/render/render_test_support.h"

namespace zk {
namespace {

Quad Square(float x, float y, float side) {
  Quad q{};
  q.v[0].x = x, q.v[0].y = y;
  q.v[1].x = x + side, q.v[1].y = y;
  q.v[2].x = x, q.v[2].y = y + side;
  q.v[3].x = x + side, q.v[3].y = y + side;
  return q;
}

class Batching : public render_testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    SetCurrentDevice(device_);
    const uint8_t pixel[4] = {255, 255, 255, 255};
    a_ = Texture::CreateWithRgba(1, 1, pixel);
    b_ = Texture::CreateWithRgba(1, 1, pixel);
    state_ = ProgramState::Create(ProgramCache::Get().GetStandardProgram());
  }
  void TearDown() override {
    a_.Reset();
    b_.Reset();
    state_.Reset();
    RenderTest::TearDown();
    SetCurrentDevice(nullptr);
  }
  // One letter per quad: a/b textures, s = texture a with a program state,
  // + = texture a additive, 0 = texture a with zero area.
  std::pair<uint32_t, uint32_t> Draw(const std::string& pattern) {
    BatchRenderer renderer(device_, {64, 64});
    renderer.BeginFrame();
    for (char c : pattern) {
      Material m{a_.Get(), nullptr, BlendFunc::AlphaPremultiplied()};
      if (c == 'b') m.texture = b_.Get();
      if (c == 's') m.program = state_.Get();
      if (c == '+') m.blend = BlendFunc::Additive();
      renderer.AddQuad(c == '0' ? Square(5, 5, 0) : Square(1, 1, 4), m);
    }
    renderer.EndFrame();
    return {renderer.DrawCalls(), renderer.QuadsDrawn()};
  }

  std::shared_ptr<NullDevice> device_ = std::make_shared<NullDevice>();
  RefPtr<Texture> a_, b_;
  RefPtr<ProgramState> state_;
};

TEST_F(Batching, CallsFollowMaterialChanges) {
  struct Case {
    const char* pattern;
    uint32_t calls, quads;
  } cases[] = {
      {"aaaaaaaaaa", 1, 10},
      {"ababababab", 10, 10},
      {"aaaaabbbbb", 2, 10},
      {"aasaa", 3, 5},
      {"aa+aa", 3, 5},
      {"a0a0a", 1, 3},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(Draw(c.pattern), std::make_pair(c.calls, c.quads));
  }
}

TEST_F(Batching, CountersRestartEachFrameAndFlushEndsABatch) {
  BatchRenderer renderer(device_, {64, 64});
  const Material m{a_.Get(), nullptr, BlendFunc::AlphaPremultiplied()};
  renderer.BeginFrame();
  renderer.AddQuad(Square(0, 0, 2), m);
  renderer.Flush();  // a custom draw in between splits the batch
  renderer.AddQuad(Square(0, 0, 2), m);
  renderer.EndFrame();
  EXPECT_EQ(renderer.DrawCalls(), 2u);
  renderer.BeginFrame();
  renderer.AddQuad(Square(0, 0, 2), m);
  renderer.EndFrame();
  EXPECT_EQ(renderer.DrawCalls(), 1u);
  EXPECT_EQ(renderer.QuadsDrawn(), 1u);
}

TEST(Projection, MapsThePixelAreaOntoClipSpace) {
  float m[16];
  OrthoProjection(200, 100, m);
  auto clip = [&](float x, float y) {
    return std::make_pair(m[0] * x + m[4] * y + m[12], m[1] * x + m[5] * y + m[13]);
  };
  EXPECT_EQ(clip(0, 0), std::make_pair(-1.0f, -1.0f));
  EXPECT_EQ(clip(200, 100), std::make_pair(1.0f, 1.0f));
  EXPECT_EQ(clip(100, 25), std::make_pair(0.0f, -0.5f));
}

}  // namespace
}  // namespace zk
