// A host that answers a chosen set of methods and remembers what reached it.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "host/api/host_transport.h"

namespace zk::testing {

// A method that is not offered is turned away before it is stored, so calls holds only answered
// ones.
class RecordingTransport : public host::HostTransport {
 public:
  struct Call {
    host::HostMethod method;
    host::HostArg arg;
  };
  explicit RecordingTransport(std::set<host::HostMethod> offered) : offered_(std::move(offered)) {}

  host::CallResult CallStatic(host::HostMethod method, const host::HostArg& arg) override {
    if (!offered_.count(method)) return {host::CallStatus::kMethodNotFound, {}};
    calls.push_back({method, arg});
    // The method table decides the shape of the reply: a kText method gets answer, which a test
    // may change beforehand, and others get kOk without a value.
    if (host::RowOf(method).result == host::ValueKind::kText)
      return {host::CallStatus::kOk, answer};
    return {host::CallStatus::kOk, std::nullopt};
  }

  std::vector<Call> calls;
  std::string answer = "/cache/dir";

 private:
  std::set<host::HostMethod> offered_;
};

}  // namespace zk::testing
