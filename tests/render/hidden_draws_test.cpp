// An opaque picture covering the whole target hides what was drawn before
// it: those draws are dropped (counted on the null device), the pixels stay
// what they would be without them (read back from GL), and anything that
// lets the earlier draws show through keeps them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene.h"
#include "engine/render/batch_renderer.h"
#include "engine/render/null_device.h"
#include "engine/render/program_state.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "tests/render/gl_render_test_support.h"

namespace zk {
namespace {

using render_testing::SolidImage;

// Side in pixels of the square target that the null-device tests draw to.
constexpr int kSide = 64;

// Corners go in the order (x0, y0), (x1, y0), (x0, y1), (x1, y1); passing x0 > x1 or y0 > y1 gives
// a flipped quad. The alpha fills all four colour channels, as premultiplied white at that
// opacity.
Quad Rectangle(float x0, float y0, float x1, float y1, uint8_t alpha = 255) {
  Quad q{};
  const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
  for (int i = 0; i < 4; ++i) q.v[i] = {xs[i], ys[i], {alpha, alpha, alpha, alpha}, 0, 0};
  return q;
}

// Turns about the centre of the target, (32, 32). The case below turns a quad reaching 72 from the
// centre by 10 degrees, where about 32 * (0.985 + 0.174) = 37 would cover the target's corners. It
// still covers everything, so only its being turned can keep the earlier draws.
Quad Turned(const Quad& quad, float degrees) {
  Quad q = quad;
  const float r = degrees * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
  for (QuadVertex& v : q.v) {
    const float x = v.x - kSide / 2.0f, y = v.y - kSide / 2.0f;
    v.x = kSide / 2.0f + x * c - y * s;
    v.y = kSide / 2.0f + x * s + y * c;
  }
  return q;
}

// Inverts the colour and writes alpha 1. Two programs are built from this same source, so they
// differ only in whether SetKeepsAlpha was called, not in what they draw.
const char* kKeepsAlphaFragment = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = vec4(1.0 - texture2D(u_texture, v_texCoord).rgb, 1.0); }
)";

class HiddenDraws : public render_testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // The textures and programs below are created on the current device, so it is set first.
    SetCurrentDevice(device_);
    opaque_ = Texture::CreateWithImage(SolidImage(4, 4, {10, 20, 30, 255}));
    // Alpha 254 is one step short of opaque, the closest value that must not count as a cover.
    translucent_ = Texture::CreateWithImage(SolidImage(4, 4, {10, 20, 30, 254}));
    small_ = Texture::CreateWithImage(SolidImage(2, 2, {200, 0, 0, 255}));
    dot_ = Texture::CreateWithImage(SolidImage(2, 2, {0, 100, 0, 100}));
    keeping_ = ShaderProgram::Create(StandardVertexShader(), kKeepsAlphaFragment, "keeps");
    other_ = ShaderProgram::Create(StandardVertexShader(), kKeepsAlphaFragment, "other");
    ASSERT_TRUE(keeping_ && other_);
    // This flag is what lets a picture drawn with a custom program count as a cover; the other
    // program goes without it and must hide nothing.
    keeping_->SetKeepsAlpha(true);
    keeping_state_ = ProgramState::Create(keeping_.Get());
    other_state_ = ProgramState::Create(other_.Get());
  }
  // The textures, states and programs are let go while the null device is still current; only then
  // is the device unset.
  void TearDown() override {
    opaque_.Reset();
    translucent_.Reset();
    small_.Reset();
    dot_.Reset();
    keeping_state_.Reset();
    other_state_.Reset();
    keeping_.Reset();
    other_.Reset();
    RenderTest::TearDown();
    SetCurrentDevice(nullptr);
  }

  // Shared by the renderers of all cases, so its draw count runs on from one to the next.
  std::shared_ptr<NullDevice> device_ = std::make_shared<NullDevice>();
  RefPtr<Texture> opaque_, translucent_, small_, dot_;
  RefPtr<ShaderProgram> keeping_, other_;
  RefPtr<ProgramState> keeping_state_, other_state_;
};

TEST_F(HiddenDraws, OnlyAnOpaqueUnturnedCoverAtFullOpacityDropsWhatCameBefore) {
  const Material plain{opaque_.Get(), nullptr, BlendFunc::AlphaPremultiplied()};
  const Quad cover = Rectangle(0, 0, kSide, kSide);
  // The last quad to judge, the material it is drawn with, whether a clip is active around the
  // draws, and whether the two earlier quads must vanish.
  struct Case {
    const char* name;
    Quad quad;
    Material material;
    bool clipped;
    bool hides;
  } cases[] = {
      {"opaque picture, standard program", cover, plain, false, true},
      {"larger than the target", Rectangle(-10, -5, kSide + 3, kSide + 1), plain, false, true},
      {"flipped both ways", Rectangle(kSide, kSide, 0, 0), plain, false, true},
      {"straight-alpha blend", cover,
       Material{opaque_.Get(), nullptr, BlendFunc::AlphaNonPremultiplied()}, false, true},
      {"program that keeps alpha", cover,
       Material{opaque_.Get(), keeping_state_.Get(), BlendFunc::AlphaPremultiplied()}, false, true},
      {"program not known to keep alpha", cover,
       Material{opaque_.Get(), other_state_.Get(), BlendFunc::AlphaPremultiplied()}, false, false},
      {"one translucent pixel", cover,
       Material{translucent_.Get(), nullptr, BlendFunc::AlphaPremultiplied()}, false, false},
      {"vertex colour only", cover, Material{nullptr, nullptr, BlendFunc::AlphaPremultiplied()},
       false, false},
      {"opacity 254", Rectangle(0, 0, kSide, kSide, 254), plain, false, false},
      {"additive", cover, Material{opaque_.Get(), nullptr, BlendFunc::Additive()}, false, false},
      {"a pixel short on the right", Rectangle(0, 0, kSide - 1, kSide), plain, false, false},
      {"a pixel short at the bottom", Rectangle(0, 1, kSide, kSide), plain, false, false},
      {"turned 10 degrees", Turned(Rectangle(-40, -40, kSide + 40, kSide + 40), 10), plain, false,
       false},
      // Dropped at the flush rather than at once: the clip applies to both.
      {"under a clip", cover, plain, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BatchRenderer renderer(device_, {kSide, kSide});
    // Taken per case because the device's count carries over, while the renderer and its own
    // counters are new each time.
    const size_t draws_before = device_->DrawCount();
    renderer.BeginFrame();
    // The clip equals the whole target, so it takes nothing away from what the cover reaches.
    if (c.clipped) renderer.PushClip(Rect(0, 0, kSide, kSide));
    // Two earlier draws of other materials over the whole target (a cover
    // short of it leaves them a strip), then the cover, then one on top.
    renderer.AddQuad(Rectangle(0, 0, kSide, kSide), Material{small_.Get(), nullptr, {}});
    renderer.AddQuad(Rectangle(0, 0, kSide, kSide), Material{dot_.Get(), nullptr, {}});
    renderer.AddQuad(c.quad, c.material);
    renderer.AddQuad(Rectangle(3, 3, 5, 5), Material{small_.Get(), nullptr, {}});
    if (c.clipped) renderer.PopClip();
    renderer.EndFrame();
    // Neighbouring quads use different textures, so none of the four can share a call. A cover
    // that hides removes the first two and leaves itself and the quad on top: 2 calls instead of
    // 4.
    EXPECT_EQ(renderer.DrawCalls(), c.hides ? 2u : 4u);
    EXPECT_EQ(device_->DrawCount() - draws_before, c.hides ? 2u : 4u);
    EXPECT_EQ(renderer.QuadsHidden(), c.hides ? 2u : 0u);
    EXPECT_EQ(renderer.QuadsDrawn(), c.hides ? 2u : 4u);
  }
}

TEST_F(HiddenDraws, ACoverHidesOnlyWhatIsStillHeldForItsTarget) {
  const Material plain{opaque_.Get(), nullptr, BlendFunc::AlphaPremultiplied()};
  const Material dot{small_.Get(), nullptr, {}};
  BatchRenderer renderer(device_, {kSide, kSide});
  renderer.BeginFrame();
  renderer.AddQuad(Rectangle(1, 1, 9, 9), dot);
  renderer.Flush();  // a custom draw came between: what was sent stays sent
  renderer.AddQuad(Rectangle(1, 1, 9, 9), dot);
  // Covers the 16 x 16 target but not the surface: the surface's dot was
  // sent before the switch, and only the target's own earlier dot goes.
  renderer.PushTarget(1, 16, 16);
  renderer.AddQuad(Rectangle(1, 1, 9, 9), dot);
  renderer.AddQuad(Rectangle(0, 0, 16, 16), plain);
  renderer.PopTarget();
  renderer.EndFrame();
  // Four quads go in. The flushed dot, the surface's second dot and the cover are sent, which
  // makes 3 calls; the dot in the 16 x 16 target is the one hidden.
  EXPECT_EQ(renderer.DrawCalls(), 3u);
  EXPECT_EQ(renderer.QuadsHidden(), 1u);
}

// The same scene drawn with and without the hidden sprites gives the same
// pixels and the same calls on GL.
class HiddenDrawsOnGl : public render_testing::GlRenderTest {};

TEST_F(HiddenDrawsOnGl, HiddenSpritesChangeNeitherPixelsNorCalls) {
  WritePng("cover.png", SolidImage(8, 8, {40, 90, 160, 255}));
  WritePng("red.png", SolidImage(8, 8, {255, 0, 0, 255}));
  WritePng("half.png", SolidImage(8, 8, {0, 255, 0, 128}));
  // Builds a scene, optionally with three sprites under the cover, and returns its draw calls and
  // pixels. The three reach over [10, 50] each way, well inside the cover.
  auto frame = [&](bool with_hidden) {
    Scene* scene = Scene::Create();
    if (with_hidden) {
      for (const char* name : {"red.png", "half.png", "red.png"}) {
        Sprite* s = Sprite::Create(name);
        s->SetPosition(30, 30);
        s->SetScale(5);
        scene->AddChild(s);
      }
    }
    Sprite* cover = Sprite::Create("cover.png");
    cover->SetAnchorPoint({0, 0});
    // 8 pixels scaled by 16 and 12 from the bottom-left corner fill the 128 x 96 view exactly.
    cover->SetScaleXY(kWidth / 8.0f, kHeight / 8.0f);
    scene->AddChild(cover);
    // Translucent, so the cover shows through it and must itself stay drawn.
    Sprite* top = Sprite::Create("half.png");
    top->SetPosition(60, 40);
    top->SetScale(3);
    scene->AddChild(top);
    // The first call finds no running scene and starts one; the second has to replace it.
    if (Director::Get().GetRunningScene()) {
      Director::Get().ReplaceScene(scene);
    } else {
      Director::Get().RunWithScene(scene);
    }
    Frames(2);
    // The call count and the capture both describe the last frame drawn.
    const uint32_t calls = Director::Get().GetRenderer().DrawCalls();
    std::optional<formats::Image> shot = CaptureSurface();
    EXPECT_TRUE(shot);
    return std::make_pair(calls, shot ? shot->rgba : std::vector<uint8_t>());
  };
  const auto without = frame(false);
  // Runs second on purpose: the hidden count read at the end belongs to the last frame, which must
  // be the one with the hidden sprites.
  const auto with = frame(true);
  // The cover and the translucent sprite on top, one call each, as they use different pictures.
  EXPECT_EQ(with.first, 2u);
  EXPECT_EQ(with.first, without.first);
  // Comparing inside EXPECT_TRUE keeps a failure from printing the two pixel buffers, 128 * 96 * 4
  // = 49,152 bytes each.
  EXPECT_TRUE(with.second == without.second) << "the hidden sprites changed pixels";
  auto* batch = dynamic_cast<BatchRenderer*>(&Director::Get().GetRenderer());
  ASSERT_NE(batch, nullptr);
  // Equal pixels alone would also result from drawing the three sprites and painting over them;
  // this count shows they were dropped.
  EXPECT_EQ(batch->QuadsHidden(), 3u);
}

}  // namespace
}  // namespace zk
