// Engine platform services the host bridge needs (the settings store and the
// system message box), reached through replaceable functions so that the
// bridge builds before the platform module offers them and tests can watch.
#pragma once

#include <functional>
#include <string>

class PlatformServices {
 public:
  // Writes a float setting and flushes the store.
  using FloatSettingWriter = std::function<void(const std::string& key, float value)>;
  using MessageBoxPresenter =
      std::function<void(const std::string& message, const std::string& title)>;

  PlatformServices() = delete;

  // An empty function restores the default (log only).
  static void SetFloatSettingWriter(FloatSettingWriter writer);
  static void SetMessageBoxPresenter(MessageBoxPresenter presenter);

  static void StoreFloatSetting(const std::string& key, float value);
  static void ShowMessageBox(const std::string& message, const std::string& title);
};
