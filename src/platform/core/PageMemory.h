// PageMemory: large blocks of memory straight from the system, in huge
// pages where the system offers them.
//
// Why it exists: a scene of tens of thousands of objects spread over
// ordinary 4 KB pages needs more address translations than the processor
// keeps, so every frame and the teardown miss on translations as well as on
// data; and handing such a heap back makes the allocator return it to the
// system page by page. A block of 2 MB huge pages is one translation, and
// it goes back whole.
//
// Where huge pages are not offered (another system, or the sanitizer build,
// whose leak checker reads only its own heap) a block comes from the heap,
// aligned the same way: callers never see the difference.
//
// A block of one huge page given back is kept, up to kKeptBlocks of them,
// and serves the next take: the system takes about 11 us to take back a
// 2 MB block and 36 us to fault a fresh one in, so an engine torn down and
// another made (a scene after a test's scene, the validator's scenes, the
// fuzzer's runs) pays neither, as the heap's own blocks cost a small scene
// nothing. A kept block holds what was last written to it: take() never
// promised zeroes.
#pragma once

#include <cstddef>

namespace platform::page_memory {

// The size and alignment of a huge page.
constexpr size_t kHugePage = size_t{2} << 20;

struct Block {
    std::byte* bytes = nullptr;
    bool mapped = false;  // from the system, not the heap
};

// The most blocks of one huge page kept for reuse (64 MB): more than the
// pools of any level hold, few enough not to matter once a process has no
// engine left.
constexpr size_t kKeptBlocks = 32;

// `bytes` (a multiple of kHugePage) of memory aligned to kHugePage.
// Throws std::bad_alloc when there is no memory left.
Block take(size_t bytes);
// Gives back a block from take(), with the size it was taken with.
void give(Block block, size_t bytes) noexcept;
// Blocks given back and kept for the next take.
size_t keptBlocks() noexcept;

}  // namespace platform::page_memory
