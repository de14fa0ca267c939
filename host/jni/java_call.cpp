#include "host/jni/java_call.h"

#include <mutex>
#include <set>
#include <vector>

#include "engine/core/log.h"
#include "host/jni/jni_transport.h"

namespace zk::host {
namespace {

// Detaches a thread that was attached here, when the thread ends.
struct AttachedThread {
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
  return logged.insert(what).second;
}

}  // namespace

void ClearMissingLookup(JNIEnv* env, const std::string& what) {
  if (!env->ExceptionCheck()) return;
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
  if (status != JNI_EDETACHED) return nullptr;
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
    LogError("host: cannot attach a thread to the Java VM");
    return nullptr;
  }
  t_attached.vm = vm;
  return env;
}

JavaResult CallJavaStatic(JavaVM* vm, const char* class_name, const char* method,
                          const char* signature, std::initializer_list<JavaArg> args) {
  JavaResult result{CallStatus::kFailed, 0};
  JNIEnv* env = AttachedEnv(vm);
  if (!env) return result;
  const std::string what = std::string(class_name) + "." + method + signature;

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
  values.reserve(args.size());
  bool ok = true;
  for (const JavaArg& arg : args) {
    jvalue v{};
    switch (arg.kind) {
      case JavaArg::Kind::kText:
        v.l = env->NewStringUTF(arg.text.c_str());
        if (!v.l) ok = false;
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

  if (!ok) {
    ClearPendingException(env, what);
  } else {
    const std::string sig(signature);
    const size_t close = sig.find(')');
    const char kind = close != std::string::npos && close + 1 < sig.size() ? sig[close + 1] : 'V';
    const jvalue* argv = values.empty() ? nullptr : values.data();
    if (kind == 'I') {
      jint returned = env->CallStaticIntMethodA(cls, id, argv);
      if (!ClearPendingException(env, what)) {
        result.status = CallStatus::kOk;
        result.int_value = returned;
      }
    } else if (kind == 'Z') {
      jboolean returned = env->CallStaticBooleanMethodA(cls, id, argv);
      if (!ClearPendingException(env, what)) {
        result.status = CallStatus::kOk;
        result.int_value = returned == JNI_TRUE ? 1 : 0;
      }
    } else {
      env->CallStaticVoidMethodA(cls, id, argv);
      if (!ClearPendingException(env, what)) result.status = CallStatus::kOk;
    }
  }
  for (jstring s : strings) {
    if (s) env->DeleteLocalRef(s);
  }
  env->DeleteLocalRef(cls);
  return result;
}

}  // namespace zk::host
