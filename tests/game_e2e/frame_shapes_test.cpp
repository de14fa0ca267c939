// Every screen on the generated pack at portrait frame shapes from 3:4 to
// 9:20: no control, text or dialog is cut by the frame's edge, no picture
// with text or a face in it is stretched out of its shape, and the item lists
// keep the proportions of their 3:4 layout.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Classes/DressupView.h"
#include "Classes/LevelScreen.h"
#include "Classes/LoadingScreen.h"
#include "Classes/LoadingScreenToLevel.h"
#include "Classes/MainScreen.h"
#include "Classes/MakeUpView.h"
#include "Classes/SavePopup.h"
#include "Classes/SkeletonSprite.h"
#include "Classes/testSplash.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/text/label.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "skeleton/skeleton_animation.h"
#include "tests/game_e2e/pack_fixture.h"

namespace {

using game_e2e::RunningScreen;
using game_testing::WindowSize;

constexpr WindowSize kShapes[] = {
    {"Tablet768x1024", 768, 1024},  {"Tablet1536x2048", 1536, 2048},
    {"Tablet600x1024", 600, 1024},  {"Tablet1200x1920", 1200, 1920},
    {"Phone720x1280", 720, 1280},   {"Phone1080x1920", 1080, 1920},
    {"Phone1080x2160", 1080, 2160}, {"Phone1080x2340", 1080, 2340},
    {"Phone1080x2400", 1080, 2400}, {"Phone1440x3200", 1440, 3200},
};

// The box a node covers on screen, from its corners in window coordinates.
zk::Rect WorldBox(const zk::Node* node) {
  const zk::Size s = node->GetContentSize();
  const zk::Affine m = node->NodeToWorldTransform();
  float min_x = 1e9f, min_y = 1e9f, max_x = -1e9f, max_y = -1e9f;
  for (zk::Vec2 corner :
       {zk::Vec2{0, 0}, zk::Vec2{s.width, 0}, zk::Vec2{0, s.height}, zk::Vec2{s.width, s.height}}) {
    const zk::Vec2 p = m.Apply(corner);
    min_x = std::min(min_x, p.x);
    min_y = std::min(min_y, p.y);
    max_x = std::max(max_x, p.x);
    max_y = std::max(max_y, p.y);
  }
  return {min_x, min_y, max_x - min_x, max_y - min_y};
}

// How far the picture is drawn out of its shape: its width scale over its
// height scale on screen, 1 for a picture that keeps its shape.
double Stretch(const zk::Node* node) {
  const zk::Affine m = node->NodeToWorldTransform();
  const double x = std::hypot(m.a, m.b), y = std::hypot(m.c, m.d);
  return y > 0 ? x / y : 0;
}

class FrameShapes : public game_e2e::PackTest, public ::testing::WithParamInterface<WindowSize> {
 protected:
  void SetUp() override {
    PackTest::SetUp();
    UsePackPaths();
    frame_ = {GetParam().width, GetParam().height};
    zk::Director::Get().SetWinSize(frame_);
  }
  // Builds a screen as the first scene and lets it settle (buttons growing
  // in, lists scrolling in).
  template <class T>
  T* Show(zk::Scene* scene, double settle) {
    EXPECT_NE(scene, nullptr);
    if (!scene) return nullptr;
    zk::Director::Get().ReplaceScene(scene);
    driver_.Step();
    driver_.Advance(settle);
    T* screen = RunningScreen<T>();
    EXPECT_NE(screen, nullptr);
    return screen;
  }
  // A control, text or dialog: wholly inside the frame.
  void ExpectInside(const zk::Node* node, const std::string& what) {
    ASSERT_NE(node, nullptr) << what;
    const zk::Rect box = WorldBox(node);
    constexpr float kSlack = 0.5f;  // rounding of scaled coordinates
    EXPECT_TRUE(box.MinX() >= -kSlack && box.MinY() >= -kSlack &&
                box.MaxX() <= frame_.width + kSlack && box.MaxY() <= frame_.height + kSlack)
        << what << " spans x " << box.MinX() << ".." << box.MaxX() << ", y " << box.MinY() << ".."
        << box.MaxY() << " in a " << frame_.width << " x " << frame_.height << " frame";
  }
  // A picture with text or a face in it: drawn in its own shape (10%).
  void ExpectShapeKept(const zk::Node* node, const std::string& what) {
    ASSERT_NE(node, nullptr) << what;
    EXPECT_NEAR(Stretch(node), 1.0, 0.1) << what << " is drawn out of its shape";
  }
  void ExpectReadable(const zk::Node* node, const std::string& what) {
    ExpectInside(node, what);
    ExpectShapeKept(node, what);
  }
  // A picture that fills the frame as a background: its shape kept.
  void ExpectCovers(const zk::Node* node, const std::string& what) {
    ASSERT_NE(node, nullptr) << what;
    const zk::Rect box = WorldBox(node);
    EXPECT_TRUE(box.MinX() <= 0.5f && box.MinY() <= 0.5f && box.MaxX() >= frame_.width - 0.5f &&
                box.MaxY() >= frame_.height - 0.5f)
        << what << " leaves part of the frame uncovered";
    EXPECT_NEAR(Stretch(node), 1.0, 1e-3) << what << " is distorted";
  }
  // The controls on a page, with the page where it stands when shown.
  template <class F>
  void OnShownPage(zk::Node* page, F&& check) {
    const zk::Vec2 at = page->GetPosition();
    page->SetPosition(0, 0);
    check();
    page->SetPosition(at);
  }
  // The list's shown buttons lie inside the view across and inside the frame
  // (the view itself reaches past the frame's edge, as at 3:4, where nothing
  // of it is drawn), and neighbours stand as far apart, for their size, as at
  // 3:4.
  void ExpectList(const zk::ui::ScrollView* scroll, const std::vector<zk::ui::Button*>& buttons,
                  double pitch_per_height_at_3_4, const std::string& what) {
    const zk::Rect view = WorldBox(scroll);
    std::vector<zk::Rect> boxes;
    for (const zk::ui::Button* b : buttons) {
      if (b->GetScaleX() == 0) continue;
      const zk::Rect box = WorldBox(b);
      if (box.MidY() < view.MinY() || box.MidY() > view.MaxY()) continue;  // scrolled away
      EXPECT_GE(box.MinX(), view.MinX() - 0.5f) << what;
      EXPECT_LE(box.MaxX(), view.MaxX() + 0.5f) << what;
      ExpectReadable(b, what + " picture");
      boxes.push_back(box);
    }
    ASSERT_GE(boxes.size(), 2u) << what;
    for (size_t i = 1; i < boxes.size(); ++i) {
      const double pitch = std::abs(boxes[i].MidY() - boxes[i - 1].MidY());
      EXPECT_NEAR(pitch / boxes[i].size.height, pitch_per_height_at_3_4, 0.01)
          << what << ": picture " << i << " stands apart from its neighbour by " << pitch
          << " at a height of " << boxes[i].size.height;
    }
  }
  // Pitch over picture height of a list at 3:4, from the same build at 768 x 1024.
  static double PitchPerHeight(const std::vector<zk::ui::Button*>& buttons) {
    std::vector<zk::Rect> boxes;
    for (const zk::ui::Button* b : buttons) {
      if (b->GetScaleX() != 0) boxes.push_back(WorldBox(b));
    }
    if (boxes.size() < 2) return 0;
    return std::abs(boxes[1].MidY() - boxes[0].MidY()) / boxes[1].size.height;
  }
  // The same for a list of the screen built in a 3:4 frame, its list settled.
  template <class Screen, class List>
  double PitchAt3By4(List list) {
    zk::Director::Get().SetWinSize({768, 1024});
    const Screen* design = Show<Screen>(Screen::createScene(), 1.6);
    const double pitch = design ? PitchPerHeight(list(design)) : 0;
    zk::Director::Get().SetWinSize(frame_);
    EXPECT_GT(pitch, 0) << "no list at 3:4";
    return pitch;
  }
  void ExpectMenuBar(const ActivityMenuBar* bar) {
    ExpectReadable(bar->GetSettings(), "settings");
    const std::vector<const zk::ui::MenuItem*> open = {
        bar->GetHome(), bar->GetMusic(), bar->GetPreview(), bar->GetShare(), bar->GetSave()};
    for (const zk::ui::MenuItem* item : open) {
      ExpectReadable(item, "a button of the open bar");
    }
    ExpectInside(bar->GetSlider(), "the hue slider");
  }

  zk::Size frame_;
};

TEST_P(FrameShapes, SplashTitleModeSelectAndLoadingShowEveryControlAndTextWhole) {
  testSplash* splash = Show<testSplash>(testSplash::createScene(), 0.1);
  ASSERT_NE(splash, nullptr);
  bool whole_picture = false;
  int copies_with_shapes = 0;
  for (const zk::Node* child : splash->GetChildren()) {
    if (const auto* label = dynamic_cast<const zk::Label*>(child)) ExpectReadable(label, "Loading");
    const auto* sprite = dynamic_cast<const zk::Sprite*>(child);
    if (!sprite || sprite->GetImageName() != catalogue::kSplashImage) continue;
    // What fills the frame beyond the picture is at most a thin edge strip of
    // it: a larger copy would show its clouds and plate a second time.
    const float rows = sprite->GetTextureRect().size.height;
    if (rows > 0.05f * sprite->GetTexture()->GetPixelsHigh()) ++copies_with_shapes;
    const zk::Rect box = WorldBox(sprite);
    whole_picture = whole_picture || (box.MinX() >= -0.5f && box.MaxX() <= frame_.width + 0.5f &&
                                      std::abs(Stretch(sprite) - 1) < 0.1);
  }
  EXPECT_TRUE(whole_picture) << "the splash picture with the game's name is cut or stretched";
  EXPECT_EQ(copies_with_shapes, 1) << "the splash picture shows more than once";

  MainScreen* title = Show<MainScreen>(MainScreen::createScene(), 1.2);
  ASSERT_NE(title, nullptr);
  // Play spins; its picture is round, so the turn changes nothing it covers.
  title->GetPlayButton()->SetRotation(0);
  ExpectReadable(title->GetPlayButton(), "play");
  ExpectReadable(title->GetRateButton(), "rate");
  ExpectReadable(title->GetMusicButton(), "music");
  ExpectReadable(title->GetTitle(), "the logo");
  ExpectShapeKept(title->GetDollBody(), "the doll");

  LevelScreen* modes = Show<LevelScreen>(LevelScreen::createScene(), 0.6);
  ASSERT_NE(modes, nullptr);
  ExpectReadable(modes->GetDressupButton(), "dress up");
  ExpectReadable(modes->GetMakeupButton(), "make up");
  ExpectReadable(modes->GetHomeButton(), "home");

  LoadingScreen* loading = Show<LoadingScreen>(LoadingScreen::createScene(), 0.1);
  ASSERT_NE(loading, nullptr);
  ExpectReadable(loading->GetLoadingPicture(), "the loading picture");
}

TEST_P(FrameShapes, DressupWithItsBarListConfirmationAndPopupShowsEveryControlWhole) {
  const double pitch_at_3_4 = PitchAt3By4<DressupView>([](const DressupView* design) {
    return design->Nodes().Thumbnails(catalogue::DressupCategory::kDress);
  });
  DressupView* view = Show<DressupView>(DressupView::createScene(), 1.6);
  ASSERT_NE(view, nullptr);
  const DressupNodes& n = view->Nodes();
  ExpectCovers(n.background, "the background");
  ExpectShapeKept(view->Nodes().Layer(catalogue::DollLayer::kEye), "the doll's eyes");
  ExpectInside(n.side_panel, "the side panel");
  ExpectList(n.scroll, n.Thumbnails(catalogue::DressupCategory::kDress), pitch_at_3_4,
             "the dress list");
  ExpectReadable(n.next_button, "next");
  ExpectReadable(n.back_button, "back");
  for (zk::Layer* page : n.pages) {
    OnShownPage(page, [&] {
      for (const zk::Sprite* button : n.category_buttons) {
        if (button && button->GetParent() == page) ExpectReadable(button, button->GetImageName());
      }
    });
  }
  ActivityMenuBar* bar = view->GetMenuBar();
  driver_.Tap(bar->SettingsPlace());
  driver_.Advance(1.7);
  ExpectMenuBar(bar);

  auto* confirm = LoadingScreenToLevel::create();
  ASSERT_NE(confirm, nullptr);
  view->AddChild(confirm, LoadingScreenToLevel::kZOrder, LoadingScreenToLevel::kTag);
  driver_.Step();
  for (const zk::Node* child : confirm->GetChildren()) {
    const auto* sprite = dynamic_cast<const zk::Sprite*>(child);
    if (sprite && sprite->GetImageName() == catalogue::kLeaveDialog) {
      ExpectReadable(sprite, "Leave the game?");
    }
  }
  ExpectReadable(confirm->GetYesButton(), "yes");
  ExpectReadable(confirm->GetNoButton(), "no");
  confirm->RemoveFromParent();

  auto* popup = SavePopup::create();
  ASSERT_NE(popup, nullptr);
  view->AddChild(popup, SavePopup::kZOrder);
  driver_.Step();
  for (const zk::Node* child : popup->GetChildren()) {
    const auto* sprite = dynamic_cast<const zk::Sprite*>(child);
    if (sprite && sprite->GetImageName() == catalogue::kPopupPanel) {
      ExpectReadable(sprite, "Photo saved!");
      // OK stands on the panel.
      const zk::Rect panel = WorldBox(sprite), ok = WorldBox(popup->GetOkButton());
      EXPECT_TRUE(panel.Contains({ok.MinX(), ok.MinY()}) && panel.Contains({ok.MaxX(), ok.MaxY()}))
          << "OK lies off the panel";
    }
  }
  ExpectReadable(popup->GetOkButton(), "OK");
}

TEST_P(FrameShapes, MakeUpShowsEveryToolArrowAndListPictureWhole) {
  const double pitch_at_3_4 =
      PitchAt3By4<MakeUpView>([](const MakeUpView* design) { return design->Nodes().lists[0]; });
  MakeUpView* view = Show<MakeUpView>(MakeUpView::createScene(), 1.6);
  ASSERT_NE(view, nullptr);
  const MakeUpNodes& n = view->Nodes();
  ExpectCovers(n.background, "the background");
  ExpectShapeKept(n.Face(catalogue::FaceLayer::kBaseDoll), "the face");
  ExpectInside(n.side_panel, "the side panel");
  ExpectList(n.scroll, n.lists[0], pitch_at_3_4, "the hairstyle list");
  ExpectReadable(n.next_button, "next");
  ExpectReadable(n.back_button, "back");
  for (zk::Node* page : n.pages) {
    OnShownPage(page, [&] {
      for (const zk::Node* tool : page->GetChildren()) ExpectReadable(tool, "a tool");
    });
  }
  ActivityMenuBar* bar = view->GetMenuBar();
  driver_.Tap(bar->SettingsPlace());
  driver_.Advance(1.7);
  ExpectMenuBar(bar);
}

INSTANTIATE_TEST_SUITE_P(Portrait, FrameShapes, ::testing::ValuesIn(kShapes),
                         game_testing::WindowSizeName);

}  // namespace
