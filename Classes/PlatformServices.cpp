/*
 * Sends float settings and message boxes to an installed hook or, when that hook is empty, to the
 * engine. Setters and callers share one Hooks object under a single mutex.
 */
#include "Classes/PlatformServices.h"

#include <mutex>

#include "engine/core/log.h"
#include "engine/platform/message_box.h"
#include "engine/platform/settings_store.h"

namespace {

struct Hooks {
  std::mutex mutex;
  PlatformServices::FloatSettingWriter writer;
  PlatformServices::MessageBoxPresenter presenter;
};

Hooks& GetHooks() {
  // Built on first use, so a hook can be installed even during another file's static
  // initialisation.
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
    // The hook is copied under the lock and run after its release. A hook may therefore call the
    // setters itself; with the lock still held, this non-recursive mutex would deadlock.
    std::lock_guard lock(GetHooks().mutex);
    writer = GetHooks().writer;
  }
  if (writer) {
    writer(key, value);
    return;
  }
  zk::SettingsStore& store = zk::SettingsStore::Get();
  store.SetFloat(key, value);
  store.Flush();
}

void PlatformServices::ShowMessageBox(const std::string& message, const std::string& title) {
  MessageBoxPresenter presenter;
  {
    std::lock_guard lock(GetHooks().mutex);
    presenter = GetHooks().presenter;
  }
  if (presenter) {
    presenter(message, title);
    return;
  }
  zk::ShowMessageBox(message, title);
}
