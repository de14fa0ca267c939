// Stand-ins for the published plug-ins on a desktop: each call is logged and
// appended as one JSON line {"call": ..., fields..., "time": game time} to an
// events file.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "host/api/plugin_backend.h"

namespace zk::host {

class DesktopPlugins : public PluginBackend {
 public:
  explicit DesktopPlugins(std::string events_file);  // e.g. <writable>/plugin-events.jsonl

  void InitReviewPrompt(const char* config_key) override;
  void ShowReviewPrompt(bool force) override;
  void InitAnalytics() override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetScreen(const std::string& screen_name, const std::string& screen_class) override;

  // Every event so far, as the JSON lines written to the file.
  std::vector<std::string> Lines() const;

 private:
  void Append(const std::string& json_line);

  std::string events_file_;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace zk::host
