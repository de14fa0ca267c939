#include "host/jni/jni_transport.h"

#include "engine/core/log.h"
#include "host/jni/java_call.h"

// The JDK's jni_md.h serves every processor the library is built for; the
// Java types must keep their Java sizes there (jlong is long long on 32-bit ARM).
static_assert(sizeof(jbyte) == 1 && sizeof(jint) == 4 && sizeof(jlong) == 8,
              "jni_md.h does not match the target processor");
static_assert(static_cast<jbyte>(-1) < 0, "jbyte must be signed where char is not");

namespace zk::host {
namespace {

// The return type is what follows ')' in the signature.
char ReturnKind(const std::string& signature) {
  size_t close = signature.find(')');
  return close == std::string::npos || close + 1 >= signature.size() ? '?' : signature[close + 1];
}

// Throwable.toString() of an exception that is no longer pending.
std::string DescribeThrowable(JNIEnv* env, jthrowable error) {
  std::string text = "unknown exception";
  jclass throwable = env->FindClass("java/lang/Throwable");
  if (throwable) {
    jmethodID to_string = env->GetMethodID(throwable, "toString", "()Ljava/lang/String;");
    if (to_string) {
      auto message = static_cast<jstring>(env->CallObjectMethod(error, to_string));
      bool failed = env->ExceptionCheck();
      if (failed) env->ExceptionClear();
      if (message && !failed) {
        if (const char* utf = env->GetStringUTFChars(message, nullptr)) {
          text = utf;
          env->ReleaseStringUTFChars(message, utf);
        }
      }
      if (message) env->DeleteLocalRef(message);
    }
    env->DeleteLocalRef(throwable);
  }
  env->ExceptionClear();  // anything raised while describing is dropped too
  return text;
}

}  // namespace

bool ClearPendingException(JNIEnv* env, const std::string& what) {
  if (!env->ExceptionCheck()) return false;
  jthrowable error = env->ExceptionOccurred();
  env->ExceptionClear();
  std::string description = error ? DescribeThrowable(env, error) : "unknown exception";
  if (error) env->DeleteLocalRef(error);
  Logf(LogLevel::kError, "host", "Java exception in %s: %s", what.c_str(), description.c_str());
  return true;
}

JniTransport::JniTransport(JavaVM* vm, std::string class_name)
    : vm_(vm), class_name_(std::move(class_name)) {}

JNIEnv* JniTransport::Env() {
  return AttachedEnv(vm_);
}

CallResult JniTransport::CallStatic(const std::string& method, const std::string& signature,
                                    const HostArg& arg) {
  CallResult result{CallStatus::kFailed, std::nullopt};
  JNIEnv* env = Env();
  if (!env) return result;
  const std::string what = class_name_ + "." + method + signature;

  jclass host_class = env->FindClass(class_name_.c_str());
  if (!host_class) {
    ClearMissingLookup(env, what);
    result.status = CallStatus::kMethodNotFound;
    return result;
  }
  jmethodID id = env->GetStaticMethodID(host_class, method.c_str(), signature.c_str());
  if (!id) {
    ClearMissingLookup(env, what);
    env->DeleteLocalRef(host_class);
    result.status = CallStatus::kMethodNotFound;
    return result;
  }

  jvalue value{};
  jstring text_arg = nullptr;
  const jvalue* args = nullptr;
  if (const auto* text = std::get_if<std::string>(&arg)) {
    text_arg = env->NewStringUTF(text->c_str());
  } else if (const auto* secret = std::get_if<SecretText>(&arg)) {
    text_arg = env->NewStringUTF(secret->value.c_str());
  } else if (const auto* i = std::get_if<int32_t>(&arg)) {
    value.i = *i;
    args = &value;
  } else if (const auto* l = std::get_if<int64_t>(&arg)) {
    value.j = *l;
    args = &value;
  }
  if (std::holds_alternative<std::string>(arg) || std::holds_alternative<SecretText>(arg)) {
    if (!text_arg) {
      ClearPendingException(env, what);
      env->DeleteLocalRef(host_class);
      return result;
    }
    value.l = text_arg;
    args = &value;
  }

  if (ReturnKind(signature) == 'L') {
    auto returned = static_cast<jstring>(env->CallStaticObjectMethodA(host_class, id, args));
    if (!ClearPendingException(env, what)) {
      result.status = CallStatus::kOk;
      if (returned) {
        if (const char* utf = env->GetStringUTFChars(returned, nullptr)) {
          result.text = std::string(utf);
          env->ReleaseStringUTFChars(returned, utf);
        } else {
          ClearPendingException(env, what);
        }
      }
    }
    if (returned) env->DeleteLocalRef(returned);
  } else {
    env->CallStaticVoidMethodA(host_class, id, args);
    if (!ClearPendingException(env, what)) result.status = CallStatus::kOk;
  }

  if (text_arg) env->DeleteLocalRef(text_arg);
  env->DeleteLocalRef(host_class);
  return result;
}

}  // namespace zk::host
