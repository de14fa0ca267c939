// Rendering costs, each beside the reference it is compared with, on the
// GLES2 device of a headless EGL view (Mesa's llvmpipe here) unless a row
// says "null device":
//  - 200 PNG pictures through the texture cache vs libpng decoding alone;
//  - a 1536 x 2048 render texture holding a game background saved as JPEG
//    vs libjpeg-turbo alone reading and encoding the same texture's pixels;
//  - N sprites through the engine vs a hand-written GL reference drawing
//    the same quads in one call, and vs SDL2's own opengles2 renderer
//    (offscreen video driver, same texture, linear filtering, same surface
//    size), all three interleaved in each iteration, wall time with glFinish;
//  - resident memory growth per 1,000 frames of a busy scene.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/gl_reference.h"
#include "bench/support/smoke_run.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/file_utils.h"
#include "engine/render/batch_renderer.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/null_device.h"
#include "engine/render/program_cache.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/view/egl/egl_view.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

constexpr int kPictures = 200;

formats::Image Gradient(int w, int h) {
  formats::Image image{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &image.rgba[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(x * 255 / w);
      p[1] = static_cast<uint8_t>(y * 255 / h);
      p[2] = static_cast<uint8_t>((x ^ y) & 255);
      p[3] = 255;
    }
  }
  return image;
}

// One headless view and a folder of pictures for the whole run.
struct World {
  fs::path dir = fs::temp_directory_path() / "zk_render_bench";
  World() {
    fs::create_directories(dir);
    FileUtils::Get().SetSearchPaths({dir.string()});
    FileUtils::Get().SetWritablePath(dir.string() + "/");
    const std::vector<uint8_t> png = formats::EncodePng(Gradient(128, 128));
    for (int i = 0; i < kPictures; ++i) {
      FileUtils::WriteFileAtomically((dir / ("p" + std::to_string(i) + ".png")).string(), png);
    }
    std::string error;
    auto view = EglView::Create({1536, 2048}, "bench", {}, &error);
    if (view) Director::Get().SetView(std::move(view));
  }
  bool HasGl() const { return Director::Get().GetView() != nullptr; }
  EglView& View() { return *static_cast<EglView*>(Director::Get().GetView()); }
  gl::GlDevice& Device() { return static_cast<gl::GlDevice&>(*View().GetDevice()); }
};

World& GetWorld() {
  static World world;
  return world;
}

std::vector<uint8_t> LibpngDecode(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<uint8_t> pixels;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
  image.format = PNG_FORMAT_RGBA;
  pixels.resize(PNG_IMAGE_SIZE(image));
  png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
  return pixels;
}

void BM_TextureCacheLoad200(benchmark::State& state) {
  World& w = GetWorld();
  for (auto _ : state) {
    for (int i = 0; i < kPictures; ++i) {
      benchmark::DoNotOptimize(TextureCache::Get().AddImage("p" + std::to_string(i) + ".png"));
    }
    state.PauseTiming();
    TextureCache::Get().RemoveAllTextures();
    ReleasePool::Drain();
    state.ResumeTiming();
  }
  state.SetLabel(w.HasGl() ? "gles2 upload" : "null device");
}
BENCHMARK(BM_TextureCacheLoad200)->Unit(benchmark::kMillisecond);

void BM_Reference_LibpngDecode200(benchmark::State& state) {
  World& w = GetWorld();
  for (auto _ : state) {
    for (int i = 0; i < kPictures; ++i) {
      benchmark::DoNotOptimize(LibpngDecode((w.dir / ("p" + std::to_string(i) + ".png")).string()));
    }
  }
}
BENCHMARK(BM_Reference_LibpngDecode200)->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr int kSaveWidth = 1536, kSaveHeight = 2048;

// A durable write as plain POSIX does it: a temporary file, fsync, rename,
// fsync of the folder; or, with `durable` false, a bare fwrite.
void WriteReferenceFile(const std::string& path, const uint8_t* bytes, size_t size, bool durable) {
  if (!durable) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes, 1, size, f);
    std::fclose(f);
    return;
  }
  const std::string temporary = path + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  const bool written = ::write(fd, bytes, size) == static_cast<ssize_t>(size);
  ::fsync(fd);
  ::close(fd);
  if (!written) return;
  std::rename(temporary.c_str(), path.c_str());
  const int dir = ::open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

// libjpeg-turbo on its own: reads the render texture's pixels back, hands the
// RGBA rows over bottom first by their pointers, writes the file.
void LibjpegSaveReference(uint32_t framebuffer, const std::string& path, bool durable) {
  std::vector<uint8_t> rgba(size_t{kSaveWidth} * kSaveHeight * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kSaveWidth, kSaveHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = kSaveWidth;
  info.image_height = kSaveHeight;
  info.input_components = 4;
  info.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPROW> rows(kSaveHeight);
  for (int y = 0; y < kSaveHeight; ++y) {
    rows[static_cast<size_t>(y)] = &rgba[static_cast<size_t>(kSaveHeight - 1 - y) * kSaveWidth * 4];
  }
  while (info.next_scanline < info.image_height) {
    jpeg_write_scanlines(&info, &rows[info.next_scanline], info.image_height - info.next_scanline);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  WriteReferenceFile(path, out, size, durable);
  std::free(out);
}

// The save of the dress-up photo, beside libjpeg-turbo alone on the same
// pixels at quality 90, all in every iteration: the engine, the reference
// with the same durable write (the figure the aim compares), and the
// reference with a bare fwrite (to show what durability costs).
void BM_SaveJpegBesideLibjpeg(benchmark::State& state) {
  World& w = GetWorld();
  if (!w.HasGl()) return state.SkipWithError("EGL unavailable");
  const char* assets = ZK_ASSET_DIR "/bg_ (1).jpg";
  std::optional<std::vector<uint8_t>> bytes = FileUtils::Get().ReadFile(assets);
  if (!bytes) return state.SkipWithError("no background");
  std::optional<formats::Image> picture = formats::DecodeImage(*bytes, assets);
  if (!picture) return state.SkipWithError("background does not decode");
  RefPtr<Texture> texture = Texture::CreateWithImage(std::move(*picture));
  RefPtr<RenderTexture> rt = RenderTexture::Create(kSaveWidth, kSaveHeight);
  Sprite* background = Sprite::CreateWithTexture(texture.Get());
  background->SetAnchorPoint({0, 0});
  background->SetScaleXY(static_cast<float>(kSaveWidth) / texture->GetPixelsWide(),
                         static_cast<float>(kSaveHeight) / texture->GetPixelsHigh());
  rt->BeginWithClear({0, 0, 0, 1});
  background->Visit(Director::Get().GetRenderer(), Affine::Identity(), true);
  rt->End();
  Director::Get().GetRenderer().Flush();
  const std::string reference_path = (w.dir / "reference.jpg").string();
  double engine_ms = 0, reference_ms = 0, fwrite_ms = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    const bool ok = rt->WriteToFile("bench.jpg", RenderTexture::Format::kJpeg);
    const double engine = MsSince(start);
    start = Clock::now();
    LibjpegSaveReference(rt->GetTarget(), reference_path, true);
    reference_ms += MsSince(start);
    start = Clock::now();
    LibjpegSaveReference(rt->GetTarget(), reference_path, false);
    fwrite_ms += MsSince(start);
    w.Device().ForgetCachedState();
    engine_ms += engine;
    state.SetIterationTime(engine / 1000);
    if (!ok) return state.SkipWithError("save failed");
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["engine_ms"] = engine_ms / n;
  state.counters["libjpeg_ms"] = reference_ms / n;
  state.counters["libjpeg_fwrite_ms"] = fwrite_ms / n;
  state.counters["engine_per_libjpeg"] = engine_ms / reference_ms;
  state.counters["bytes"] = static_cast<double>(fs::file_size(w.dir / "bench.jpg"));
  state.SetLabel("gles2");
}
// Three repetitions: the report shows the spread a busy machine gives.
BENCHMARK(BM_SaveJpegBesideLibjpeg)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(zk::bench::MinTime(2))
    ->Repetitions(zk::bench::Times(3));

// --- sprites ---

constexpr int kSpriteTexture = 64;  // pixels; drawn at half size
constexpr float kSpriteSide = 32;

formats::Image Dot() {
  formats::Image image{
      kSpriteTexture, kSpriteTexture,
      std::vector<uint8_t>(static_cast<size_t>(kSpriteTexture) * kSpriteTexture * 4)};
  for (int y = 0; y < kSpriteTexture; ++y) {
    for (int x = 0; x < kSpriteTexture; ++x) {
      const float dx = x - 31.5f, dy = y - 31.5f;
      const bool inside = dx * dx + dy * dy < 31.5f * 31.5f;
      uint8_t* p = &image.rgba[(static_cast<size_t>(y) * kSpriteTexture + x) * 4];
      p[0] = static_cast<uint8_t>(x * 4), p[1] = static_cast<uint8_t>(y * 4), p[2] = 200;
      p[3] = inside ? 255 : 0;
    }
  }
  return image;
}

std::vector<Vec2> SpritePositions(int n) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> x(0, kSaveWidth - kSpriteSide);
  std::uniform_real_distribution<float> y(0, kSaveHeight - kSpriteSide);
  std::vector<Vec2> out;
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out.push_back({x(random), y(random)});
  return out;
}

// SDL2's own opengles2 renderer on its offscreen video driver.
struct SdlReference {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_GLContext context = nullptr;
  SDL_Texture* texture = nullptr;
  std::string error;

  SdlReference() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");  // its fastest path
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    window = SDL_CreateWindow("sdl", 0, 0, kSaveWidth, kSaveHeight, SDL_WINDOW_OPENGL);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) {
      error = SDL_GetError();
      return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    if (std::string(info.name) != "opengles2") error = std::string("renderer is ") + info.name;
    context = SDL_GL_GetCurrentContext();
    const formats::Image dot = Dot();
    // ABGR8888 is R, G, B, A in memory on a little-endian machine.
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                kSpriteTexture, kSpriteTexture);
    SDL_UpdateTexture(texture, nullptr, dot.rgba.data(), kSpriteTexture * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  // SDL remembers its context as current even after another was made
  // current behind its back: release first so that it binds again.
  void MakeCurrent() const {
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_MakeCurrent(window, context);
  }
  void Frame(const std::vector<Vec2>& positions) const {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const Vec2& p : positions) {
      const SDL_FRect dst{p.x, p.y, kSpriteSide, kSpriteSide};
      SDL_RenderCopyF(renderer, texture, nullptr, &dst);
    }
    SDL_RenderFlush(renderer);
    glFinish();
  }
};

SdlReference& GetSdl() {
  static SdlReference sdl;
  return sdl;
}

// Hand-written GL drawing given quads in one call: its own program, buffers
// and 32-bit indices, and every piece of state set each frame.
struct HandWrittenGl {
  GLuint program = 0, vertex_buffer = 0, index_buffer = 0;
  GLint projection = -1, sampler = -1;
  size_t quads = 0;

  explicit HandWrittenGl(const std::vector<QuadVertex>& vertices) {
    program = gl_reference::CompileProgram();
    projection = glGetUniformLocation(program, "u_projection");
    sampler = glGetUniformLocation(program, "u_texture");
    quads = vertices.size() / 4;
    const std::vector<GLuint> indices = gl_reference::QuadIndices(quads);
    glGenBuffers(1, &vertex_buffer);
    glGenBuffers(1, &index_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)),
                 nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                 indices.data(), GL_STATIC_DRAW);
  }
  ~HandWrittenGl() {
    glDeleteBuffers(1, &vertex_buffer);
    glDeleteBuffers(1, &index_buffer);
    glDeleteProgram(program);
  }
  void Frame(GLuint texture, const std::vector<QuadVertex>& vertices) const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kSaveWidth, kSaveHeight);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program);
    float m[16];
    OrthoProjection(kSaveWidth, kSaveHeight, m);
    glUniformMatrix4fv(projection, 1, GL_FALSE, m);
    glUniform1i(sampler, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)), vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer);
    for (GLuint a : {0u, 1u, 2u}) glEnableVertexAttribArray(a);
    constexpr GLsizei stride = sizeof(QuadVertex);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    glFinish();
  }
};

// The quads a scene sends, as the renderer receives them.
class QuadRecorder : public Renderer {
 public:
  void AddQuad(const Quad& quad, const Material&) override {
    vertices.insert(vertices.end(), quad.v, quad.v + 4);
  }
  std::vector<QuadVertex> vertices;
};

RefPtr<Scene> SpriteScene(Texture* texture, const std::vector<Vec2>& positions) {
  RefPtr<Scene> scene = Scene::Create();
  for (const Vec2& p : positions) {
    Sprite* s = Sprite::CreateWithTexture(texture);
    s->SetAnchorPoint({0, 0});
    s->SetPosition(p);
    s->SetScale(kSpriteSide / kSpriteTexture);
    scene->AddChild(s);
  }
  return scene;
}

// N sprites through the engine (scene walk, batching, GLES2 device), the
// hand-written reference and SDL2's renderer, interleaved in every
// iteration. The benchmark's time is the engine's.
void BM_SpritesBesideSdlAndHandWrittenGl(benchmark::State& state) {
  World& w = GetWorld();
  if (!w.HasGl()) return state.SkipWithError("EGL unavailable");
  SdlReference& sdl = GetSdl();
  if (!sdl.error.empty()) return state.SkipWithError(("SDL2: " + sdl.error).c_str());
  w.View().MakeCurrent();
  RefPtr<Texture> texture = Texture::CreateWithImage(Dot());
  const std::vector<Vec2> positions = SpritePositions(static_cast<int>(state.range(0)));
  RefPtr<Scene> scene = SpriteScene(texture.Get(), positions);
  QuadRecorder recorder;
  scene->Visit(recorder, Affine::Identity(), true);
  HandWrittenGl reference(recorder.vertices);
  w.Device().ForgetCachedState();
  BatchRenderer& renderer = w.View().GetBatchRenderer();
  double engine_ms = 0, gl_ms = 0, sdl_ms = 0;
  for (auto _ : state) {
    w.View().MakeCurrent();
    Clock::time_point start = Clock::now();
    renderer.BeginFrame();
    scene->Visit(renderer, Affine::Identity(), false);
    renderer.EndFrame();
    glFinish();
    const double engine = MsSince(start);
    start = Clock::now();
    reference.Frame(texture->GetHandle(), recorder.vertices);
    gl_ms += MsSince(start);
    w.Device().ForgetCachedState();
    sdl.MakeCurrent();
    start = Clock::now();
    sdl.Frame(positions);
    sdl_ms += MsSince(start);
    engine_ms += engine;
    state.SetIterationTime(engine / 1000);
  }
  w.View().MakeCurrent();
  const double n = static_cast<double>(state.iterations());
  state.counters["engine_ms"] = engine_ms / n;
  state.counters["gl_ms"] = gl_ms / n;
  state.counters["sdl_ms"] = sdl_ms / n;
  state.counters["engine_per_gl"] = engine_ms / gl_ms;
  state.counters["engine_per_sdl"] = engine_ms / sdl_ms;
  state.counters["draw_calls"] = renderer.DrawCalls();
  state.SetLabel("gles2");
}
BENCHMARK(BM_SpritesBesideSdlAndHandWrittenGl)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(zk::bench::MinTime(2))
    ->Repetitions(zk::bench::Times(3));

// The engine's CPU share of the same frames: the null device draws nothing.
void BM_SpritesNullDevice(benchmark::State& state) {
  auto device = std::make_shared<NullDevice>();
  std::shared_ptr<RenderDevice> previous = GetCurrentDevice();
  SetCurrentDevice(device);
  {
    RefPtr<Texture> texture = Texture::CreateWithImage(Dot());
    RefPtr<Scene> scene =
        SpriteScene(texture.Get(), SpritePositions(static_cast<int>(state.range(0))));
    BatchRenderer renderer(device, {kSaveWidth, kSaveHeight});
    for (auto _ : state) {
      renderer.BeginFrame();
      scene->Visit(renderer, Affine::Identity(), false);
      renderer.EndFrame();
    }
    state.counters["draw_calls"] = renderer.DrawCalls();
  }
  SetCurrentDevice(previous);
  state.SetLabel("null device");
}
BENCHMARK(BM_SpritesNullDevice)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

size_t ResidentBytes() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Resident memory a busy scene (300 sprites alternating two pictures, 300
// draw calls a frame) adds over 1,000 frames through the director, after 100
// frames of warming up. Aim: next to nothing (the idle-screen aim allows
// 32 MB per 600 frames).
void BM_MemoryPer1000Frames(benchmark::State& state) {
  World& w = GetWorld();
  if (!w.HasGl()) return state.SkipWithError("EGL unavailable");
  w.View().MakeCurrent();
  w.Device().ForgetCachedState();
  formats::Image other = Dot();
  for (size_t i = 2; i < other.rgba.size(); i += 4) other.rgba[i] = 40;
  RefPtr<Texture> a = Texture::CreateWithImage(Dot());
  RefPtr<Texture> b = Texture::CreateWithImage(std::move(other));
  RefPtr<Scene> scene = Scene::Create();
  const std::vector<Vec2> positions = SpritePositions(300);
  for (size_t i = 0; i < positions.size(); ++i) {
    Sprite* s = Sprite::CreateWithTexture(i % 2 ? a.Get() : b.Get());
    s->SetAnchorPoint({0, 0});
    s->SetPosition(positions[i]);
    scene->AddChild(s);
  }
  Director::Get().RunWithScene(scene.Get());
  for (int i = 0; i < 100; ++i) Director::Get().MainLoop(1.0f / 60);
  double growth = 0;
  for (auto _ : state) {
    const size_t before = ResidentBytes();
    for (int i = 0; i < 1000; ++i) Director::Get().MainLoop(1.0f / 60);
    growth += static_cast<double>(ResidentBytes()) - static_cast<double>(before);
  }
  state.counters["rss_growth_mb_per_1000_frames"] =
      growth / static_cast<double>(state.iterations()) / (1024.0 * 1024.0);
  state.counters["draw_calls"] = Director::Get().GetRenderer().DrawCalls();
  state.SetLabel("gles2");
}
BENCHMARK(BM_MemoryPer1000Frames)->Iterations(zk::bench::Times(2))->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zk
