// SlotPool: the memory of many objects of one type that come and go, such
// as an engine's scene objects or the physics world's collider and body
// states.
//
// Why it exists: a scene of thousands of soldiers is thousands of small
// objects. Allocated one by one they scatter over the heap, every frame
// walks them through cache misses, and tearing the scene down hands each
// back to the allocator. Here they sit side by side in blocks, in the order
// they were made, a released place serves the next new one (the most recent
// first: it is the warmest), and the blocks go back whole with the pool.
// A small pool takes blocks of kSlots from the heap; once it holds a huge
// page's worth, it grows by blocks of huge pages (see PageMemory), so a big
// scene's objects need few address translations, and its blocks serve the
// next pool's (another engine's) when it goes.
//
// What keeps it valid: an address handed out stays put until release() is
// called for it (blocks never move or shrink while the pool lives); whoever
// owns the pool releases everything it made before the pool goes.
//
// The sanitizer build marks free places unreadable until they serve again,
// so a stale pointer into a pool fails there as it would on the heap (the
// heap allocator never sees a pool's places freed).
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/core/AddressSanitizer.h"
#include "platform/core/Assert.h"
#include "platform/core/PageMemory.h"

#ifdef SNIPER_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace platform {

template <class T, size_t kSlots>
class SlotPool {
public:
    SlotPool() = default;
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;
    ~SlotPool() {
        SNIPER_ASSERT(live_ == 0, "a pool goes while what it made is still in use");
        for (const Block& block : blocks_) {
            unpoison(block.bytes, block.slots * sizeof(T));
            if (block.pages.bytes)
                page_memory::give(block.pages, page_memory::kHugePage);
            else
                ::operator delete(block.bytes, std::align_val_t{alignof(T)});
        }
    }

    // A new T built from `args` (value-initialised without any).
    template <class... Args>
    T& make(Args&&... args) {
        void* place = takePlace();
        try {
            return *new (place) T(std::forward<Args>(args)...);
        } catch (...) {
            giveBack(place);
            throw;
        }
    }
    // Ends something made here; its place serves the next make().
    void release(T& item) {
        item.~T();
        giveBack(&item);
    }
    // Made and not released.
    size_t liveCount() const { return live_; }

private:
    // Places in a block of huge pages; a pool of larger things keeps to heap blocks.
    static constexpr size_t kPageBlockSlots = page_memory::kHugePage / sizeof(T);
    static constexpr bool kGrowsInPages = kPageBlockSlots > kSlots && alignof(T) <= page_memory::kHugePage;

    struct Block {
        std::byte* bytes = nullptr;
        size_t slots = 0;
        page_memory::Block pages;  // set for a block of huge pages
    };
    // A released place holds the next one in the list, so releasing
    // thousands of objects (a scene going) allocates nothing.
    struct FreePlace {
        FreePlace* next;
    };
    static_assert(sizeof(T) >= sizeof(FreePlace) && alignof(T) >= alignof(FreePlace));

    void* takePlace() {
        ++live_;
        void* place = nullptr;
        if (freeHead_) {
            place = freeHead_;
            unpoison(place, sizeof(T));  // before its link is read
            freeHead_ = freeHead_->next;
        } else {
            if (blocks_.empty() || usedInLast_ == blocks_.back().slots) addBlock();
            place = blocks_.back().bytes + sizeof(T) * usedInLast_++;
            unpoison(place, sizeof(T));
        }
        return place;
    }
    void addBlock() {
        Block block;
        if (kGrowsInPages && heldBytes_ + kSlots * sizeof(T) > page_memory::kHugePage) {
            block.pages = page_memory::take(page_memory::kHugePage);
            block.bytes = block.pages.bytes;
            block.slots = kPageBlockSlots;
        } else {
            block.bytes = static_cast<std::byte*>(::operator new(kSlots * sizeof(T), std::align_val_t{alignof(T)}));
            block.slots = kSlots;
        }
        blocks_.push_back(block);
        heldBytes_ += block.slots * sizeof(T);
        poison(block.bytes, block.slots * sizeof(T));
        usedInLast_ = 0;
    }
    void giveBack(void* place) {
        freeHead_ = new (place) FreePlace{freeHead_};
        poison(place, sizeof(T));
        --live_;
    }

    static void poison([[maybe_unused]] const void* at, [[maybe_unused]] size_t size) {
#ifdef SNIPER_ADDRESS_SANITIZER
        ASAN_POISON_MEMORY_REGION(at, size);
#endif
    }
    static void unpoison([[maybe_unused]] const void* at, [[maybe_unused]] size_t size) {
#ifdef SNIPER_ADDRESS_SANITIZER
        ASAN_UNPOISON_MEMORY_REGION(at, size);
#endif
    }

    std::vector<Block> blocks_;
    size_t usedInLast_ = 0;
    size_t heldBytes_ = 0;
    FreePlace* freeHead_ = nullptr;
    size_t live_ = 0;
};

}  // namespace platform
