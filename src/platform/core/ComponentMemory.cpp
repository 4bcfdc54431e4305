#include "platform/core/ComponentMemory.h"

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "platform/core/AddressSanitizer.h"

namespace platform::component_memory {

#ifndef SNIPER_ADDRESS_SANITIZER
namespace {

// Places are whole multiples of the heap's own alignment, so every place
// in a chunk keeps it.
constexpr size_t kGrain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr size_t kClasses = kLargestPooled / kGrain + 1;
constexpr size_t kChunkBytes = size_t{256} << 10;

struct FreePlace {
    FreePlace* next;
};

// One for the process: engines on several threads (tests) share it.
struct Places {
    std::mutex lock;
    std::array<FreePlace*, kClasses> freed{};  // by size in grains
    std::byte* next = nullptr;                 // the unused rest of the newest chunk
    size_t left = 0;
    std::vector<std::unique_ptr<std::byte[]>> chunks;  // kept, so that they stay reachable for leak checkers

    void* take(size_t grains) {
        std::lock_guard guard(lock);
        if (FreePlace* f = freed[grains]) {
            freed[grains] = f->next;
            return f;
        }
        const size_t bytes = grains * kGrain;
        if (left < bytes) {
            // The rest of the old chunk (less than the largest place) is left unused.
            std::unique_ptr<std::byte[]> chunk(new std::byte[kChunkBytes]);
            chunks.push_back(std::move(chunk));  // if the list cannot grow, the chunk goes with it
            next = chunks.back().get();
            left = kChunkBytes;
        }
        void* place = next;
        next += bytes;
        left -= bytes;
        return place;
    }
    void give(void* place, size_t grains) {
        std::lock_guard guard(lock);
        freed[grains] = new (place) FreePlace{freed[grains]};
    }
};

// Never destroyed: a component may go after the process's statics have.
Places& places() {
    static Places* shared = new Places;
    return *shared;
}

size_t grainsOf(size_t size) { return (size + kGrain - 1) / kGrain; }

}  // namespace

void* take(size_t size) {
    if (size == 0 || size > kLargestPooled) return ::operator new(size);
    return places().take(grainsOf(size));
}

void give(void* place, size_t size) noexcept {
    if (!place) return;
    if (size == 0 || size > kLargestPooled) {
        ::operator delete(place);  // unsized: not every compiler declares the sized form
        return;
    }
    places().give(place, grainsOf(size));
}

#else

void* take(size_t size) { return ::operator new(size); }
void give(void* place, size_t) noexcept { ::operator delete(place); }

#endif

}  // namespace platform::component_memory
