#include "engine/platform/settings_store.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/file_utils.h"

namespace zk {
namespace {

using Json = nlohmann::json;

// A few hundred small values at most; a file beyond this is not the game's
// and is not read into memory.
constexpr size_t kMaxStoreBytes = size_t{1} << 20;

// Sets the damaged file aside for inspection; the store carries on empty.
void SetAsideCorrupt(const std::string& path, const char* why) {
  const std::string aside = path + ".corrupt";
  const std::string detail = why[0] != '\0' ? std::string(why) + "; " : std::string();
  if (std::rename(path.c_str(), aside.c_str()) == 0) {
    LogError("settings store corrupt: %s (%smoved to %s)", path.c_str(), detail.c_str(),
             aside.c_str());
  } else {
    LogError("settings store corrupt: %s (%scannot move aside: %s)", path.c_str(), detail.c_str(),
             std::strerror(errno));
  }
}

// A crash between creating and renaming a temporary file leaves it behind;
// the store itself is untouched by it, so the leftovers are only tidied away.
void RemoveLeftoverTemporaries(const std::string& store_path) {
  const std::filesystem::path path(store_path);
  const std::string prefix = path.filename().string() + ".tmp.";
  std::error_code ec;
  std::filesystem::directory_iterator it(path.parent_path(), ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (it->path().filename().string().rfind(prefix, 0) == 0) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

}  // namespace

SettingsStore& SettingsStore::Get() {
  static SettingsStore instance;
  return instance;
}

std::string SettingsStore::FilePathLocked() const {
  std::string dir = directory_.empty() ? FileUtils::Get().GetWritablePath() : directory_;
  return dir + kFileName;
}

std::string SettingsStore::GetFilePath() {
  std::lock_guard lock(mutex_);
  return FilePathLocked();
}

void SettingsStore::SetDirectory(std::string dir) {
  std::lock_guard lock(mutex_);
  if (!dir.empty() && dir.back() != '/') dir.push_back('/');
  directory_ = std::move(dir);
  values_.clear();
  loaded_ = false;
}

void SettingsStore::LoadIfNeeded() {
  if (loaded_) return;
  loaded_ = true;
  values_.clear();
  const std::string path = FilePathLocked();
  RemoveLeftoverTemporaries(path);

  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    // No file yet is the normal first run; anything else is worth a line.
    if (errno != ENOENT)
      LogError("cannot read settings store: %s (%s)", path.c_str(), std::strerror(errno));
    return;
  }
  std::string text;
  char chunk[4096];
  size_t n = 0;
  while (text.size() <= kMaxStoreBytes && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    text.append(chunk, n);
  }
  std::fclose(file);
  if (text.size() > kMaxStoreBytes) {
    SetAsideCorrupt(path, "larger than 1 MB");
    return;
  }

  // The JSON reader takes a NUL for the end of its input: bytes after one
  // would go unseen.
  if (text.find('\0') != std::string::npos) {
    SetAsideCorrupt(path, "a NUL byte");
    return;
  }
  std::map<std::string, Value> loaded;
  const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  bool valid = doc.is_object();
  if (valid) {
    for (const auto& [key, value] : doc.items()) {
      // No stored integer holds it: a value the file cannot have come from.
      const bool too_large = value.is_number_unsigned() &&
                             value.get<uint64_t>() > uint64_t{std::numeric_limits<int64_t>::max()};
      if (value.is_boolean()) {
        loaded[key] = value.get<bool>();
      } else if (value.is_number_integer() && !too_large) {
        loaded[key] = value.get<int64_t>();
      } else if (value.is_number_float()) {
        loaded[key] = value.get<double>();
      } else if (value.is_string()) {
        loaded[key] = value.get<std::string>();
      } else {
        valid = false;
        break;
      }
    }
  }
  if (valid) {
    values_ = std::move(loaded);
    return;
  }
  SetAsideCorrupt(path, "");
}

std::optional<SettingsStore::Value> SettingsStore::Find(const std::string& key) {
  std::lock_guard lock(mutex_);
  LoadIfNeeded();
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void SettingsStore::Put(const std::string& key, Value value) {
  std::lock_guard lock(mutex_);
  LoadIfNeeded();
  values_[key] = std::move(value);
}

bool SettingsStore::GetBool(const std::string& key, bool fallback) {
  auto v = Find(key);
  if (v && std::holds_alternative<bool>(*v)) return std::get<bool>(*v);
  return fallback;
}

int32_t SettingsStore::GetInt(const std::string& key, int32_t fallback) {
  auto v = Find(key);
  // Values outside the 32-bit range (a hand-edited file) read as a mismatch.
  if (v && std::holds_alternative<int64_t>(*v)) {
    const int64_t i = std::get<int64_t>(*v);
    if (i >= INT32_MIN && i <= INT32_MAX) return static_cast<int32_t>(i);
  }
  if (v && std::holds_alternative<double>(*v)) {
    const double d = std::get<double>(*v);
    if (d > -2147483649.0 && d < 2147483648.0) return static_cast<int32_t>(d);
  }
  return fallback;
}

double SettingsStore::GetDouble(const std::string& key, double fallback) {
  auto v = Find(key);
  if (v && std::holds_alternative<double>(*v)) return std::get<double>(*v);
  if (v && std::holds_alternative<int64_t>(*v)) return static_cast<double>(std::get<int64_t>(*v));
  return fallback;
}

float SettingsStore::GetFloat(const std::string& key, float fallback) {
  if (!HasKey(key)) return fallback;
  const double d = GetDouble(key, static_cast<double>(fallback));
  // A double beyond float's range has no float value; keep the fallback.
  if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return fallback;
  return static_cast<float>(d);
}

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) {
  auto v = Find(key);
  if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
  return fallback;
}

bool SettingsStore::HasKey(const std::string& key) {
  return Find(key).has_value();
}

void SettingsStore::SetBool(const std::string& key, bool value) {
  Put(key, value);
}
void SettingsStore::SetInt(const std::string& key, int32_t value) {
  Put(key, int64_t{value});
}
// A float widens to double exactly, so it reads back bit for bit.
void SettingsStore::SetFloat(const std::string& key, float value) {
  SetDouble(key, static_cast<double>(value));
}
void SettingsStore::SetDouble(const std::string& key, double value) {
  // JSON has no NaN or infinity; such a value would come back as a damaged file.
  if (!std::isfinite(value)) {
    LogError("settings store: non-finite value for \"%s\" not stored", key.c_str());
    return;
  }
  Put(key, value);
}
void SettingsStore::SetString(const std::string& key, const std::string& value) {
  Put(key, value);
}

void SettingsStore::Remove(const std::string& key) {
  std::lock_guard lock(mutex_);
  LoadIfNeeded();
  values_.erase(key);
}

bool SettingsStore::Flush() {
  std::lock_guard lock(mutex_);
  LoadIfNeeded();
  Json doc = Json::object();
  for (const auto& entry : values_) {
    const std::string& key = entry.first;
    std::visit([&doc, &key](const auto& v) { doc[key] = v; }, entry.second);
  }
  // Invalid UTF-8 in a string is replaced rather than thrown on.
  const std::string text = doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  return FileUtils::WriteFileAtomically(FilePathLocked(),
                                        std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace zk
