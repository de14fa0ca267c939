// The plug-ins on a device: the review prompt and analytics calls go to the
// static methods of the Java class com.zelkiana.game.Plugins, which forwards
// them to the published SDKs when the app has them.
#pragma once

#include <jni.h>

#include "host/api/plugin_backend.h"

namespace zk::host {

inline constexpr const char* kPluginsClass = "com/zelkiana/game/Plugins";

class JniPluginBackend : public PluginBackend {
 public:
  explicit JniPluginBackend(JavaVM* vm) : vm_(vm) {}
  void InitReviewPrompt(const char* config_key) override;
  void ShowReviewPrompt(bool force) override;
  void InitAnalytics() override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetScreen(const std::string& screen_name, const std::string& screen_class) override;

 private:
  JavaVM* vm_;
};

// The system message box on a device: SystemHost.showMessageBox(title, message).
inline constexpr const char* kSystemHostClass = "com/zelkiana/engine/SystemHost";
void InstallJniMessageBox(JavaVM* vm);

}  // namespace zk::host
