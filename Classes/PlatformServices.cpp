#include "PlatformServices.h"

#include <mutex>

#include "engine/core/log.h"

namespace {

struct Hooks {
  std::mutex mutex;
  PlatformServices::FloatSettingWriter writer;
  PlatformServices::MessageBoxPresenter presenter;
};

Hooks& GetHooks() {
  static Hooks hooks;
  return hooks;
}

}  // namespace

void PlatformServices::SetFloatSettingWriter(FloatSettingWriter writer) {
  std::lock_guard lock(GetHooks().mutex);
  GetHooks().writer = std::move(writer);
}

void PlatformServices::SetMessageBoxPresenter(MessageBoxPresenter presenter) {
  std::lock_guard lock(GetHooks().mutex);
  GetHooks().presenter = std::move(presenter);
}

void PlatformServices::StoreFloatSetting(const std::string& key, float value) {
  FloatSettingWriter writer;
  {
    std::lock_guard lock(GetHooks().mutex);
    writer = GetHooks().writer;
  }
  if (writer) {
    writer(key, value);
  } else {
    zk::Logf(zk::LogLevel::kInfo, "settings", "%s = %f (no settings store installed)", key.c_str(),
             static_cast<double>(value));
  }
}

void PlatformServices::ShowMessageBox(const std::string& message, const std::string& title) {
  MessageBoxPresenter presenter;
  {
    std::lock_guard lock(GetHooks().mutex);
    presenter = GetHooks().presenter;
  }
  if (presenter) {
    presenter(message, title);
  } else {
    zk::Logf(zk::LogLevel::kWarning, "messagebox", "%s: %s", title.c_str(), message.c_str());
  }
}
