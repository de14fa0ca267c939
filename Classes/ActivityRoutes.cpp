/*
 * Keeps one function pointer per activity level and builds a level's scene through it, ending at
 * LevelScreen's scene when there is no builder or the builder returns null.
 */
#include "Classes/ActivityRoutes.h"

#include "Classes/LevelScreen.h"
#include "engine/core/log.h"

namespace {

// Indexed directly by level; slot 0 stays null because Register refuses it.
ActivityRoutes::SceneBuilder g_builders[3] = {nullptr, nullptr, nullptr};

bool IsActivity(int level) {
  return level == ActivityRoutes::kDressup || level == ActivityRoutes::kMakeup;
}

}  // namespace

void ActivityRoutes::Register(int level, SceneBuilder builder) {
  if (!IsActivity(level)) {
    ZK_ASSERT_LOG(false, "ActivityRoutes: only levels 1 and 2 take a scene builder");
    return;
  }
  g_builders[level] = builder;
}

ActivityRoutes::SceneBuilder ActivityRoutes::Registered(int level) {
  return IsActivity(level) ? g_builders[level] : nullptr;
}

zk::Scene* ActivityRoutes::BuildScene(int level) {
  if (level != kModeSelect) {
    SceneBuilder builder = Registered(level);
    ZK_ASSERT_LOG(builder != nullptr, "ActivityRoutes: no scene for this level");
    if (builder) {
      if (zk::Scene* scene = builder()) return scene;
    }
  }
  return LevelScreen::createScene();
}
