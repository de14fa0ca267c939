// The key-value settings store: typed values kept in memory, written as one
// JSON object to "settings.json" in the writable directory on Flush().
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace zk {

class SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.json";

  static SettingsStore& Get();

  // Getters return `fallback` when the key is missing or holds another type;
  // the two number types read each other.
  bool GetBool(const std::string& key, bool fallback = false);
  int32_t GetInt(const std::string& key, int32_t fallback = 0);
  float GetFloat(const std::string& key, float fallback = 0.0f);
  double GetDouble(const std::string& key, double fallback = 0.0);
  std::string GetString(const std::string& key, const std::string& fallback = "");
  bool HasKey(const std::string& key);

  void SetBool(const std::string& key, bool value);
  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetDouble(const std::string& key, double value);
  void SetString(const std::string& key, const std::string& value);
  void Remove(const std::string& key);

  // Writes the whole store atomically. False (logged) when the write fails;
  // the previous file is then left as it was.
  bool Flush();

  // Points the store at another directory ("" = the writable path). The
  // values in memory are dropped and the file there is read on next use.
  void SetDirectory(std::string dir);
  std::string GetFilePath();

 private:
  using Value = std::variant<bool, int64_t, double, std::string>;

  SettingsStore() = default;
  void LoadIfNeeded();  // mutex_ held
  std::optional<Value> Find(const std::string& key);
  void Put(const std::string& key, Value value);
  std::string FilePathLocked() const;

  std::mutex mutex_;
  std::string directory_;
  bool loaded_ = false;
  std::map<std::string, Value> values_;
};

}  // namespace zk
