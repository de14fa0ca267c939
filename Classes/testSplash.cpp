#include "Classes/testSplash.h"

#include "Classes/AssetCatalogue.h"
#include "Classes/HostNatives.h"
#include "Classes/LookState.h"
#include "Classes/MainScreen.h"
#include "Classes/NativeInterface.h"
#include "Classes/PlatformServices.h"
#include "Classes/ScreenKit.h"
#include "engine/core/director.h"
#include "engine/core/event_listener.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "zk/build_settings.h"

zk::Scene* testSplash::createScene() {
  return screen_kit::SceneWithLayer<testSplash>();
}

testSplash* testSplash::create() {
  return zk::CreateWith<testSplash>([](testSplash* layer) { return layer->Init(); });
}

bool testSplash::Init() {
  if (!Layer::Init()) return false;
  const screen_kit::Layout l = screen_kit::CurrentLayout();

  // The splash carries the game's name: the picture keeps its shape inside
  // the frame, and where the frame is taller the picture's own top and bottom
  // rows (plain sky and sea) fill the rest, so nothing with a
  // shape (a cloud, the plate) shows twice.
  if (zk::Sprite* picture =
          screen_kit::AddSprite(this, catalogue::kSplashImage, {l.w / 2, l.h / 2}, l.fit, l.fit)) {
    AddEdgeBands(picture->GetContentSize(), l);
  }

  if (zk::Label* label = zk::Label::CreateWithSystemFont(kLoadingText, "Arial", 50)) {
    // On the picture's plate for it.
    label->SetPosition(l.w / 2, l.h / 2 + (200 - screen_kit::kDesignHeight / 2) * l.fit);
    label->SetScale(l.fit);
    label->SetColor(zk::Color3B::White());
    AddChild(label);
    label_ = label;
  }

  zk::LogDebug("getCashPath = %s", NativeInterface::getCashPath().c_str());

  zk::EventListenerTouchOneByOne* touches = zk::EventListenerTouchOneByOne::Create();
  touches->on_touch_began = [](zk::Touch*, zk::Event*) { return true; };
  touches->on_touch_ended = [this](zk::Touch* touch, zk::Event*) { TouchEnded(touch); };
  zk::Director::Get().GetEventDispatcher().AddListenerWithSceneGraphPriority(touches, this);

  ScheduleOnce([this](float dt) { unzipFile(dt); }, kUnzipDelay, "unzipFile");
  ScheduleUpdate();
  return true;
}

void testSplash::AddEdgeBands(zk::Size picture, const screen_kit::Layout& l) {
  const float band = (l.h - picture.height * l.fit) / 2;
  if (band <= 0.5f || picture.width < 2 || picture.height <= kEdgeRows) return;
  // A one-pixel column of the edge rows, drawn across the frame: the sky's and
  // the sea's own colour, with no sparkle or glint drawn out into a streak.
  // One frame pixel of overlap hides the seam a rounding edge would leave.
  const float scale_y = (band + 1) / kEdgeRows;
  for (const bool top : {true, false}) {
    zk::Sprite* strip =
        screen_kit::AddSprite(this, catalogue::kSplashImage, {}, l.w + 2, scale_y, -1);
    if (!strip) return;
    strip->SetTextureRect({1, top ? 0 : picture.height - kEdgeRows, 1, kEdgeRows});
    strip->SetPosition(l.w / 2, top ? l.h - band / 2 : band / 2);
  }
}

void testSplash::TouchEnded(zk::Touch* touch) {
  const zk::Vec2 p = screen_kit::TouchInNode(this, touch);
  zk::LogDebug("Vec2(%.0f,%.0f)", static_cast<double>(p.x), static_cast<double>(p.y));
  if (!retry_armed_) return;
  retry_armed_ = false;
  if (label_) label_->SetString(kLoadingText);
  unzipFile(0);
}

void testSplash::unzipFile(float /*dt*/) {
  NativeInterface::unzipResources(zk::build_settings::kArchivePassword);
}

void testSplash::Update(float /*dt*/) {
  if (HostNatives::TakeUnzipFailure()) {
    // Without the pictures the game cannot go on: the player is told, and
    // the splash waits for a tap to ask the host again.
    zk::LogError("the resource archive could not be unpacked");
    PlatformServices::ShowMessageBox(HostNatives::kUnzipFailedMessage, "");
    retry_armed_ = true;
    if (label_) label_->SetString(kRetryText);
  }
  if (zipFlag.load() != 1) return;
  // Cleared first, so one report opens the title once.
  zipFlag.store(0);
  ScheduleOnce([this](float dt) { RedirectLevel(dt); }, kRedirectDelay, "RedirectLevel");
}

void testSplash::RedirectLevel(float /*dt*/) {
  if (zk::Scene* scene = MainScreen::createScene()) zk::Director::Get().ReplaceScene(scene);
}
