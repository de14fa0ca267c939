// Bridge to the crash reporter "libcrashlytics.so", loaded at run time. When
// the library, one of its functions or its initialisation is missing, crash
// reporting is off and every call does nothing.
#pragma once

#include <functional>
#include <mutex>
#include <string>

// The crash-report context: twelve pointer-sized fields in this order.
struct CrashlyticsContext {
  // Forwarding entries: take the record, call the library with its handle.
  void (*set)(CrashlyticsContext* context, const char* key, const char* value);
  void (*log)(CrashlyticsContext* context, const char* message);
  void (*set_user_identifier)(CrashlyticsContext* context, const char* identifier);
  void (*set_user_name)(CrashlyticsContext* context, const char* name);
  void (*set_user_email)(CrashlyticsContext* context, const char* email);
  // The library's functions.
  void (*external_api_set)(void* handle, const char* key, const char* value);
  void (*external_api_log)(void* handle, const char* message);
  void (*external_api_set_user_identifier)(void* handle, const char* identifier);
  void (*external_api_set_user_name)(void* handle, const char* name);
  void (*external_api_set_user_email)(void* handle, const char* email);
  // What external_api_initialize returned.
  void* handle;
  void (*external_api_dispose)(void* handle);
};
static_assert(sizeof(CrashlyticsContext) == 12 * sizeof(void*));

// null while crash reporting is off. Engine thread only.
extern CrashlyticsContext* ctx;

class CrashlyticsSdk {
 public:
  // The dynamic loader, replaceable so that tests choose the file.
  struct Loader {
    std::function<void*(const char* file)> open;
    std::function<void*(void* library, const char* name)> symbol;
  };

  // The first call creates the instance and posts the loader to the engine thread.
  static CrashlyticsSdk* getInstance();
  virtual ~CrashlyticsSdk();
  CrashlyticsSdk(const CrashlyticsSdk&) = delete;
  CrashlyticsSdk& operator=(const CrashlyticsSdk&) = delete;

  void set(const std::string& key, const std::string& value);
  void log(const std::string& message);
  void registerUser(const std::string& identifier, const std::string& name,
                    const std::string& email);

  // The posted loader: open "libcrashlytics.so", look up its seven functions,
  // initialise, fill ctx. The library is never closed.
  static void loadCrashReporter();
  // Disposes the library's handle and frees ctx (what destruction does).
  static void disposeContext();

  static void setLoader(Loader loader);
  static Loader systemLoader();  // dlopen(RTLD_LAZY) / dlsym

 protected:
  CrashlyticsSdk() = default;

 private:
  static CrashlyticsSdk* m_instance;
  static std::once_flag m_onceFlag;
};
