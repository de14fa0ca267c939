// A running scene with a layer, picture files of chosen sizes on a search
// path, and touch injection at window points (origin bottom-left).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/formats/image.h"
#include "engine/platform/file_utils.h"
#include "engine/render/texture_cache.h"

namespace zk::ui::testing {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::Reset();
    Director::Get().SetWinSize({768, 1024});
    dir_ = std::filesystem::temp_directory_path() /
           ("zk_ui_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    FileUtils::Get().SetSearchPaths({dir_.string()});
    scene_ = Scene::Create();
    layer_ = Layer::Create();
    scene_->AddChild(layer_);
    Director::Get().RunWithScene(scene_);
    Frame();
  }
  void TearDown() override {
    Director::Reset();
    TextureCache::Get().RemoveAllTextures();
    FileUtils::Get().SetSearchPaths({});
    std::filesystem::remove_all(dir_);
  }

  // Writes a solid picture `name` of w x h pixels.
  void Picture(const std::string& name, int w, int h) {
    formats::Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(static_cast<size_t>(w) * h * 4, 200);
    std::vector<uint8_t> png = formats::EncodePng(img);
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

  static void Frame() { Director::Get().MainLoop(1.0f / 60); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  static void Send(TouchPhase phase, Vec2 p) {
    Director::Get().GetEventDispatcher().DispatchTouch(phase, 0, {p.x, 1024 - p.y}, 1024);
  }
  static void Down(Vec2 p) { Send(TouchPhase::kBegan, p); }
  static void Move(Vec2 p) { Send(TouchPhase::kMoved, p); }
  static void Up(Vec2 p) { Send(TouchPhase::kEnded, p); }
  static void Tap(Vec2 p) {
    Down(p);
    Up(p);
  }
  // Down at `from`, `steps` moves one frame apart, up at `to`.
  static void Drag(Vec2 from, Vec2 to, int steps) {
    Down(from);
    for (int i = 1; i <= steps; ++i) {
      Frame();
      Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    }
    Up(to);
  }

  std::filesystem::path dir_;
  Scene* scene_ = nullptr;
  Layer* layer_ = nullptr;
};

}  // namespace zk::ui::testing
