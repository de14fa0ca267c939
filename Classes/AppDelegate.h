// The game's application object: the rendering-context request, the start-up
// sequence and the background/foreground handling. Exactly one is installed
// per process (see AppEntry.h).
#pragma once

#include <string>
#include <vector>

#include "engine/core/application.h"

class AppDelegate : public zk::Application {
 public:
  static constexpr const char* kViewTitle = "Zelkiana";
  // The window is redrawn at this interval (0.016666668 s).
  static constexpr float kFrameInterval = 1.0f / 60.0f;

  AppDelegate();
  ~AppDelegate() override;

  // RGBA 8888, depth 24, stencil 8, no multisampling.
  void InitContextAttributes() override;
  // Crash reporter, plug-ins, view, search paths, then the unpack splash.
  bool ApplicationDidFinishLaunching() override;
  // Only the frame loop stops and starts; timers and actions resume where they were.
  void ApplicationDidEnterBackground() override;
  void ApplicationWillEnterForeground() override;

  // The search paths for the host's cache directory: the cache itself, its
  // "Resources/" folder and the writable directory's "Resources/". With no
  // cache path (the host lacks the method) only the writable one is kept, so
  // that nothing is looked up from the file-system root.
  static std::vector<std::string> SearchPathsFor(const std::string& cache_path,
                                                 const std::string& writable_path);

  // How many application objects are alive (the entry point keeps it at one).
  static int LiveCount();
};
