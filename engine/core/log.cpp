/*
 * Formats messages and hands each line to one process-wide sink, or to the platform's output when
 * none is installed. The printf-style helpers build a string with FormatV and end in LogLine,
 * which holds the sink mutex for the whole call. SetLogSink takes the same mutex, so a swap cannot
 * land in the middle of a line.
 */
#include "engine/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#ifdef __ANDROID__
#include <android/log.h>

#include <string>
#endif

namespace zk {
namespace {

std::mutex& SinkMutex() {
  // Local to the function, so it is constructed on first use, even if a static initialiser
  // elsewhere logs.
  static std::mutex m;
  return m;
}

LogSink& Sink() {
  static LogSink sink;
  return sink;
}

[[maybe_unused]] const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::kDebug:
      return "D";
    case LogLevel::kInfo:
      return "I";
    case LogLevel::kWarning:
      return "W";
    case LogLevel::kError:
      return "E";
  }
  return "?";
}

std::string FormatV(const char* format, va_list args) {
  // The arguments are walked twice, to measure and to write, and a va_list cannot be reused after
  // the first walk.
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // Negative means a formatting error and zero an empty result; both yield an empty string.
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  // The extra byte is for the terminator, which lands on the string's own: four characters give n
  // = 4 and a limit of 5.
  std::vsnprintf(out.data(), out.size() + 1, format, args);
  return out;
}

#ifdef __ANDROID__
int AndroidPriority(LogLevel level) {
  switch (level) {
    case LogLevel::kDebug:
      return ANDROID_LOG_DEBUG;
    case LogLevel::kInfo:
      return ANDROID_LOG_INFO;
    case LogLevel::kWarning:
      return ANDROID_LOG_WARN;
    case LogLevel::kError:
      return ANDROID_LOG_ERROR;
  }
  return ANDROID_LOG_INFO;
}
#endif

}  // namespace

LogSink SetLogSink(LogSink sink) {
  std::lock_guard lock(SinkMutex());
  LogSink previous = std::move(Sink());
  Sink() = std::move(sink);
  return previous;
}

void LogLine(LogLevel level, std::string_view tag, std::string_view line) {
  std::lock_guard lock(SinkMutex());
  if (Sink()) {
    // Runs under a mutex that is not recursive, so a sink must not log through LogLine or call
    // SetLogSink. It may call LogToPlatform, which takes no lock.
    Sink()(level, tag, line);
    return;
  }
  LogToPlatform(level, tag, line);
}

void LogToPlatform(LogLevel level, std::string_view tag, std::string_view line) {
#ifdef __ANDROID__
  // The platform log, tagged with the line's own tag.
  const std::string tag_text(tag);
  // A string_view need not end in a null, so its length is passed as the precision.
  __android_log_print(AndroidPriority(level), tag_text.c_str(), "%.*s",
                      static_cast<int>(line.size()), line.data());
#else
  std::fprintf(stderr, "%s/%.*s: %.*s\n", LevelName(level), static_cast<int>(tag.size()),
               tag.data(), static_cast<int>(line.size()), line.data());
#endif
}

void Logf(LogLevel level, const char* tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string line = FormatV(format, args);
  va_end(args);
  LogLine(level, tag, line);
}

void LogDebug(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string line = FormatV(format, args);
  va_end(args);
  LogLine(LogLevel::kDebug, "engine", line);
}

void LogError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string line = FormatV(format, args);
  va_end(args);
  LogLine(LogLevel::kError, "engine", line);
}

void AssertLog(const char* message, const char* file, const char* function, int line) {
  Logf(LogLevel::kError, "engine", "Assert failed: %s", message ? message : "");
  Logf(LogLevel::kError, "engine", "%s function:%s line:%d", file, function, line);
}

}  // namespace zk
