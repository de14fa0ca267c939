// HostTransport over JNI: the static methods of kHostMethods on the host
// activity class, called through the one Java call path (java_call.h), which
// looks them up on every call and clears and logs any Java exception.
#pragma once

#include <jni.h>

#include <string>

#include "host/api/host_transport.h"

namespace zk::host {

inline constexpr const char* kHostActivityClass = "com/zelkiana/game/ZelkianaActivity";

class JniTransport : public HostTransport {
 public:
  explicit JniTransport(JavaVM* vm, std::string class_name = kHostActivityClass);

  CallResult CallStatic(HostMethod method, const HostArg& arg) override;

 private:
  JavaVM* vm_;
  std::string class_name_;
};

}  // namespace zk::host
