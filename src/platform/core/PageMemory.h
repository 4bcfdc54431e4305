// PageMemory: large blocks of memory straight from the system, in huge
// pages where the system offers them.
//
// Why it exists: a scene of tens of thousands of objects spread over
// ordinary 4 KB pages needs more address translations than the processor
// keeps, so every frame and the teardown miss on translations as well as on
// data; and handing such a heap back makes the allocator return it to the
// system page by page. A block of 2 MB huge pages is one translation, and
// it goes back to the system in one call.
//
// Where huge pages are not offered (another system, or the sanitizer build,
// whose leak checker reads only its own heap) a block comes from the heap,
// aligned the same way: callers never see the difference.
#pragma once

#include <cstddef>

namespace platform::page_memory {

// The size and alignment of a huge page.
constexpr size_t kHugePage = size_t{2} << 20;

struct Block {
    std::byte* bytes = nullptr;
    bool mapped = false;  // from the system, not the heap
};

// `bytes` (a multiple of kHugePage) of memory aligned to kHugePage.
// Throws std::bad_alloc when there is no memory left.
Block take(size_t bytes);
// Gives back a block from take(), with the size it was taken with.
void give(Block block, size_t bytes) noexcept;

}  // namespace platform::page_memory
