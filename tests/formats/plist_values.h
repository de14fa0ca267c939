// Builds property-list values in the suites' tables: V(1.5), V("name"),
// V(PlistValue::Dict{...}).
#pragma once

#include <utility>

#include "engine/formats/plist.h"

namespace zk::formats::testing {

inline PlistValue V(PlistValue::Storage s) {
  return PlistValue(std::move(s));
}

}  // namespace zk::formats::testing
