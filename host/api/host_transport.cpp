/*
 * Carries calls from the game to the installed host transport and keeps a record of each. CallHost
 * fills a record from the method's table row and the printable argument, forwards the call when a
 * transport is set, and stores the record with the resulting status. The transport pointer is
 * atomic and the record list sits behind a mutex, so threads may use both at once. Records pile up
 * until the log is cleared.
 */
#include "host/api/host_transport.h"

#include <atomic>
#include <nlohmann/json.hpp>

#include "engine/core/director.h"
#include "engine/core/log.h"

namespace zk::host {
namespace {

std::atomic<HostTransport*> g_transport{nullptr};

struct LogStore {
  std::mutex mutex;
  std::vector<CallRecord> records;
};

// Built on first use, which C++ makes thread-safe, so a call made during static initialisation
// still finds a constructed store.
LogStore& Store() {
  static LogStore store;
  return store;
}

}  // namespace

void SetHostTransport(HostTransport* transport) {
  g_transport.store(transport);
}
HostTransport* GetHostTransport() {
  return g_transport.load();
}

std::string DescribeArg(const HostArg& arg) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(const std::string& s) const { return s; }
    // A fixed text hides the length of the secret as well as its characters.
    std::string operator()(const SecretText&) const { return "***"; }
    std::string operator()(int32_t v) const { return std::to_string(v); }
    std::string operator()(int64_t v) const { return std::to_string(v); }
  };
  return std::visit(Visitor{}, arg);
}

const char* CallStatusName(CallStatus status) {
  switch (status) {
    case CallStatus::kOk:
      return "ok";
    case CallStatus::kMethodNotFound:
      return "method not found";
    case CallStatus::kFailed:
      return "failed";
    case CallStatus::kNoTransport:
      return "no transport";
  }
  return "?";
}

ValueKind KindOf(const HostArg& arg) {
  struct Visitor {
    ValueKind operator()(std::monostate) const { return ValueKind::kNone; }
    ValueKind operator()(const std::string&) const { return ValueKind::kText; }
    ValueKind operator()(const SecretText&) const { return ValueKind::kText; }
    ValueKind operator()(int32_t) const { return ValueKind::kInt; }
    ValueKind operator()(int64_t) const { return ValueKind::kLong; }
  };
  return std::visit(Visitor{}, arg);
}

// Kinds must be equal, with no conversion between integer widths: kShowMoreButton takes kInt, so
// an int64_t holding 5 is refused.
bool ArgumentFits(HostMethod method, const HostArg& arg) {
  const HostMethodRow& row = RowOf(method);
  if (KindOf(arg) == row.argument) return true;
  Logf(LogLevel::kError, "host", "%s%s: argument of the wrong kind; not called", row.name,
       row.signature);
  return false;
}

CallResult CallHost(HostMethod method, const HostArg& arg) {
  const HostMethodRow& row = RowOf(method);
  CallRecord record;
  record.method = row.name;
  record.signature = row.signature;
  // A call without an argument leaves the list empty instead of holding one empty string.
  if (!std::holds_alternative<std::monostate>(arg)) record.args.push_back(DescribeArg(arg));
  record.game_time = Director::Get().GetTotalTime();

  CallResult result;
  // The pointer is loaded once, so an uninstall after the test cannot turn it null here; the
  // transport object itself must outlive calls in progress. With none set, `result` keeps its
  // default, kNoTransport.
  if (HostTransport* transport = GetHostTransport()) result = transport->CallStatic(method, arg);
  record.status = result.status;
  // Added after the transport returns, so a host call made from inside it is logged before this
  // one.
  HostCallLog::Add(std::move(record));
  return result;
}

std::vector<CallRecord> HostCallLog::Snapshot() {
  std::lock_guard lock(Store().mutex);
  return Store().records;
}

void HostCallLog::Clear() {
  std::lock_guard lock(Store().mutex);
  Store().records.clear();
}

void HostCallLog::Add(CallRecord record) {
  std::lock_guard lock(Store().mutex);
  Store().records.push_back(std::move(record));
}

std::string HostCallLog::ToJson() {
  nlohmann::json out = nlohmann::json::array();
  // Works on a copy, so the lock is not held while the JSON is built.
  for (const CallRecord& r : Snapshot()) {
    out.push_back({{"method", r.method},
                   {"signature", r.signature},
                   {"args", r.args},
                   {"time", r.game_time},
                   {"status", CallStatusName(r.status)}});
  }
  return out.dump();
}

}  // namespace zk::host
