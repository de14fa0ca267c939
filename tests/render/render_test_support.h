// Fixtures shared by the rendering tests: a scratch directory that file
// lookup and the writable path point at, and captured log lines; the null
// device draws.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/formats/image.h"
#include "engine/platform/file_utils.h"
#include "engine/render/program_cache.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"

namespace zk::render_testing {

// Builds one-colour pictures, reads single pixels back, records log lines and gives each test its
// own directory and emptied caches. A test writes files into dir_ through WritePng or WriteBytes,
// and because SetUp makes dir_ the only search path, the code under test finds them by bare name.
// Frames advances the director in fixed steps of 1/60 s, so timing does not depend on the clock.
inline formats::Image SolidImage(int width, int height, Color4B color) {
  formats::Image image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = color.r;
    image.rgba[i + 1] = color.g;
    image.rgba[i + 2] = color.b;
    image.rgba[i + 3] = color.a;
  }
  return image;
}

// Four bytes make a pixel, so in an image 32 wide the pixel (3, 2) starts at byte (2 * 32 + 3) * 4
// = 268. Both coordinates must lie inside the image.
inline Color4B PixelAt(const formats::Image& image, int x, int y_from_top) {
  const uint8_t* p = &image.rgba[(static_cast<size_t>(y_from_top) * image.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Log lines captured for the lifetime of the object.
class LogCapture {
 public:
  LogCapture() {
    // The sink captures this object, so it must be uninstalled before the object dies. Nested
    // captures have to end in reverse order, since each one puts back the sink it found.
    previous_ = SetLogSink([this](LogLevel, std::string_view, std::string_view line) {
      std::lock_guard<std::mutex> lock(mutex_);
      // The line arrives as a view and is copied into a string that outlives the call.
      lines_.emplace_back(line);
    });
  }
  ~LogCapture() { SetLogSink(previous_); }
  size_t Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_.size();
  }
  std::string Joined() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string all;
    for (const std::string& l : lines_) all += l + "\n";
    return all;
  }

 private:
  LogSink previous_;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// Scratch files and clean caches around each test; the null device draws.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::Reset();
    ClearCaches();
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Names of parameterized tests contain a slash, which would otherwise split the directory name
    // in two.
    std::replace(test.begin(), test.end(), '/', '_');
    dir_ = std::filesystem::temp_directory_path() /
           ("zk_render_" + std::to_string(::getpid()) + "_" + test);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    FileUtils::Get().SetSearchPaths({dir_.string()});
    FileUtils::Get().SetWritablePath(dir_.string() + "/");
  }
  void TearDown() override {
    ClearCaches();
    Director::Reset();
    ReleasePool::Drain();
    std::filesystem::remove_all(dir_);
  }
  static void ClearCaches() {
    SpriteFrameCache::Get().RemoveSpriteFrames();
    TextureCache::Get().RemoveAllTextures();
    ProgramCache::Get().RemoveAll();
  }
  std::string WritePng(const std::string& name, const formats::Image& image) {
    WriteBytes(name, formats::EncodePng(image));
    return name;
  }
  void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper, not the
    // calling test.
    ASSERT_TRUE(FileUtils::WriteFileAtomically((dir_ / name).string(), bytes));
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Director::Get().MainLoop(1.0f / 60);
  }

  std::filesystem::path dir_;
};

}  // namespace zk::render_testing
