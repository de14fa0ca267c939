/*
 * Formats a reader's refusal into one log line, so refusals share the same wording, level and tag.
 */
#include "engine/formats/format_log.h"

#include "engine/core/log.h"

namespace zk::formats::detail {

void LogRejected(const char* what, const std::string& name, const std::string& reason) {
  zk::Logf(zk::LogLevel::kError, "formats", "%s: %s (%s)", what, name.c_str(), reason.c_str());
}

}  // namespace zk::formats::detail
