// A host that answers a chosen set of (method, signature) pairs and remembers
// what reached it.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/api/host_transport.h"

namespace zk::testing {

class RecordingTransport : public host::HostTransport {
 public:
  struct Call {
    std::string method, signature;
    host::HostArg arg;
  };
  explicit RecordingTransport(std::set<std::pair<std::string, std::string>> offered)
      : offered_(std::move(offered)) {}

  host::CallResult CallStatic(const std::string& method, const std::string& signature,
                              const host::HostArg& arg) override {
    if (!offered_.count({method, signature})) return {host::CallStatus::kMethodNotFound, {}};
    calls.push_back({method, signature, arg});
    if (signature.back() == ';') return {host::CallStatus::kOk, answer};
    return {host::CallStatus::kOk, std::nullopt};
  }

  std::vector<Call> calls;
  std::string answer = "/cache/dir";

 private:
  std::set<std::pair<std::string, std::string>> offered_;
};

}  // namespace zk::testing
