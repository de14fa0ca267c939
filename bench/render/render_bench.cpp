// Rendering costs, each beside the reference it is compared with:
//  - 200 PNG pictures through the texture cache vs libpng decoding alone;
//  - a 1536 x 2048 render texture saved as JPEG vs libjpeg-turbo encoding;
//  - N sprites through the batching renderer vs one hand-written
//    glDrawElements of the same quads.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/platform/file_utils.h"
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

std::vector<uint8_t> LibjpegEncode(const std::vector<uint8_t>& rgb, int w, int h) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(w);
  info.image_height = static_cast<JDIMENSION>(h);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&rgb[static_cast<size_t>(info.next_scanline) * w * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<uint8_t> bytes(out, out + size);
  std::free(out);
  jpeg_destroy_compress(&info);
  return bytes;
}

void BM_RenderTextureSaveJpeg(benchmark::State& state) {
  World& w = GetWorld();
  if (!w.HasGl()) return state.SkipWithError("EGL unavailable");
  RefPtr<RenderTexture> rt = RenderTexture::Create(1536, 2048);
  rt->Clear({0.2f, 0.4f, 0.6f, 1});
  for (auto _ : state) {
    bool done = false;
    rt->SaveToFile("bench.jpg", RenderTexture::Format::kJpeg,
                   [&](RenderTexture*, const std::string&, bool) { done = true; });
    while (!done) Director::Get().MainLoop(1.0f / 60);
  }
}
BENCHMARK(BM_RenderTextureSaveJpeg)->Unit(benchmark::kMillisecond);

void BM_Reference_LibjpegEncodeSamePixels(benchmark::State& state) {
  World& w = GetWorld();
  if (!w.HasGl()) return state.SkipWithError("EGL unavailable");
  RefPtr<RenderTexture> rt = RenderTexture::Create(1536, 2048);
  rt->Clear({0.2f, 0.4f, 0.6f, 1});
  for (auto _ : state) {
    std::vector<uint8_t> rgba(1536 * 2048 * 4);
    Director::Get().MainLoop(1.0f / 60);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glReadPixels(0, 0, 1536, 2048, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint8_t> rgb(1536 * 2048 * 3);
    for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
      rgb[j] = rgba[i], rgb[j + 1] = rgba[i + 1], rgb[j + 2] = rgba[i + 2];
    }
    std::vector<uint8_t> bytes = LibjpegEncode(rgb, 1536, 2048);
    FILE* f = std::fopen((w.dir / "reference.jpg").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}
BENCHMARK(BM_Reference_LibjpegEncodeSamePixels)->Unit(benchmark::kMillisecond);

void BM_BatchRendererSprites(benchmark::State& state) {
  World& w = GetWorld();
  if (!w.HasGl()) return state.SkipWithError("EGL unavailable");
  Texture* texture = TextureCache::Get().AddImage("p0.png");
  RefPtr<Scene> scene = Scene::Create();
  for (int i = 0; i < state.range(0); ++i) {
    Sprite* s = Sprite::CreateWithTexture(texture);
    s->SetPosition(static_cast<float>(i % 1500), static_cast<float>((i * 7) % 2000));
    scene->AddChild(s);
  }
  Renderer& renderer = Director::Get().GetRenderer();
  for (auto _ : state) {
    renderer.BeginFrame();
    scene->Visit(renderer, Affine::Identity(), false);
    renderer.EndFrame();
    glFinish();
  }
  state.counters["draw_calls"] = renderer.DrawCalls();
}
BENCHMARK(BM_BatchRendererSprites)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_Reference_HandWrittenDrawElements(benchmark::State& state) {
  World& w = GetWorld();
  if (!w.HasGl()) return state.SkipWithError("EGL unavailable");
  Texture* texture = TextureCache::Get().AddImage("p0.png");
  ShaderProgram* program = ProgramCache::Get().GetStandardProgram();
  const int n = static_cast<int>(state.range(0));
  std::vector<QuadVertex> vertices;
  std::vector<GLushort> indices;
  for (int i = 0; i < n; ++i) {
    const float x = static_cast<float>(i % 1500) - 64, y = static_cast<float>((i * 7) % 2000) - 64;
    const auto base = static_cast<GLushort>((i * 4) & 0xffff);
    vertices.push_back({x, y, {255, 255, 255, 255}, 0, 1});
    vertices.push_back({x + 128, y, {255, 255, 255, 255}, 1, 1});
    vertices.push_back({x, y + 128, {255, 255, 255, 255}, 0, 0});
    vertices.push_back({x + 128, y + 128, {255, 255, 255, 255}, 1, 0});
    for (GLushort k : {0, 1, 2, 3, 2, 1}) indices.push_back(static_cast<GLushort>(base + k));
  }
  GLuint buffers[2];
  glGenBuffers(2, buffers);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(),
               GL_STATIC_DRAW);
  float projection[16];
  OrthoProjection(1536, 2048, projection);
  for (auto _ : state) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 1536, 2048);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program->GetHandle());
    glUniformMatrix4fv(program->GetUniform(kUniformMvpMatrix)->location, 1, GL_FALSE, projection);
    glBindTexture(GL_TEXTURE_2D, texture->GetHandle());
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(kAttribPosition);
    glEnableVertexAttribArray(kAttribTexCoord);
    glEnableVertexAttribArray(kAttribColor);
    glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), nullptr);
    glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex),
                          reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
    glVertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<const void*>(offsetof(QuadVertex, u)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
    glFinish();
  }
  glDeleteBuffers(2, buffers);
}
BENCHMARK(BM_Reference_HandWrittenDrawElements)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zk
