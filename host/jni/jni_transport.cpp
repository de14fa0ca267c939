#include "host/jni/jni_transport.h"

#include "host/jni/java_call.h"

// The JDK's jni_md.h serves every processor the library is built for; the
// Java types must keep their Java sizes there (jlong is long long on 32-bit ARM).
static_assert(sizeof(jbyte) == 1 && sizeof(jint) == 4 && sizeof(jlong) == 8,
              "jni_md.h does not match the target processor");
static_assert(static_cast<jbyte>(-1) < 0, "jbyte must be signed where char is not");

namespace zk::host {
namespace {

JavaArg ToJavaArg(const HostArg& arg) {
  if (const auto* text = std::get_if<std::string>(&arg)) return JavaArg::Text(*text);
  if (const auto* secret = std::get_if<SecretText>(&arg)) return JavaArg::Text(secret->value);
  if (const auto* i = std::get_if<int32_t>(&arg)) return JavaArg::Int(*i);
  if (const auto* l = std::get_if<int64_t>(&arg)) return JavaArg::Long(*l);
  return JavaArg::NullText();
}

}  // namespace

JniTransport::JniTransport(JavaVM* vm, std::string class_name)
    : vm_(vm), class_name_(std::move(class_name)) {}

CallResult JniTransport::CallStatic(HostMethod method, const HostArg& arg) {
  const HostMethodRow& row = RowOf(method);
  if (!ArgumentFits(method, arg)) return {CallStatus::kFailed, std::nullopt};
  const JavaResult r =
      row.argument == ValueKind::kNone
          ? CallJavaStatic(vm_, class_name_.c_str(), row.name, row.signature, {})
          : CallJavaStatic(vm_, class_name_.c_str(), row.name, row.signature, {ToJavaArg(arg)});
  return {r.status, r.text};
}

}  // namespace zk::host
