// The game's calls to the published plug-ins: the app-review prompt and
// analytics. They go to the installed zk::host::PluginBackend.
#pragma once

#include <string>

class PluginServices {
 public:
  PluginServices() = delete;

  // Once at start-up: review prompt without a configuration key, analytics,
  // then the user property "Zelkiana" = "".
  static void Start();
  // The title screen's rate button: the prompt, forced.
  static void ShowReviewPrompt();
};

// Sets the analytics screen name and screen class both to `screen_name`.
void GASetScreen(const std::string& screen_name);
