// Where the loading screen goes for each value of WHichLevel. The activities
// register their scene builders here at start-up, so the front screens do not
// depend on them; an unregistered level falls back to the mode-select screen.
#pragma once

namespace zk {
class Scene;
}

class ActivityRoutes {
 public:
  using SceneBuilder = zk::Scene* (*)();

  static constexpr int kModeSelect = 0;
  static constexpr int kDressup = 1;
  static constexpr int kMakeup = 2;

  ActivityRoutes() = delete;

  // Installs (or with nullptr removes) the builder for level 1 or 2; other
  // levels are refused with an assertion log.
  static void Register(int level, SceneBuilder builder);
  static SceneBuilder Registered(int level);
  // Level 0 is the mode-select screen. Level 1 or 2 without a builder, or any
  // other value, is logged and also gives the mode-select screen.
  static zk::Scene* BuildScene(int level);
};
