// The one error line a reader writes when it refuses a file.
#pragma once

#include <string>

namespace zk::formats::detail {

// Writes "<what>: <name> (<reason>)" at error level under the "formats" tag.
void LogRejected(const char* what, const std::string& name, const std::string& reason);

}  // namespace zk::formats::detail
