// ObjectPool: the memory of one engine's scene objects.
//
// Why it exists: a scene of thousands of soldiers is thousands of small
// objects. Allocated one by one they scatter over the heap, every frame
// walks them through cache misses, and tearing the scene down hands each
// back to the allocator (which then spends its time merging them). Here
// objects sit side by side in chunks, in the order they were made, a freed
// slot is handed to the next new object, and the chunks go back whole when
// the engine goes.
//
// What keeps it valid: an address handed out stays put until release() is
// called for it (chunks never move or shrink while the pool lives); the
// engine releases every object it made before the pool is destroyed.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/SceneObject.h"

namespace platform {

class ObjectPool {
public:
    ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ~ObjectPool();

    template <class... Args>
    SceneObject* make(Args&&... args) {
        void* at = takeSlot();
        try {
            return new (at) SceneObject(std::forward<Args>(args)...);
        } catch (...) {
            giveBack(at);
            throw;
        }
    }
    // Destroys the object; its slot serves the next make().
    void release(SceneObject* object);
    // Objects made and not released.
    size_t liveCount() const { return live_; }
    // Asks the processor to bring an object into the cache ahead of a walk
    // that will touch all of it (a teardown), so the walk does not wait for
    // memory object by object.
    static void prefetch(const SceneObject* object) {
        const char* bytes = reinterpret_cast<const char*>(object);
        for (size_t at = 0; at < sizeof(SceneObject); at += kCacheLine) __builtin_prefetch(bytes + at);
    }

private:
    // Enough objects a chunk that a chunk's allocation is rare, few enough
    // that a small scene stays small.
    static constexpr size_t kChunkSlots = 128;
    static constexpr size_t kCacheLine = 64;
    struct Slot {
        alignas(SceneObject) std::byte bytes[sizeof(SceneObject)];
    };
    void* takeSlot();
    void giveBack(void* slot);  // a place whose object is gone (or was never made)

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    size_t usedInLastChunk_ = kChunkSlots;
    // Released slots, the latest last: a new object takes the warmest one.
    std::vector<Slot*> free_;
    size_t live_ = 0;
};

}  // namespace platform
