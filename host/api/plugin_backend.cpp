/*
 * Keeps the installed plug-in backend in an atomic pointer, which threads may swap or read.
 */
#include "host/api/plugin_backend.h"

#include <atomic>

namespace zk::host {
namespace {
std::atomic<PluginBackend*> g_backend{nullptr};
}

void SetPluginBackend(PluginBackend* backend) {
  g_backend.store(backend);
}
PluginBackend* GetPluginBackend() {
  return g_backend.load();
}

}  // namespace zk::host
