// The published plug-ins (app-review prompt, analytics) behind one small
// interface: a device build forwards to the real services, the desktop host
// logs them to an events file, tests record them.
#pragma once

#include <string>

namespace zk::host {

class PluginBackend {
 public:
  virtual ~PluginBackend() = default;
  // config_key may be null: the prompt then runs without a configuration.
  virtual void InitReviewPrompt(const char* config_key) = 0;
  virtual void ShowReviewPrompt(bool force) = 0;
  virtual void InitAnalytics() = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void SetScreen(const std::string& screen_name, const std::string& screen_class) = 0;
};

// The process-wide backend; not owned. Without one the plug-in calls do nothing.
void SetPluginBackend(PluginBackend* backend);
PluginBackend* GetPluginBackend();

}  // namespace zk::host
