// A real GL context lost and a new one made: every GL object comes back and
// the frame looks as before; nodes keep their texture and program objects.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/formats/image.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/hosted/hosted_gl_view.h"
#include "engine/render/program_cache.h"
#include "engine/render/program_state.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "tests/hosted/egl_test_context.h"
#include "tests/support/platform_skip.h"

namespace zk {
namespace {

// The fixture gives each test its own directory, a real GL context, a HostedGlView installed in
// the Director and a sink that collects log lines. A test loads or draws something, calls
// LoseContext, then calls OnContextRecreated on the view, and only after that checks handles,
// pointers and pixels. LoseContext tells the engine nothing, so the call on the view has to come
// before the next draw. Pictures are compared as raw bytes, either of the whole frame or of a
// render texture read back.
constexpr int kWidth = 96;
constexpr int kHeight = 64;

formats::Image Checker(int w, int h, Color4B a, Color4B b) {
  formats::Image image;
  image.width = w;
  image.height = h;
  image.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Cells are 4 pixels wide and high. Pixel (0,0) gives 0 and takes b, pixel (4,0) gives 1 and
      // takes a, and pixel (4,4) gives 2 and takes b again.
      const Color4B c = ((x / 4 + y / 4) % 2) ? a : b;
      uint8_t* p = &image.rgba[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  }
  return image;
}

// Tints what it draws by a colour its callback uploads at every draw.
const char* kTintFragment = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 u_tint;
void main() {
  gl_FragColor = u_tint * texture2D(u_texture, v_texCoord);
}
)";

class ContextLossTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::Reset();
    // The process id and the test name keep runs side by side, and tests in one run, out of each
    // other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("zk_context_loss_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    FileUtils::Get().SetSearchPaths({dir_.string()});
    FileUtils::Get().SetWritablePath(dir_.string() + "/");
    std::string error;
    if (!context_.Create(kWidth, kHeight, &error)) {
      ZK_SKIP_WITHOUT_PLATFORM("EGL cannot start here: " + error);
    }
    auto view = std::make_unique<HostedGlView>(Size{kWidth, kHeight}, "test");
    // The raw pointer is taken before the move, which leaves the local unique_ptr null.
    view_ = view.get();
    Director::Get().SetView(std::move(view));
    // The sink captures this, so TearDown has to put the previous sink back before the fixture is
    // destroyed.
    previous_ = SetLogSink(
        [this](LogLevel, std::string_view, std::string_view line) { log_.emplace_back(line); });
  }
  // The cache, the Director and the release pool let go of their objects while the context is
  // still current, so GL deletes they cause have a context to act on. The context goes after them.
  void TearDown() override {
    SetLogSink(previous_);
    TextureCache::Get().RemoveAllTextures();
    Director::Reset();
    ReleasePool::Drain();
    context_.Destroy();
    std::filesystem::remove_all(dir_);
  }
  void LoseContext() {
    context_.Destroy();
    std::string error;
    ASSERT_TRUE(context_.Create(kWidth, kHeight, &error)) << error;
  }
  // The step is fixed at 1/60 second, so two frames of an unchanged scene do not differ through
  // elapsed time.
  std::vector<uint8_t> Frame() {
    Director::Get().MainLoop(1.0f / 60);
    return context_.ReadPixels();
  }
  bool Logged(const std::string& part) const {
    for (const auto& l : log_) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }

  hosted_testing::EglTestContext context_;
  HostedGlView* view_ = nullptr;
  std::filesystem::path dir_;
  std::vector<std::string> log_;
  LogSink previous_;
};

TEST_F(ContextLossTest, TexturesProgramsAndStatesComeBackAndTheFrameMatches) {
  // The file goes into dir_, the search path set in SetUp, so the sprite below finds it by its
  // bare name.
  ASSERT_TRUE(FileUtils::WriteFileAtomically(
      (dir_ / "checker.png").string(),
      formats::EncodePng(Checker(32, 32, {255, 0, 0, 255}, {0, 0, 255, 128}))));
  Scene* scene = Scene::Create();
  Sprite* from_file = Sprite::Create("checker.png");
  ASSERT_NE(from_file, nullptr);
  from_file->SetPosition({20, 20});
  scene->AddChild(from_file);

  formats::Image pixels = Checker(16, 16, {0, 255, 0, 255}, {255, 255, 0, 200});
  Texture* kept = Texture::CreateWithImage(pixels);
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->KeepsPixels());
  EXPECT_FALSE(from_file->GetTexture()->KeepsPixels());  // decoded from its file again
  Sprite* from_pixels = Sprite::CreateWithTexture(kept);
  from_pixels->SetPosition({60, 20});
  scene->AddChild(from_pixels);

  ShaderProgram* tint = ShaderProgram::Create(StandardVertexShader(), kTintFragment, "tint");
  ASSERT_NE(tint, nullptr);
  ProgramCache::Get().AddProgram(tint, "tint");
  float tint_colour[4] = {0.5f, 1.0f, 0.25f, 1.0f};
  ProgramState* state = ProgramState::Create(tint);
  // The callback holds tint_colour by reference. A later write to the array therefore changes the
  // next draw without touching the state, and the array has to outlive every Frame call here.
  state->SetUniformCallback("u_tint", [&tint_colour](ShaderProgram* p, Uniform* u) {
    p->SetUniformFloats(u, 4, tint_colour);
  });
  Sprite* tinted = Sprite::CreateWithTexture(kept);
  tinted->SetProgramState(state);
  tinted->SetPosition({60, 48});
  scene->AddChild(tinted);
  Director::Get().RunWithScene(scene);

  const std::vector<uint8_t> before = Frame();
  // The address is noted before the loss so that the checks below can tell a texture restored in
  // place from one replaced by a new object.
  Texture* file_texture = from_file->GetTexture();

  LoseContext();
  EXPECT_TRUE(view_->OnContextRecreated().Ok());
  const std::vector<uint8_t> after = Frame();

  EXPECT_EQ(from_file->GetTexture(), file_texture);
  EXPECT_EQ(from_pixels->GetTexture(), kept);
  EXPECT_EQ(tinted->GetProgramState(), state);
  EXPECT_EQ(state->GetProgram(), tint);
  EXPECT_EQ(ProgramCache::Get().GetProgram("tint"), tint);
  ASSERT_EQ(before.size(), after.size());
  // Comparing to a bool keeps a failure from printing the vectors, which hold 96 * 64 * 4 = 24576
  // bytes each.
  EXPECT_TRUE(before == after) << "the frame after the loss differs";

  // The callback still decides what is drawn.
  tint_colour[1] = 0.0f;
  // The tinted sprite's cells are green and yellow, both with 255 in green. With the green factor
  // at 0 instead of 1 that channel vanishes, so the frame has to differ.
  EXPECT_FALSE(Frame() == before);
}

TEST_F(ContextLossTest, RenderTextureComesBackEmptyAndDrawsAgain) {
  Texture* white =
      Texture::CreateWithImage(Checker(16, 16, {255, 255, 255, 255}, {255, 0, 0, 255}));
  Sprite* content = Sprite::CreateWithTexture(white);
  // With this anchor and the identity transform below, the sprite's corner sits at the origin and
  // the 16 by 16 picture covers the target.
  content->SetAnchorPoint({0, 0});
  // The sprite is never added to a scene, so this reference is what keeps it alive across the
  // frames.
  RefPtr<Sprite> keep_content(content);
  RenderTexture* target = RenderTexture::Create(16, 16);
  ASSERT_NE(target, nullptr);
  // Balanced by the Release at the end of the test, as no scene holds the target either.
  target->Retain();
  Texture* shown = target->GetSprite()->GetTexture();
  Director::Get().RunWithScene(Scene::Create());
  Frame();
  target->BeginWithClear({0, 0, 0, 0});
  content->Visit(Director::Get().GetRenderer(), Affine::Identity(), true);
  target->End();
  // The flush comes before ReadImage so that what was recorded between BeginWithClear and End has
  // been drawn when the pixels are read.
  Director::Get().GetRenderer().Flush();
  std::optional<formats::Image> drawn = target->ReadImage();
  ASSERT_TRUE(drawn);
  // The clear colour has alpha 0 and both checker colours have alpha 255, so 255 in the first
  // pixel shows that the sprite was drawn.
  EXPECT_EQ(drawn->rgba[3], 255);

  LoseContext();
  ASSERT_TRUE(view_->OnContextRecreated().Ok());
  EXPECT_EQ(target->GetSprite()->GetTexture(), shown);
  std::optional<formats::Image> empty = target->ReadImage();
  ASSERT_TRUE(empty);
  // The number of zero bytes equals the size only if every byte is zero.
  EXPECT_EQ(std::count(empty->rgba.begin(), empty->rgba.end(), 0),
            static_cast<long>(empty->rgba.size()));

  target->BeginWithClear({0, 0, 0, 0});
  content->Visit(Director::Get().GetRenderer(), Affine::Identity(), true);
  target->End();
  Director::Get().GetRenderer().Flush();
  std::optional<formats::Image> redrawn = target->ReadImage();
  ASSERT_TRUE(redrawn);
  // Equal bytes show that the source texture came back with its pixels as well as the target.
  EXPECT_EQ(redrawn->rgba, drawn->rgba);
  target->Release();
}

TEST_F(ContextLossTest, APictureWhoseFileWentAwayIsLoggedAndTheRestComesBack) {
  ASSERT_TRUE(FileUtils::WriteFileAtomically(
      (dir_ / "gone.png").string(),
      formats::EncodePng(Checker(8, 8, {255, 0, 0, 255}, {0, 0, 255, 255}))));
  RefPtr<Texture> gone(TextureCache::Get().AddImage("gone.png"));
  RefPtr<Texture> kept(Texture::CreateWithImage(Checker(4, 4, {1, 2, 3, 255}, {4, 5, 6, 255})));
  ASSERT_TRUE(gone && kept);
  // The file is removed only after it was loaded, so it is the restore that fails to read it and
  // not AddImage.
  std::filesystem::remove(dir_ / "gone.png");

  LoseContext();
  RestoreReport report = view_->OnContextRecreated();
  EXPECT_EQ(report.textures_failed, 1u);
  EXPECT_TRUE(Logged("gone.png"));
  // GL never gives a texture the name 0, so a handle of 0 marks the picture that could not be
  // restored.
  EXPECT_NE(kept->GetHandle(), 0u);
  EXPECT_EQ(gone->GetHandle(), 0u);
  Director::Get().RunWithScene(Scene::Create());
  Frame();  // a texture without pixels draws nothing and breaks nothing
}

}  // namespace
}  // namespace zk
