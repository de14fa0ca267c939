/*
 * Forwards review-prompt and analytics calls to whatever backend is installed at that moment;
 * without one, each call quietly does nothing.
 */
#include "Classes/PluginServices.h"

#include "host/api/plugin_backend.h"

void PluginServices::Start() {
  zk::host::PluginBackend* backend = zk::host::GetPluginBackend();
  // The skipped start is not remembered: a backend installed later stays uninitialised here until
  // Start is called again.
  if (!backend) return;
  backend->InitReviewPrompt(nullptr);
  backend->InitAnalytics();
  backend->SetUserProperty("Zelkiana", "");
}

void PluginServices::ShowReviewPrompt() {
  if (zk::host::PluginBackend* backend = zk::host::GetPluginBackend()) {
    backend->ShowReviewPrompt(true);
  }
}

void GASetScreen(const std::string& screen_name) {
  if (zk::host::PluginBackend* backend = zk::host::GetPluginBackend()) {
    backend->SetScreen(screen_name, screen_name);
  }
}
