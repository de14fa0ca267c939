// The game's one road to the host: static host methods called by name and JNI
// signature. The platform installs the transport (JNI on a device, the
// desktop host elsewhere); every call is recorded for tests and tools.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zk::host {

// A text that must never appear in a log or a record (the archive password).
struct SecretText {
  std::string value;
};

using HostArg = std::variant<std::monostate, std::string, SecretText, int32_t, int64_t>;

enum class CallStatus {
  kOk,
  kMethodNotFound,
  kFailed,  // the host raised an error (cleared and logged by the transport)
  kNoTransport,
};

struct CallResult {
  CallStatus status = CallStatus::kNoTransport;
  std::optional<std::string> text;  // only for methods returning a string
};

class HostTransport {
 public:
  virtual ~HostTransport() = default;
  // Calls the static host method `method` with JNI `signature` and at most one
  // argument. The signature's return type decides whether a text comes back.
  virtual CallResult CallStatic(const std::string& method, const std::string& signature,
                                const HostArg& arg) = 0;
};

// The process-wide transport; not owned. nullptr uninstalls it.
void SetHostTransport(HostTransport* transport);
HostTransport* GetHostTransport();

struct CallRecord {
  std::string method;
  std::string signature;
  std::vector<std::string> args;  // secrets appear as "***"
  double game_time = 0;
  CallStatus status = CallStatus::kNoTransport;
};

// Looks the transport up at the moment of the call, records the call and
// forwards it. Without a transport the call does nothing.
CallResult CallHost(const std::string& method, const std::string& signature,
                    const HostArg& arg = {});

// Printable form of an argument, with secrets redacted.
std::string DescribeArg(const HostArg& arg);
const char* CallStatusName(CallStatus status);

// Thread-safe list of every host call made so far.
class HostCallLog {
 public:
  static std::vector<CallRecord> Snapshot();
  static void Clear();
  static void Add(CallRecord record);
  // The records as a JSON array (the runner's dump).
  static std::string ToJson();
};

}  // namespace zk::host
