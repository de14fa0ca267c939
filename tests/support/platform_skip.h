// A test that needs a facility of the machine (a GL context, a video or audio
// driver, a tool such as 7z) skips where the facility is missing, so that a
// developer's machine without GL still runs the rest of the suite. CTest counts
// a skip as a pass, so ./test.sh sets ZK_REQUIRE_PLATFORM=1: there the same
// test fails instead, and the suite cannot pass by skipping.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace zk::testing_support {

inline bool PlatformRequired() {
  const char* value = std::getenv("ZK_REQUIRE_PLATFORM");
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace zk::testing_support

// Use in a void function (a test body or SetUp): skips, or fails under
// ZK_REQUIRE_PLATFORM=1; either way the caller returns at once.
#define ZK_SKIP_WITHOUT_PLATFORM(reason)                                                 \
  do {                                                                                   \
    const std::string zk_skip_reason = (reason);                                         \
    if (::zk::testing_support::PlatformRequired()) {                                     \
      GTEST_FAIL() << zk_skip_reason << " (a required facility: ZK_REQUIRE_PLATFORM=1)"; \
    }                                                                                    \
    GTEST_SKIP() << zk_skip_reason;                                                      \
  } while (0)
