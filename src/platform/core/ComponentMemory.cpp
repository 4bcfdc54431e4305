#include "platform/core/ComponentMemory.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "platform/core/AddressSanitizer.h"

namespace platform::component_memory {

namespace {

// The heap's unsized forms for ordinary alignment: a compiler without sized
// deallocation (clang before 19) declares no other.
void* fromHeap(size_t size, size_t alignment) {
    if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__) return ::operator new(size, std::align_val_t{alignment});
    return ::operator new(size);
}

void toHeap(void* place, size_t alignment) noexcept {
    if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
        ::operator delete(place, std::align_val_t{alignment});
    else
        ::operator delete(place);
}

}  // namespace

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

// Where the next places of one alignment are cut from: the unused rest of
// its newest chunk.
struct Run {
    std::byte* next = nullptr;
    size_t left = 0;
};

// One for the process: engines on several threads (tests) share it.
struct Places {
    std::mutex lock;
    // Places of ordinary alignment, and places on a cache line, by size in
    // grains: the two never serve each other.
    std::array<FreePlace*, kClasses> freed{};
    std::array<FreePlace*, kClasses> freedOnLines{};
    Run ordinary;
    Run onLines;
    std::vector<std::unique_ptr<std::byte[]>> chunks;  // kept, so that they stay reachable for leak checkers

    void* take(size_t grains, bool onLine) {
        std::lock_guard guard(lock);
        FreePlace*& top = (onLine ? freedOnLines : freed)[grains];
        if (FreePlace* f = top) {
            top = f->next;
            return f;
        }
        return cut(onLine ? onLines : ordinary, grains * kGrain, onLine ? kWidestPooledAlignment : kGrain);
    }
    void give(void* place, size_t grains, bool onLine) {
        std::lock_guard guard(lock);
        FreePlace*& top = (onLine ? freedOnLines : freed)[grains];
        top = new (place) FreePlace{top};
    }

private:
    // Every place of a run is a whole multiple of its alignment: once its
    // chunk's start is aligned, so is each place cut after it.
    void* cut(Run& run, size_t bytes, size_t alignment) {
        if (run.left < bytes) {
            // The rest of the old chunk (less than the largest place) is left unused.
            std::unique_ptr<std::byte[]> chunk(new std::byte[kChunkBytes]);
            chunks.push_back(std::move(chunk));  // if the list cannot grow, the chunk goes with it
            run.next = chunks.back().get();
            const size_t skip = (alignment - reinterpret_cast<uintptr_t>(run.next) % alignment) % alignment;
            run.next += skip;
            run.left = kChunkBytes - skip;
        }
        void* place = run.next;
        run.next += bytes;
        run.left -= bytes;
        return place;
    }
};

// Never destroyed: a component may go after the process's statics have.
Places& places() {
    static Places* shared = new Places;
    return *shared;
}

// A place on a cache line takes whole lines, so the next one starts on one.
size_t grainsOf(size_t size, bool onLine) {
    const size_t unit = onLine ? kWidestPooledAlignment : kGrain;
    return (size + unit - 1) / unit * unit / kGrain;
}

bool pooled(size_t size, size_t alignment) {
    return size > 0 && size <= kLargestPooled && alignment <= kWidestPooledAlignment;
}

}  // namespace

void* take(size_t size, size_t alignment) {
    if (!pooled(size, alignment)) return fromHeap(size, alignment);
    const bool onLine = alignment > kGrain;
    return places().take(grainsOf(size, onLine), onLine);
}

void give(void* place, size_t size, size_t alignment) noexcept {
    if (!place) return;
    if (!pooled(size, alignment)) {
        toHeap(place, alignment);
        return;
    }
    const bool onLine = alignment > kGrain;
    places().give(place, grainsOf(size, onLine), onLine);
}

#else

void* take(size_t size, size_t alignment) { return fromHeap(size, alignment); }
void give(void* place, size_t, size_t alignment) noexcept { toHeap(place, alignment); }

#endif

}  // namespace platform::component_memory
