// The game's one road to the host: the static host methods of kHostMethods.
// The platform installs the transport (JNI on a device, the desktop host
// elsewhere); every call is recorded for tests and tools.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/api/host_methods.h"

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
  std::optional<std::string> text;  // only for methods whose result is a text
};

// The kind of value an argument carries (a secret is a text).
ValueKind KindOf(const HostArg& arg);
// Whether `arg` is of the method's argument kind; a mismatch is logged once
// per call. Each transport refuses such a call before reaching its host.
bool ArgumentFits(HostMethod method, const HostArg& arg);

class HostTransport {
 public:
  virtual ~HostTransport() = default;
  // Calls the host method with its argument, which must be of the row's
  // argument kind (another kind fails the call, the host is not reached).
  virtual CallResult CallStatic(HostMethod method, const HostArg& arg) = 0;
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
CallResult CallHost(HostMethod method, const HostArg& arg = {});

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
