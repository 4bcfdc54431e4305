#include "platform/core/PageMemory.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <new>
#include <type_traits>

#include "platform/core/AddressSanitizer.h"

#if defined(__linux__) && !defined(SNIPER_ADDRESS_SANITIZER)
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
// Mapped blocks of one huge page given back, newest last. Engines on
// several threads (tests, the fuzzer) share it. Trivially destructible, so
// an engine going after the process's statics does not touch a dead one.
struct KeptBlocks {
    std::mutex lock;
    std::array<std::byte*, kKeptBlocks> blocks{};
    size_t count = 0;

    std::byte* take() {
        std::lock_guard guard(lock);
        return count > 0 ? blocks[--count] : nullptr;
    }
    bool keep(std::byte* block) {
        std::lock_guard guard(lock);
        if (count == blocks.size()) return false;
        blocks[count++] = block;
        return true;
    }
    size_t size() {
        std::lock_guard guard(lock);
        return count;
    }
};
static_assert(std::is_trivially_destructible_v<KeptBlocks>);
KeptBlocks kept;
#endif

}  // namespace

Block take(size_t bytes) {
#ifdef SNIPER_HUGE_PAGES
    if (bytes == kHugePage)
        if (std::byte* block = kept.take()) return {block, true};
    if (std::byte* block = mapAligned(bytes)) return {block, true};
#endif
    return takeFromHeap(bytes);
}

void give(Block block, size_t bytes) noexcept {
    if (!block.bytes) return;
#ifdef SNIPER_HUGE_PAGES
    if (block.mapped) {
        if (bytes != kHugePage || !kept.keep(block.bytes)) munmap(block.bytes, bytes);
        return;
    }
#endif
    (void)bytes;
    ::operator delete(block.bytes, std::align_val_t{kHugePage});
}

size_t keptBlocks() noexcept {
#ifdef SNIPER_HUGE_PAGES
    return kept.size();
#else
    return 0;
#endif
}

}  // namespace platform::page_memory
