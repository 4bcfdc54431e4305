// Free places in the engine's own pools. The sanitizer build marks them
// unreadable until they serve again, so a stale pointer into a pool fails
// there as it would on the heap (a pool reuses places the heap allocator
// never sees freed). In other builds these do nothing.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define SNIPER_POISON_POOLS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SNIPER_POISON_POOLS 1
#endif
#endif

#ifdef SNIPER_POISON_POOLS
#include <sanitizer/asan_interface.h>
#endif

namespace platform {

inline void poisonFreePlace([[maybe_unused]] const void* at, [[maybe_unused]] size_t size) {
#ifdef SNIPER_POISON_POOLS
    ASAN_POISON_MEMORY_REGION(at, size);
#endif
}

inline void unpoisonPlace([[maybe_unused]] const void* at, [[maybe_unused]] size_t size) {
#ifdef SNIPER_POISON_POOLS
    ASAN_UNPOISON_MEMORY_REGION(at, size);
#endif
}

}  // namespace platform
