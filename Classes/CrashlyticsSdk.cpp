/*
 * Binds a crash-reporting library at run time and passes keys, log lines and user details to it.
 * The first getInstance posts loadCrashReporter, which resolves the functions through the current
 * Loader and publishes a complete record in the global ctx. The reporting methods go through that
 * record's entries, which hand the library its own handle. Calls made while ctx is null are
 * dropped, not queued.
 */
#include "Classes/CrashlyticsSdk.h"

#include <dlfcn.h>

#include <cstring>

#include "engine/core/director.h"

CrashlyticsContext* ctx = nullptr;
CrashlyticsSdk* CrashlyticsSdk::m_instance = nullptr;
std::once_flag CrashlyticsSdk::m_onceFlag;

namespace {

// Built on first use and returned by reference, so setLoader can assign over it.
CrashlyticsSdk::Loader& CurrentLoader() {
  static CrashlyticsSdk::Loader loader = CrashlyticsSdk::systemLoader();
  return loader;
}

void ForwardSet(CrashlyticsContext* c, const char* key, const char* value) {
  c->external_api_set(c->handle, key, value);
}
void ForwardLog(CrashlyticsContext* c, const char* message) {
  c->external_api_log(c->handle, message);
}
void ForwardUserIdentifier(CrashlyticsContext* c, const char* text) {
  c->external_api_set_user_identifier(c->handle, text);
}
void ForwardUserName(CrashlyticsContext* c, const char* text) {
  c->external_api_set_user_name(c->handle, text);
}
void ForwardUserEmail(CrashlyticsContext* c, const char* text) {
  c->external_api_set_user_email(c->handle, text);
}

// dlsym hands back data pointers; these are the library's functions.
template <class Fn>
bool Resolve(void* library, const char* name, Fn& out) {
  void* address = CurrentLoader().symbol(library, name);
  // A missing symbol leaves `out` untouched.
  if (!address) return false;
  static_assert(sizeof(Fn) == sizeof(void*));
  // Copying the bytes avoids a cast between object and function pointers; the assertion keeps both
  // sizes equal.
  std::memcpy(&out, &address, sizeof(out));
  return true;
}

}  // namespace

CrashlyticsSdk* CrashlyticsSdk::getInstance() {
  std::call_once(m_onceFlag, [] {
    m_instance = new CrashlyticsSdk();
    zk::Director::Get().Post(&CrashlyticsSdk::loadCrashReporter);
  });
  return m_instance;
}

CrashlyticsSdk::~CrashlyticsSdk() {
  disposeContext();
}

void CrashlyticsSdk::loadCrashReporter() {
  // A repeated load keeps the live context rather than initialising the library again and leaking
  // the old record.
  if (ctx) return;
  void* library = CurrentLoader().open("libcrashlytics.so");
  if (!library) return;

  void* (*initialize)() = nullptr;
  // Filled locally, so a failed lookup never leaves a half-filled record in ctx.
  CrashlyticsContext record{};
  // Stops at the first missing name, before the library has been initialised.
  bool found = Resolve(library, "external_api_initialize", initialize) &&
               Resolve(library, "external_api_set", record.external_api_set) &&
               Resolve(library, "external_api_log", record.external_api_log) &&
               Resolve(library, "external_api_dispose", record.external_api_dispose) &&
               Resolve(library, "external_api_set_user_identifier",
                       record.external_api_set_user_identifier) &&
               Resolve(library, "external_api_set_user_name", record.external_api_set_user_name) &&
               Resolve(library, "external_api_set_user_email", record.external_api_set_user_email);
  if (!found) return;

  record.handle = initialize();
  if (!record.handle) return;
  record.set = &ForwardSet;
  record.log = &ForwardLog;
  record.set_user_identifier = &ForwardUserIdentifier;
  record.set_user_name = &ForwardUserName;
  record.set_user_email = &ForwardUserEmail;
  ctx = new CrashlyticsContext(record);
}

void CrashlyticsSdk::disposeContext() {
  if (!ctx) return;
  // Must precede the delete, since both the function and the handle are read from the record.
  ctx->external_api_dispose(ctx->handle);
  delete ctx;
  // Makes a second dispose harmless and lets loadCrashReporter load again.
  ctx = nullptr;
}

void CrashlyticsSdk::set(const std::string& key, const std::string& value) {
  if (ctx && !key.empty() && !value.empty()) ctx->set(ctx, key.c_str(), value.c_str());
}

void CrashlyticsSdk::log(const std::string& message) {
  if (ctx && !message.empty()) ctx->log(ctx, message.c_str());
}

void CrashlyticsSdk::registerUser(const std::string& identifier, const std::string& name,
                                  const std::string& email) {
  if (!ctx) return;
  // Fields are sent independently: ("42", "", "") sends just the identifier.
  if (!identifier.empty()) ctx->set_user_identifier(ctx, identifier.c_str());
  if (!name.empty()) ctx->set_user_name(ctx, name.c_str());
  if (!email.empty()) ctx->set_user_email(ctx, email.c_str());
}

// Affects later lookups only; a context already loaded keeps its functions.
void CrashlyticsSdk::setLoader(Loader loader) {
  CurrentLoader() = std::move(loader);
}

CrashlyticsSdk::Loader CrashlyticsSdk::systemLoader() {
  return {[](const char* file) { return dlopen(file, RTLD_LAZY); },
          [](void* library, const char* name) { return dlsym(library, name); }};
}
