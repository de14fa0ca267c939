// HostTransport over JNI: static methods of the host activity class, looked
// up on every call. A Java exception left by a lookup or a call is cleared
// and logged, never left pending.
#pragma once

#include <jni.h>

#include <string>

#include "host/api/host_transport.h"

namespace zk::host {

inline constexpr const char* kHostActivityClass = "com/zelkiana/game/ZelkianaActivity";

class JniTransport : public HostTransport {
 public:
  explicit JniTransport(JavaVM* vm, std::string class_name = kHostActivityClass);

  CallResult CallStatic(const std::string& method, const std::string& signature,
                        const HostArg& arg) override;

  // The JNI environment of the calling thread, attaching it when needed
  // (it stays attached until the thread ends). nullptr if that fails.
  JNIEnv* Env();

 private:
  JavaVM* vm_;
  std::string class_name_;
};

// Clears a pending Java exception and logs it with `what`; true if one was pending.
bool ClearPendingException(JNIEnv* env, const std::string& what);

}  // namespace zk::host
