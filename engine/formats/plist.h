// XML property lists as a tree of values.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace zk::formats {

class PlistValue;
using PlistDict = std::map<std::string, PlistValue>;
using PlistArray = std::vector<PlistValue>;

class PlistValue {
 public:
  using Data = std::vector<uint8_t>;
  using Storage =
      std::variant<std::monostate, bool, int64_t, double, std::string, Data, PlistArray, PlistDict>;
  PlistValue() = default;
  explicit PlistValue(Storage v) : value_(std::move(v)) {}

  const Storage& Get() const { return value_; }
  bool IsDict() const { return std::holds_alternative<PlistDict>(value_); }
  bool IsArray() const { return std::holds_alternative<PlistArray>(value_); }
  bool IsString() const { return std::holds_alternative<std::string>(value_); }
  bool IsNumber() const {
    return std::holds_alternative<int64_t>(value_) || std::holds_alternative<double>(value_);
  }
  const PlistDict* AsDict() const { return std::get_if<PlistDict>(&value_); }
  const PlistArray* AsArray() const { return std::get_if<PlistArray>(&value_); }
  const std::string* AsString() const { return std::get_if<std::string>(&value_); }
  // Integer, real, or a string holding a number (particle files mix them).
  std::optional<double> AsNumber() const;
  std::optional<bool> AsBool() const;
  // Dictionary member, or nullptr.
  const PlistValue* Find(const std::string& key) const;

  // Deep comparison (same types, same values, same order).
  friend bool operator==(const PlistValue& a, const PlistValue& b) { return a.value_ == b.value_; }

 private:
  Storage value_;
};

// Logs one line naming `name` and returns nothing when the text is not a
// well-formed XML property list.
std::optional<PlistValue> ParsePlist(std::span<const uint8_t> bytes, const std::string& name);

// Writes an XML property list (the asset generator uses it).
std::string WritePlist(const PlistValue& root);

}  // namespace zk::formats
