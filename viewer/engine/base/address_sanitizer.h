#pragma once

// MIRVALE_ADDRESS_SANITIZER is defined when AddressSanitizer instruments the
// build (GCC says so with __SANITIZE_ADDRESS__, clang through __has_feature):
// code that bypasses the heap, or skips freeing what the leak check should
// see, takes its plain path there.
#if defined(__SANITIZE_ADDRESS__)
#define MIRVALE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MIRVALE_ADDRESS_SANITIZER 1
#endif
#endif
