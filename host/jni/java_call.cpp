/*
 * Makes one static Java call in fixed steps: CallJavaStatic reads the return kind from the
 * signature, gets the thread's JNI environment, looks up the class and method, converts the
 * arguments and lets Invoke call and fill the result. The result starts as kFailed and becomes kOk
 * only at the end of Invoke; failed lookups set kMethodNotFound. Exceptions are cleared close to
 * where they arise, because most JNI functions must not be called while one is pending. Threads
 * share only the set of names already logged, which has its own mutex.
 */
#include "host/jni/java_call.h"

#include <mutex>
#include <set>
#include <vector>

#include "engine/core/log.h"

namespace zk::host {
namespace {

// Detaches a thread that was attached here, when the thread ends.
struct AttachedThread {
  // Set only by AttachedEnv after it attached the thread itself. It stays null on threads the VM
  // already knew, so those are never detached from here.
  JavaVM* vm = nullptr;
  ~AttachedThread() {
    if (vm) vm->DetachCurrentThread();
  }
};
thread_local AttachedThread t_attached;

// A missing class or method is told once per process, not at every call.
bool FirstTimeMissing(const std::string& what) {
  static std::mutex mutex;
  static std::set<std::string> logged;
  std::lock_guard lock(mutex);
  // insert().second is true only for a new name. The names passed in include the signature, so two
  // overloads of one method are reported separately.
  return logged.insert(what).second;
}

// Throwable.toString() of an exception that is no longer pending.
std::string DescribeThrowable(JNIEnv* env, jthrowable error) {
  std::string text = "unknown exception";
  jclass throwable = env->FindClass("java/lang/Throwable");
  if (throwable) {
    jmethodID to_string = env->GetMethodID(throwable, "toString", "()Ljava/lang/String;");
    if (to_string) {
      auto message = static_cast<jstring>(env->CallObjectMethod(error, to_string));
      // toString() can throw as well; its result is then ignored and the fallback text stays.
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

// The Java values of the arguments; text arguments become local strings kept
// in `strings` for the caller to release. False if a string could not be made.
bool ToJValues(JNIEnv* env, std::initializer_list<JavaArg> args, std::vector<jvalue>& values,
               std::vector<jstring>& strings) {
  values.reserve(args.size());
  bool ok = true;
  for (const JavaArg& arg : args) {
    jvalue v{};
    switch (arg.kind) {
      case JavaArg::Kind::kText:
        v.l = env->NewStringUTF(arg.text.c_str());
        if (!v.l) ok = false;
        // A failed string is stored as null too, so the caller must test each entry before
        // releasing it.
        strings.push_back(static_cast<jstring>(v.l));
        break;
      case JavaArg::Kind::kNullText:
        v.l = nullptr;
        break;
      case JavaArg::Kind::kBool:
        v.z = arg.b ? JNI_TRUE : JNI_FALSE;
        break;
      case JavaArg::Kind::kInt:
        v.i = arg.i;
        break;
      case JavaArg::Kind::kLong:
        v.j = arg.l;
        break;
      case JavaArg::Kind::kFloat:
        v.f = arg.f;
        break;
    }
    values.push_back(v);
  }
  return ok;
}

// Calls the method as its return type asks; an exception it throws leaves
// the status at kFailed.
void Invoke(JNIEnv* env, jclass cls, jmethodID id, JavaReturn kind, const jvalue* argv,
            const std::string& what, JavaResult& result) {
  switch (kind) {
    case JavaReturn::kInt: {
      jint returned = env->CallStaticIntMethodA(cls, id, argv);
      // After an exception the returned value means nothing, so it is stored only once this check
      // has passed.
      if (ClearPendingException(env, what)) return;
      result.int_value = returned;
      break;
    }
    case JavaReturn::kBool: {
      jboolean returned = env->CallStaticBooleanMethodA(cls, id, argv);
      if (ClearPendingException(env, what)) return;
      result.int_value = returned == JNI_TRUE ? 1 : 0;
      break;
    }
    case JavaReturn::kText: {
      auto returned = static_cast<jstring>(env->CallStaticObjectMethodA(cls, id, argv));
      // Kept in a flag instead of returning at once, so that the local reference below is released
      // on every path. A null String without an exception still ends as kOk with `text` unset,
      // which lets callers tell null from an empty string.
      const bool threw = ClearPendingException(env, what);
      if (!threw && returned) {
        if (const char* utf = env->GetStringUTFChars(returned, nullptr)) {
          result.text = std::string(utf);
          env->ReleaseStringUTFChars(returned, utf);
        } else {
          ClearPendingException(env, what);
        }
      }
      if (returned) env->DeleteLocalRef(returned);
      if (threw) return;
      break;
    }
    case JavaReturn::kVoid:
      env->CallStaticVoidMethodA(cls, id, argv);
      if (ClearPendingException(env, what)) return;
      break;
    case JavaReturn::kUnsupported:
      return;
  }
  result.status = CallStatus::kOk;
}

}  // namespace

JavaReturn ReturnOf(std::string_view signature) {
  // For "(Ljava/lang/String;Z)V" the ')' is at index 20, so the type is the rest from 21, "V". The
  // whole rest must match: "J", "F", arrays and other classes are all unsupported.
  const size_t close = signature.find(')');
  if (signature.empty() || signature.front() != '(' || close == std::string_view::npos) {
    return JavaReturn::kUnsupported;
  }
  const std::string_view type = signature.substr(close + 1);
  if (type == "V") return JavaReturn::kVoid;
  if (type == "Z") return JavaReturn::kBool;
  if (type == "I") return JavaReturn::kInt;
  if (type == "Ljava/lang/String;") return JavaReturn::kText;
  return JavaReturn::kUnsupported;
}

bool ClearPendingException(JNIEnv* env, const std::string& what) {
  if (!env->ExceptionCheck()) return false;
  // The order matters: the reference must be taken before ExceptionClear drops the exception, and
  // the clearing must come before DescribeThrowable, which makes JNI calls of its own.
  jthrowable error = env->ExceptionOccurred();
  env->ExceptionClear();
  std::string description = error ? DescribeThrowable(env, error) : "unknown exception";
  if (error) env->DeleteLocalRef(error);
  Logf(LogLevel::kError, "host", "Java exception in %s: %s", what.c_str(), description.c_str());
  return true;
}

void ClearMissingLookup(JNIEnv* env, const std::string& what) {
  if (!env->ExceptionCheck()) return;
  // Later misses still have to clear the error, but skip the cost of describing it and the log
  // lines.
  if (!FirstTimeMissing(what)) {
    env->ExceptionClear();
    return;
  }
  ClearPendingException(env, what);  // logs the NoSuchMethodError or NoClassDefFoundError
  Logf(LogLevel::kWarning, "host", "Java method %s is missing; the call does nothing",
       what.c_str());
}

JNIEnv* AttachedEnv(JavaVM* vm) {
  if (!vm) return nullptr;
  JNIEnv* env = nullptr;
  jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (status == JNI_OK) return env;
  // Only a detached thread can be helped by attaching; any other status, such as an unsupported
  // JNI version, ends here.
  if (status != JNI_EDETACHED) return nullptr;
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
    LogError("host: cannot attach a thread to the Java VM");
    return nullptr;
  }
  // Arms the thread-local destructor, which detaches this thread when it ends. Later calls on the
  // thread get JNI_OK above and do not attach again.
  t_attached.vm = vm;
  return env;
}

JavaResult CallJavaStatic(JavaVM* vm, const char* class_name, const char* method,
                          const char* signature, std::initializer_list<JavaArg> args) {
  JavaResult result{CallStatus::kFailed, 0, std::nullopt};
  const std::string what = std::string(class_name) + "." + method + signature;
  // Decided before the VM is touched, because the return type selects which CallStatic...MethodA
  // function Invoke uses.
  const JavaReturn kind = ReturnOf(signature);
  if (kind == JavaReturn::kUnsupported) {
    if (FirstTimeMissing(what)) {
      Logf(LogLevel::kError, "host", "Java method %s: return type not supported; not called",
           what.c_str());
    }
    return result;
  }
  JNIEnv* env = AttachedEnv(vm);
  if (!env) return result;

  jclass cls = env->FindClass(class_name);
  if (!cls) {
    ClearMissingLookup(env, what);
    result.status = CallStatus::kMethodNotFound;
    return result;
  }
  jmethodID id = env->GetStaticMethodID(cls, method, signature);
  if (!id) {
    ClearMissingLookup(env, what);
    env->DeleteLocalRef(cls);
    result.status = CallStatus::kMethodNotFound;
    return result;
  }

  std::vector<jvalue> values;
  std::vector<jstring> strings;
  if (ToJValues(env, args, values, strings)) {
    Invoke(env, cls, id, kind, values.empty() ? nullptr : values.data(), what, result);
  } else {
    // No Java call is made when a text argument could not be created; the error is cleared and the
    // status stays kFailed.
    ClearPendingException(env, what);
  }
  // A native thread attached here does not return to Java after the call, which would free its
  // local references, so without these deletes they would pile up until it detaches.
  for (jstring s : strings) {
    if (s) env->DeleteLocalRef(s);
  }
  env->DeleteLocalRef(cls);
  return result;
}

}  // namespace zk::host
