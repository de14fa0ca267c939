/*
 * Builds a JSON object for each plug-in call from its name, the game time and its arguments, then
 * hands the dumped text to Append. Append logs the line, keeps it in memory and adds it to the
 * events file. One mutex guards the list and the file, so both get the lines in the same order
 * even when several threads call.
 */
#include "host/desktop/desktop_plugins.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/director.h"
#include "engine/core/log.h"

namespace zk::host {
namespace {

nlohmann::json Event(const char* call) {
  return {{"call", call}, {"time", Director::Get().GetTotalTime()}};
}

}  // namespace

DesktopPlugins::DesktopPlugins(std::string events_file) : events_file_(std::move(events_file)) {}

void DesktopPlugins::Append(const std::string& json_line) {
  Logf(LogLevel::kInfo, "plugins", "%s", json_line.c_str());
  std::lock_guard lock(mutex_);
  lines_.push_back(json_line);
  // Opened and closed for each event, so earlier content stays and the line is flushed before the
  // lock is released.
  std::ofstream out(events_file_, std::ios::app);
  // On failure the line is already in lines_, so Lines() can hold events that the file lacks.
  if (!out) {
    Logf(LogLevel::kError, "plugins", "events file %s cannot be written", events_file_.c_str());
    return;
  }
  out << json_line << '\n';
}

std::vector<std::string> DesktopPlugins::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

void DesktopPlugins::InitReviewPrompt(const char* config_key) {
  nlohmann::json e = Event("review.init");
  // A null key is recorded as JSON null, since a JSON string cannot be built from a null pointer.
  e["config_key"] = config_key ? nlohmann::json(config_key) : nlohmann::json(nullptr);
  Append(e.dump());
}

void DesktopPlugins::ShowReviewPrompt(bool force) {
  nlohmann::json e = Event("review.show");
  e["force"] = force;
  // Keys come out sorted, not in order of insertion:
  // {"call":"review.show","force":true,"time":12.5}.
  Append(e.dump());
}

void DesktopPlugins::InitAnalytics() {
  Append(Event("analytics.init").dump());
}

void DesktopPlugins::SetUserProperty(const std::string& name, const std::string& value) {
  nlohmann::json e = Event("analytics.user_property");
  e["name"] = name;
  e["value"] = value;
  Append(e.dump());
}

void DesktopPlugins::SetScreen(const std::string& screen_name, const std::string& screen_class) {
  nlohmann::json e = Event("analytics.screen");
  e["screen_name"] = screen_name;
  e["screen_class"] = screen_class;
  Append(e.dump());
}

}  // namespace zk::host
