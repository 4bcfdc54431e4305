#include "platform/core/ObjectPool.h"

#include "platform/core/Assert.h"

namespace platform {

ObjectPool::~ObjectPool() {
    // The engine releases every object, with its callbacks, before its
    // storage goes: a slot still in use here is an engine fault.
    SNIPER_ASSERT(live_ == 0, "scene objects outlive the engine's object storage");
}

void* ObjectPool::takeSlot() {
    ++live_;
    if (!free_.empty()) {
        Slot* slot = free_.back();
        free_.pop_back();
        return slot;
    }
    if (usedInLastChunk_ == kChunkSlots) {
        chunks_.push_back(std::make_unique_for_overwrite<Slot[]>(kChunkSlots));
        usedInLastChunk_ = 0;
    }
    return &chunks_.back()[usedInLastChunk_++];
}

void ObjectPool::release(SceneObject* object) {
    if (!object) return;
    object->~SceneObject();
    free_.push_back(reinterpret_cast<Slot*>(object));
    --live_;
}

}  // namespace platform
