// Calls from the library into static Java methods, by the rules every host
// call keeps: the class and method are looked up at the call; a missing class
// or method makes the call do nothing and is logged once; an exception the
// method throws is cleared and logged, never left pending; every local
// reference made for the call is released. The return type is read from the
// signature: void, boolean, int or java.lang.String; a signature with any
// other return type (or none) is refused, the method is not called. Any
// thread: a thread the VM does not know is attached for the rest of its life.
#pragma once

#include <jni.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "host/api/host_transport.h"

namespace zk::host {

struct JavaArg {
  enum class Kind { kText, kNullText, kBool, kInt, kLong, kFloat };
  Kind kind = Kind::kNullText;
  std::string text;
  bool b = false;
  int32_t i = 0;
  int64_t l = 0;
  float f = 0;

  static JavaArg Text(std::string value) {
    JavaArg a;
    a.kind = Kind::kText;
    a.text = std::move(value);
    return a;
  }
  static JavaArg NullText() { return JavaArg{}; }
  static JavaArg Bool(bool value) {
    JavaArg a;
    a.kind = Kind::kBool;
    a.b = value;
    return a;
  }
  static JavaArg Int(int32_t value) {
    JavaArg a;
    a.kind = Kind::kInt;
    a.i = value;
    return a;
  }
  static JavaArg Long(int64_t value) {
    JavaArg a;
    a.kind = Kind::kLong;
    a.l = value;
    return a;
  }
  static JavaArg Float(float value) {
    JavaArg a;
    a.kind = Kind::kFloat;
    a.f = value;
    return a;
  }
};

struct JavaResult {
  CallStatus status = CallStatus::kNoTransport;
  int32_t int_value = 0;            // for methods returning int or boolean (1 for true)
  std::optional<std::string> text;  // for methods returning a String that is not null
};

// What a signature's return type makes of the call; kUnsupported is refused.
enum class JavaReturn { kVoid, kBool, kInt, kText, kUnsupported };
JavaReturn ReturnOf(std::string_view signature);

// Clears a pending Java exception and logs it with `what`; true if one was pending.
bool ClearPendingException(JNIEnv* env, const std::string& what);

// Clears the pending error of a failed class or method lookup and logs it
// (with `what`) the first time `what` is missing in this process only.
void ClearMissingLookup(JNIEnv* env, const std::string& what);

// The JNI environment of the calling thread, attaching it when needed.
// nullptr (logged) when that fails.
JNIEnv* AttachedEnv(JavaVM* vm);

// `class_name` in JNI form ("com/zelkiana/engine/AudioHost").
JavaResult CallJavaStatic(JavaVM* vm, const char* class_name, const char* method,
                          const char* signature, std::initializer_list<JavaArg> args);

}  // namespace zk::host
