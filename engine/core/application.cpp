/*
 * Keeps three process-wide values for the platform layer: the live application, the context
 * attributes and the view factory.
 */
#include "engine/core/application.h"

namespace zk {
namespace {
Application* g_instance = nullptr;
ContextAttributes g_attrs;
ViewFactory g_view_factory;
}  // namespace

Application::Application() {
  g_instance = this;
}

Application::~Application() {
  // A later application may have taken the slot, so only its current holder clears it.
  if (g_instance == this) g_instance = nullptr;
}

Application* Application::GetInstance() {
  return g_instance;
}

void Application::SetContextAttributes(const ContextAttributes& attrs) {
  g_attrs = attrs;
}

const ContextAttributes& Application::GetContextAttributes() {
  return g_attrs;
}

void SetViewFactory(ViewFactory factory) {
  g_view_factory = std::move(factory);
}

const ViewFactory& GetViewFactory() {
  return g_view_factory;
}

}  // namespace zk
