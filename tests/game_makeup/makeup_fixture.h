// The make-up activity built alone on the generated asset pack in a design-
// sized window (one pixel per design unit), with helpers that touch its
// tools, turn its pages and read its face layers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "HueManger.h"
#include "LookState.h"
#include "MakeUpView.h"
#include "MakeupCatalogue.h"
#include "engine/core/director.h"
#include "engine/render/program_state.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "pack_fixture.h"

namespace makeup_testing {

using catalogue::FaceLayer;

using game_testing::HueDegrees;

class MakeUpTest : public game_e2e::PackTest {
 protected:
  void SetUp() override {
    PackTest::SetUp();
    UsePackPaths();
  }

  // Builds the activity from the current look state and runs one frame.
  MakeUpView* Build() {
    zk::Scene* scene = MakeUpView::createScene();
    EXPECT_NE(scene, nullptr);
    if (!scene) return nullptr;
    zk::Director::Get().RunWithScene(scene);
    driver_.Step();
    view_ = game_e2e::RunningScreen<MakeUpView>();
    EXPECT_NE(view_, nullptr);
    return view_;
  }

  const MakeUpNodes& N() const { return view_->Nodes(); }
  // The open category's code.
  int ActiveCode() const { return static_cast<int>(view_->GetActiveCategory()); }
  zk::Sprite* Face(FaceLayer layer) const { return N().Face(layer); }
  int Opacity(FaceLayer layer) const { return Face(layer)->GetOpacity(); }
  std::string Image(FaceLayer layer) const { return Face(layer)->GetImageName(); }

  // The centre of a node in window pixels.
  static zk::Vec2 Centre(const zk::Node* node) {
    const zk::Size s = node->GetContentSize();
    return node->ConvertToWorldSpace({s.width / 2, s.height / 2});
  }
  // Down on the node, one frame, up, one frame.
  void Touch(const zk::Node* node) { driver_.Tap(Centre(node)); }

  // Turns pages with the next button until `page` is on screen.
  void GoToPage(int page) {
    while (view_->GetPageIndex() < page) {
      driver_.Tap(Centre(N().next_button));
      driver_.Advance(MakeUpView::kPageBlock + 0.05);
    }
    ASSERT_TRUE(view_->PageOnScreen(page));
  }

  // The picture button with `tag`, or nullptr.
  zk::ui::Button* Picture(int tag) const {
    for (const auto& list : N().lists) {
      for (zk::ui::Button* b : list) {
        if (b->GetTag() == tag) return b;
      }
    }
    return nullptr;
  }
  // A click on a picture as its button reports it.
  void Click(int tag) {
    zk::ui::Button* button = Picture(tag);
    ASSERT_NE(button, nullptr) << tag;
    view_->onOptionButtonCallback(button);
  }

  size_t Effects(const std::string& file) const {
    size_t n = 0;
    for (const std::string& call : AudioCalls("PlayEffect")) {
      if (call == "PlayEffect:" + file) ++n;
    }
    return n;
  }
  MakeUpView* view_ = nullptr;
};

// The same activity in each window size of game_testing::kWindowSizes.
class MakeUpAtSize : public MakeUpTest,
                     public ::testing::WithParamInterface<game_testing::WindowSize> {
 protected:
  void SetUp() override {
    MakeUpTest::SetUp();
    zk::Director::Get().SetWinSize({GetParam().width, GetParam().height});
  }
};

}  // namespace makeup_testing
