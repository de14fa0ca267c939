// ZK_SANITIZED is defined in builds under AddressSanitizer or
// ThreadSanitizer (GCC's macros, clang's feature checks), for the few tests
// that cannot run under their runtime.
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZK_SANITIZED 1
#endif
#endif
