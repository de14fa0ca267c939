// The application object the platform layer drives.
#pragma once

#include "engine/core/view.h"

namespace zk {

class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The live application, or nullptr.
  static Application* GetInstance();

  // Called before the surface is created.
  virtual void InitContextAttributes() {}
  virtual bool ApplicationDidFinishLaunching() = 0;
  virtual void ApplicationDidEnterBackground() {}
  virtual void ApplicationWillEnterForeground() {}

  static void SetContextAttributes(const ContextAttributes& attrs);
  static const ContextAttributes& GetContextAttributes();
};

}  // namespace zk
