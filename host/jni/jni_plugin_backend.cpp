/*
 * Passes review, analytics and message box requests to static Java methods through CallJavaStatic.
 * Each signature string must agree with the argument list in number, order and type, because
 * nothing compares the two before the call. Results are ignored, so a missing Java method shows up
 * only in the log.
 */
#include "host/jni/jni_plugin_backend.h"

#include "engine/platform/message_box.h"
#include "host/jni/java_call.h"

namespace zk::host {

void JniPluginBackend::InitReviewPrompt(const char* config_key) {
  // A null key reaches Java as null; a std::string cannot be built from it.
  CallJavaStatic(vm_, kPluginsClass, "reviewInit", "(Ljava/lang/String;)V",
                 {config_key ? JavaArg::Text(config_key) : JavaArg::NullText()});
}

void JniPluginBackend::ShowReviewPrompt(bool force) {
  CallJavaStatic(vm_, kPluginsClass, "reviewShow", "(Z)V", {JavaArg::Bool(force)});
}

void JniPluginBackend::InitAnalytics() {
  CallJavaStatic(vm_, kPluginsClass, "analyticsInit", "()V", {});
}

void JniPluginBackend::SetUserProperty(const std::string& name, const std::string& value) {
  CallJavaStatic(vm_, kPluginsClass, "analyticsSetUserProperty",
                 "(Ljava/lang/String;Ljava/lang/String;)V",
                 {JavaArg::Text(name), JavaArg::Text(value)});
}

void JniPluginBackend::SetScreen(const std::string& screen_name, const std::string& screen_class) {
  CallJavaStatic(vm_, kPluginsClass, "analyticsSetScreen",
                 "(Ljava/lang/String;Ljava/lang/String;)V",
                 {JavaArg::Text(screen_name), JavaArg::Text(screen_class)});
}

void InstallJniMessageBox(JavaVM* vm) {
  // The callback receives the message first, but Java takes the title first, so the arguments are
  // swapped. It keeps a copy of the `vm` pointer, so the VM must outlive the installed callback.
  SetMessageBoxBackend([vm](const std::string& message, const std::string& title) {
    CallJavaStatic(vm, kSystemHostClass, "showMessageBox",
                   "(Ljava/lang/String;Ljava/lang/String;)V",
                   {JavaArg::Text(title), JavaArg::Text(message)});
  });
}

}  // namespace zk::host
