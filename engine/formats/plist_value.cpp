/*
 * Lenient readers over a plist value's variant: a number or a boolean may also come from text, and
 * a lookup in a value that is not a dictionary gives null instead of an error.
 */
#include <charconv>
#include <string_view>

#include "engine/formats/plist.h"
#include "engine/formats/text_number.h"

namespace zk::formats {

// A stored bool has no branch here and gives nothing, not 0 or 1.
std::optional<double> PlistValue::AsNumber() const {
  if (const auto* i = std::get_if<int64_t>(&value_)) return static_cast<double>(*i);
  if (const auto* d = std::get_if<double>(&value_)) return *d;
  if (const auto* s = std::get_if<std::string>(&value_)) return detail::ParseReal(*s);
  return std::nullopt;
}

std::optional<bool> PlistValue::AsBool() const {
  if (const auto* b = std::get_if<bool>(&value_)) return *b;
  if (const auto* s = std::get_if<std::string>(&value_)) {
    const std::string_view t = detail::TrimSpace(*s);
    if (t == "true" || t == "YES") return true;
    if (t == "false" || t == "NO") return false;
  }
  // Numbers, and text other than the four words above, count as true when nonzero.
  if (auto n = AsNumber()) return *n != 0;
  return std::nullopt;
}

const PlistValue* PlistValue::Find(const std::string& key) const {
  const PlistDict* dict = AsDict();
  if (dict == nullptr) return nullptr;
  auto it = dict->find(key);
  return it == dict->end() ? nullptr : &it->second;
}

}  // namespace zk::formats
