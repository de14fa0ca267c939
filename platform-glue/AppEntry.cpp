// The library's start: the application object lives in a static owner from
// here to the end of the process.
#include "platform-glue/AppEntry.h"

#include <memory>

#include "Classes/AppDelegate.h"
#include "engine/core/log.h"

namespace {
std::unique_ptr<AppDelegate>& Owner() {
  static std::unique_ptr<AppDelegate> owner;
  return owner;
}
}  // namespace

extern "C" void zk_app_init() {
  zk::Logf(zk::LogLevel::kDebug, "main", "zk_app_init");
  // The new object is built before the old one goes, so the engine's
  // current application is the new one throughout.
  Owner() = std::make_unique<AppDelegate>();
}

AppDelegate* InstalledAppDelegate() {
  return Owner().get();
}
