// SNIPER_ADDRESS_SANITIZER: defined in a build with AddressSanitizer (GCC's
// -fsanitize=address sets one macro, clang answers __has_feature). The
// engine's own storage steps aside there: pools mark their free places
// unreadable, and page blocks and components come from the heap, whose
// use-after-free and leak checks only the sanitizer's allocator gives.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define SNIPER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SNIPER_ADDRESS_SANITIZER 1
#endif
#endif
