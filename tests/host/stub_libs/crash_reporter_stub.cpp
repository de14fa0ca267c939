// Stand-ins for broken crash-reporter libraries: built once without
// external_api_set_user_email, once with an initialise that returns null.
#define ZK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
[[maybe_unused]] int g_state;
}

ZK_EXPORT void* external_api_initialize() {
#ifdef ZK_STUB_NULL_INIT
  return nullptr;
#else
  return &g_state;
#endif
}
ZK_EXPORT void external_api_set(void*, const char*, const char*) {}
ZK_EXPORT void external_api_log(void*, const char*) {}
ZK_EXPORT void external_api_dispose(void*) {}
ZK_EXPORT void external_api_set_user_identifier(void*, const char*) {}
ZK_EXPORT void external_api_set_user_name(void*, const char*) {}
#ifndef ZK_STUB_NO_EMAIL
ZK_EXPORT void external_api_set_user_email(void*, const char*) {}
#endif
