// Inside the physics module only: where the world keeps its collider and
// body states. Each sync walks every state in registration order; states
// made one allocation at a time would lie scattered over the heap between
// the scene's own objects, and a crowd's sync would miss the cache on each.
// Here they lie side by side in blocks, in the order they were made, so the
// walk reads memory in order.
//
// A state keeps its address from acquire() to release() (components, Bullet
// objects and other states point at it). Released places are reused first,
// the most recent first. Whoever owns the pool releases every state it
// acquired before the pool goes.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/core/PoolPoison.h"

namespace platform::bullet {

template <class T, size_t kBlockSize = 256>
class StatePool {
public:
    StatePool() = default;
    StatePool(const StatePool&) = delete;
    StatePool& operator=(const StatePool&) = delete;
    ~StatePool() {
        for (auto& block : blocks_) unpoisonPlace(block->bytes, sizeof block->bytes);
    }

    // A fresh, value-initialised state.
    T& acquire() {
        if (!free_.empty()) {
            void* place = free_.back();
            free_.pop_back();
            unpoisonPlace(place, sizeof(T));
            return *new (place) T();
        }
        if (blocks_.empty() || usedInLast_ == kBlockSize) {
            blocks_.push_back(std::make_unique<Block>());
            poisonFreePlace(blocks_.back()->bytes, sizeof(Block::bytes));
            usedInLast_ = 0;
        }
        void* place = blocks_.back()->bytes + sizeof(T) * usedInLast_++;
        unpoisonPlace(place, sizeof(T));
        return *new (place) T();
    }

    // Ends a state acquired from this pool; its place is kept for the next.
    void release(T& item) {
        item.~T();
        free_.push_back(&item);
        poisonFreePlace(&item, sizeof(T));
    }

private:
    // A state aligned to a cache line (see BulletBridge.h) starts on one.
    struct Block {
        alignas(T) unsigned char bytes[sizeof(T) * kBlockSize];
    };
    std::vector<std::unique_ptr<Block>> blocks_;
    size_t usedInLast_ = 0;
    std::vector<void*> free_;
};

}  // namespace platform::bullet
