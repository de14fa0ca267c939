// The host activity's static methods that the library calls, one row each:
// the name and JNI signature the host declares, and the kinds of the one
// argument and of the result. The transports, the desktop host and the tests
// read this table; no other place spells a host method.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace zk::host {

enum class HostMethod {
  kGetCashPath,
  kUnzipResources,
  kShowMoreButton,
  kHideMoreButton,
  kSaveImageToLibrary,
  kOpenShareActivityWithScore,
};

// What a host method takes or gives back. A text argument may be a secret.
enum class ValueKind { kNone, kText, kInt, kLong };

struct HostMethodRow {
  HostMethod method;
  const char* name;
  const char* signature;
  ValueKind argument;
  ValueKind result;
};

inline constexpr std::array kHostMethods = {
    HostMethodRow{HostMethod::kGetCashPath, "getCashPath", "()Ljava/lang/String;", ValueKind::kNone,
                  ValueKind::kText},
    HostMethodRow{HostMethod::kUnzipResources, "unzipResources", "(Ljava/lang/String;)V",
                  ValueKind::kText, ValueKind::kNone},
    HostMethodRow{HostMethod::kShowMoreButton, "showMoreButton", "(I)V", ValueKind::kInt,
                  ValueKind::kNone},
    HostMethodRow{HostMethod::kHideMoreButton, "hideMoreButton", "()V", ValueKind::kNone,
                  ValueKind::kNone},
    HostMethodRow{HostMethod::kSaveImageToLibrary, "saveImageToLibrary", "()V", ValueKind::kNone,
                  ValueKind::kNone},
    HostMethodRow{HostMethod::kOpenShareActivityWithScore, "OpenShareActivityWithScore", "(J)V",
                  ValueKind::kLong, ValueKind::kNone},
};

constexpr const HostMethodRow& RowOf(HostMethod method) {
  return kHostMethods[static_cast<size_t>(method)];
}

// The JNI type descriptor of a kind ("" for none: no argument, or void).
constexpr std::string_view JniDescriptor(ValueKind kind, bool is_result) {
  switch (kind) {
    case ValueKind::kNone:
      return is_result ? "V" : "";
    case ValueKind::kText:
      return "Ljava/lang/String;";
    case ValueKind::kInt:
      return "I";
    case ValueKind::kLong:
      return "J";
  }
  return "?";
}

// The signature a row states is the one its kinds spell.
constexpr bool SignatureMatchesKinds(const HostMethodRow& row) {
  const std::string_view sig = row.signature;
  const std::string_view arg = JniDescriptor(row.argument, false);
  const std::string_view result = JniDescriptor(row.result, true);
  return sig.size() == 2 + arg.size() + result.size() && sig.front() == '(' &&
         sig.substr(1, arg.size()) == arg && sig[1 + arg.size()] == ')' &&
         sig.substr(2 + arg.size()) == result;
}

constexpr bool RowsAreInEnumOrderAndTyped() {
  for (size_t i = 0; i < kHostMethods.size(); ++i) {
    if (kHostMethods[i].method != static_cast<HostMethod>(i)) return false;
    if (!SignatureMatchesKinds(kHostMethods[i])) return false;
  }
  return true;
}
static_assert(RowsAreInEnumOrderAndTyped(),
              "kHostMethods: one row per HostMethod in enum order, signatures matching the kinds");
static_assert(kHostMethods.size() ==
                  static_cast<size_t>(HostMethod::kOpenShareActivityWithScore) + 1,
              "kHostMethods needs a row for every HostMethod");

}  // namespace zk::host
