// One log sink for the whole engine. Lines go to stderr unless a test or the
// runner installs its own sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zk {

enum class LogLevel { kDebug, kInfo, kWarning, kError };

using LogSink = std::function<void(LogLevel, std::string_view tag, std::string_view line)>;

// Replaces the sink; an empty function restores stderr. Returns the previous sink.
LogSink SetLogSink(LogSink sink);

void LogLine(LogLevel level, std::string_view tag, std::string_view line);

// Where lines go without a sink (stderr, or the platform log on Android): for
// a sink that only looks at the lines on their way.
void LogToPlatform(LogLevel level, std::string_view tag, std::string_view line);

// printf-style helpers. The tag names the subsystem ("engine", "main", ...).
void Logf(LogLevel level, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void LogDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The engine's non-fatal assertion log: two lines, then execution goes on.
void AssertLog(const char* message, const char* file, const char* function, int line);

}  // namespace zk

// Logs "Assert failed: msg" and the source location when cond is false.
#define ZK_ASSERT_LOG(cond, msg)                                     \
  do {                                                               \
    if (!(cond)) zk::AssertLog((msg), __FILE__, __func__, __LINE__); \
  } while (0)
