// The dress-up screen on the generated asset pack, driven frame by frame
// through the headless driver on a 768 x 1024 window (one pixel per design
// unit), with the recording audio backend and host.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "DressupLook.h"
#include "DressupView.h"
#include "HueManger.h"
#include "LookState.h"
#include "SkeletonSprite.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/driver/headless_driver.h"
#include "engine/render/program_state.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "game_test_support.h"
#include "skeleton/skeleton_animation.h"

namespace dressup_testing {

using catalogue::DollLayer;
using catalogue::DressupCategory;

inline std::filesystem::path PackDir() {
  return std::filesystem::path(ZK_ASSET_DIR);
}

using game_testing::HueDegrees;

class DressupTest : public game_testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(std::filesystem::is_directory(PackDir())) << PackDir();
    zk::FileUtils::Get().SetSearchPaths({PackDir().string() + "/"});
    zk::Director::Get().SetWinSize({768, 1024});
  }

  // Builds the screen from the current look state and draws one frame.
  DressupView* Open() {
    zk::Scene* scene = DressupView::createScene();
    EXPECT_NE(scene, nullptr);
    if (!scene) return nullptr;
    view_ = static_cast<DressupView*>(scene->GetChildren().front());
    zk::Director::Get().RunWithScene(scene);
    // The scene starts running during the first frame; the second is its first update.
    driver_.StepFrames(2);
    return view_;
  }

  SkeletonSprite* Layer(DollLayer layer) const { return view_->Nodes().Layer(layer); }
  // What a doll layer shows, "" while it is hidden.
  std::string Shown(DollLayer layer) const {
    const SkeletonSprite* s = Layer(layer);
    return s->IsVisible() ? s->GetImageName() : "";
  }
  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> out;
    for (const auto& record : driver_.Log()) {
      if (record.level == zk::LogLevel::kError) out.push_back(record.line);
    }
    return out;
  }
  std::vector<std::string> Effects() const { return AudioCalls("PlayEffect"); }
  size_t EffectCount(const std::string& file) const {
    size_t n = 0;
    for (const std::string& e : Effects()) n += e == "PlayEffect:" + file;
    return n;
  }

  // The centre of a node in window coordinates.
  static zk::Vec2 WorldCentre(const zk::Node* node) {
    const zk::Size s = node->GetContentSize();
    return node->ConvertToWorldSpace({s.width / 2, s.height / 2});
  }
  // Taps a thumbnail of the open category where it stands on screen.
  void TapThumbnail(DressupCategory category, int index) {
    const auto& list = view_->Nodes().Thumbnails(category);
    ASSERT_LT(static_cast<size_t>(index), list.size());
    driver_.Tap(WorldCentre(list[index]));
  }
  void TapNode(const zk::Node* node) { driver_.Tap(WorldCentre(node)); }
  // Opens a category through its button, waiting for pages and the busy time.
  void OpenCategory(DressupCategory category) {
    zk::Sprite* button = view_->Nodes().CategoryButton(category);
    ASSERT_NE(button, nullptr);
    const int page = button->GetParent() == view_->Nodes().Page(1) ? 1 : 2;
    if (view_->GetPageIndex() != page) {
      TapNode(page == 2 ? view_->Nodes().next_button : view_->Nodes().back_button);
      driver_.Advance(1.1);
    }
    TapNode(button);
    ASSERT_EQ(view_->GetActiveCategory(), category);
    driver_.Advance(1.6);  // the list scrolls to its first items
  }

  zk::HeadlessDriver driver_;
  DressupView* view_ = nullptr;
};

// The same screen in each window size of game_testing::kWindowSizes.
class DressupAtSize : public DressupTest,
                      public ::testing::WithParamInterface<game_testing::WindowSize> {
 protected:
  void SetUp() override {
    DressupTest::SetUp();
    zk::Director::Get().SetWinSize({GetParam().width, GetParam().height});
  }
};

}  // namespace dressup_testing
