// A Java VM inside a test process, started as both JVM suites need it: the
// given class path, -Xcheck:jni, and everything the VM prints captured, so a
// test can fail on the VM's "WARNING in native method" lines.
#pragma once

#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

// The JVM's own signal handlers and JIT code do not run under the sanitizers'
// runtime, so the JVM suites compile to one skipped test there.
#include "tests/support/sanitized.h"

namespace zk::testing_support {

namespace jvm_detail {
inline std::mutex& OutputMutex() {
  static std::mutex mutex;
  return mutex;
}
inline std::string& Output() {
  static std::string output;
  return output;
}
inline jint Capture(FILE*, const char* format, va_list args) {
  char line[4096];
  int n = vsnprintf(line, sizeof(line), format, args);
  std::lock_guard lock(OutputMutex());
  Output() += line;
  return n;
}
}  // namespace jvm_detail

// Everything the VM printed so far.
inline std::string TestJvmOutput() {
  std::lock_guard lock(jvm_detail::OutputMutex());
  return jvm_detail::Output();
}

// JNI_CreateJavaVM's result; a process can make one VM only.
inline jint StartTestJvm(const std::string& class_path, JavaVM** vm, JNIEnv** env) {
  const std::string class_path_option = "-Djava.class.path=" + class_path;
  JavaVMOption options[3] = {};
  options[0].optionString = const_cast<char*>(class_path_option.c_str());
  options[1].optionString = const_cast<char*>("-Xcheck:jni");
  options[2].optionString = const_cast<char*>("vfprintf");
  options[2].extraInfo = reinterpret_cast<void*>(&jvm_detail::Capture);
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = 3;
  args.options = options;
  args.ignoreUnrecognized = JNI_FALSE;
  return JNI_CreateJavaVM(vm, reinterpret_cast<void**>(env), &args);
}

}  // namespace zk::testing_support
