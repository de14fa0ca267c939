// The engine platform services the host bridge needs: the settings store and
// the system message box. Tests may replace either with a function to watch
// the calls; by default they reach the engine's store and message box.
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

  // An empty function restores the default (the engine's store and message box).
  static void SetFloatSettingWriter(FloatSettingWriter writer);
  static void SetMessageBoxPresenter(MessageBoxPresenter presenter);

  static void StoreFloatSetting(const std::string& key, float value);
  static void ShowMessageBox(const std::string& message, const std::string& title);
};
