#include "platform/core/PageMemory.h"

#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SNIPER_PAGES_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SNIPER_PAGES_FROM_HEAP 1
#endif
#endif
#if defined(__linux__) && !defined(SNIPER_PAGES_FROM_HEAP)
#define SNIPER_HUGE_PAGES 1
#include <sys/mman.h>
#endif

namespace platform::page_memory {

namespace {

Block takeFromHeap(size_t bytes) {
    return {static_cast<std::byte*>(::operator new(bytes, std::align_val_t{kHugePage})), false};
}

#ifdef SNIPER_HUGE_PAGES
// A mapping one huge page longer than asked, trimmed to an aligned block:
// the system only backs aligned 2 MB ranges with huge pages.
std::byte* mapAligned(size_t bytes) {
    const size_t span = bytes + kHugePage;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (const size_t head = aligned - start) munmap(raw, head);
    if (const size_t tail = span - (aligned - start) - bytes) munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    auto* block = reinterpret_cast<std::byte*>(aligned);
    madvise(block, bytes, MADV_HUGEPAGE);  // a hint: ordinary pages still serve if it is refused
    return block;
}
#endif

}  // namespace

Block take(size_t bytes) {
#ifdef SNIPER_HUGE_PAGES
    if (std::byte* block = mapAligned(bytes)) return {block, true};
#endif
    return takeFromHeap(bytes);
}

void give(Block block, size_t bytes) noexcept {
    if (!block.bytes) return;
#ifdef SNIPER_HUGE_PAGES
    if (block.mapped) {
        munmap(block.bytes, bytes);
        return;
    }
#endif
    (void)bytes;
    ::operator delete(block.bytes, std::align_val_t{kHugePage});
}

}  // namespace platform::page_memory
