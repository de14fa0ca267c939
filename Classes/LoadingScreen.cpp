/*
 * Shows a cycling picture for a fixed wait and then replaces itself with the screen chosen by
 * WHichLevel. Init shuts the input gate, starts the endless cycle and schedules unzipFile once.
 * Despite its name, unzipFile unpacks nothing: it purges textures and has ActivityRoutes build the
 * next scene.
 */
#include "Classes/LoadingScreen.h"

#include "Classes/ActivityRoutes.h"
#include "Classes/AssetCatalogue.h"
#include "Classes/ImageChangeAction.h"
#include "Classes/LookState.h"
#include "Classes/NativeInterface.h"
#include "Classes/ScreenKit.h"
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/render/sprite.h"

zk::Scene* LoadingScreen::createScene() {
  return screen_kit::SceneWithLayer<LoadingScreen>();
}

LoadingScreen* LoadingScreen::create() {
  return zk::CreateWith<LoadingScreen>([](LoadingScreen* layer) { return layer->Init(); });
}

bool LoadingScreen::Init() {
  if (!Layer::Init()) return false;
  const screen_kit::Layout l = screen_kit::CurrentLayout();

  NativeInterface::hideMoreButton();
  NativeInterface::showMoreButton(4);
  // Closed for the whole wait; the next screen opens it.
  screen_kit::SetInputGate(false);

  screen_kit::AddSprite(this, catalogue::FormatPattern(catalogue::kBackgroundPattern, 1),
                        {l.w / 2, l.h / 2}, l.cover, l.cover);
  const std::string first = catalogue::FormatPattern(catalogue::kLoadingPattern, 1);
  picture_ = screen_kit::AddSprite(this, first, {384 * l.sx, 70 * l.sy}, l.sy, l.sy);
  if (picture_) {
    // Each picture adds an image change of no length and then a pause of kPictureTime, so four
    // pictures would make a round of 2 s. Without the pauses the changes would follow one another
    // with no time to see them.
    std::vector<zk::FiniteTimeAction*> cycle;
    for (int i = 1; i <= catalogue::kLoadingCount; ++i) {
      cycle.push_back(
          ImageChangeAction::create(catalogue::FormatPattern(catalogue::kLoadingPattern, i), 0));
      cycle.push_back(zk::DelayTime::Create(kPictureTime));
    }
    picture_->RunAction(zk::RepeatForever::Create(zk::Sequence::Create(cycle)));
  }

  // Scheduled outside the check on the picture, so the screen moves on even when no picture could
  // be made.
  ScheduleOnce([this](float dt) { unzipFile(dt); }, kWait, "unzipFile");
  return true;
}

void LoadingScreen::unzipFile(float /*dt*/) {
  NativeInterface::hideMoreButton();
  screen_kit::PurgeTextures(true);
  if (zk::Scene* scene = ActivityRoutes::BuildScene(WHichLevel)) {
    zk::Director::Get().ReplaceScene(scene);
  }
}
