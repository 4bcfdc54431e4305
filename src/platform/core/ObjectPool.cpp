#include "platform/core/ObjectPool.h"

#include "platform/core/Assert.h"
#include "platform/core/PoolPoison.h"

namespace platform {

ObjectPool::~ObjectPool() {
    // The engine releases every object, with its callbacks, before its
    // storage goes: a slot still in use here is an engine fault.
    SNIPER_ASSERT(live_ == 0, "scene objects outlive the engine's object storage");
    for (auto& chunk : chunks_) unpoisonPlace(chunk.get(), sizeof(Slot) * kChunkSlots);
}

void* ObjectPool::takeSlot() {
    ++live_;
    if (!free_.empty()) {
        Slot* slot = free_.back();
        free_.pop_back();
        unpoisonPlace(slot, sizeof(Slot));
        return slot;
    }
    if (usedInLastChunk_ == kChunkSlots) {
        chunks_.push_back(std::make_unique_for_overwrite<Slot[]>(kChunkSlots));
        poisonFreePlace(chunks_.back().get(), sizeof(Slot) * kChunkSlots);
        usedInLastChunk_ = 0;
    }
    Slot* slot = &chunks_.back()[usedInLastChunk_++];
    unpoisonPlace(slot, sizeof(Slot));
    return slot;
}

void ObjectPool::giveBack(void* slot) {
    free_.push_back(static_cast<Slot*>(slot));
    poisonFreePlace(slot, sizeof(Slot));
    --live_;
}

void ObjectPool::release(SceneObject* object) {
    if (!object) return;
    object->~SceneObject();
    giveBack(object);
}

}  // namespace platform
