#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Registry.h"

namespace platform {

template <class T>
void AnimationSystem::Members<T>::add(T& item) {
    auto [it, added] = slots_.emplace(&item, items_.size());
    if (!added) {
        Slot& slot = items_[it->second];
        if (slot.item.get() == &item) {
            slot.resting = false;
            return;
        }
        // The slot was a member destroyed without signing out, at the same address.
        it->second = items_.size();
    }
    items_.push_back(Slot{Ref<T>(&item), false});
}

template <class T>
void AnimationSystem::Members<T>::remove(T& item) {
    auto it = slots_.find(&item);
    if (it == slots_.end()) return;
    items_[it->second] = Slot{};
    slots_.erase(it);
    ++holes_;
}

template <class T>
void AnimationSystem::Members<T>::wake(T& item) {
    auto it = slots_.find(&item);
    if (it != slots_.end() && items_[it->second].item.get() == &item) items_[it->second].resting = false;
}

template <class T>
template <class F>
void AnimationSystem::Members<T>::forEachLive(F&& fn) {
    bool stale = false;
    for (size_t i = 0; i < items_.size(); ++i) {
        // A crowd's members lie far apart in memory: ask early for the
        // handle's token and the member a few slots on.
        if (i + kPrefetchAhead < items_.size()) {
            const Ref<T>& ahead = items_[i + kPrefetchAhead].item;
            __builtin_prefetch(ahead.token());
            __builtin_prefetch(ahead.rawUnchecked());
        }
        if (items_[i].resting) continue;
        if (T* item = items_[i].item.get()) {
            if (fn(*item)) items_[i].resting = true;
        } else {
            stale = true;
        }
    }
    if (!stale) return;
    // Members destroyed without signing out count as holes too. The list
    // closes its holes only once they are half of it, so a frame where one
    // member leaves does not rebuild the slots of all the others.
    auto isHole = [](const Slot& s) { return !s.item; };
    holes_ = static_cast<size_t>(std::count_if(items_.begin(), items_.end(), isHole));
    if (holes_ * 2 < items_.size()) return;
    std::erase_if(items_, isHole);
    slots_.clear();
    for (size_t i = 0; i < items_.size(); ++i) slots_.emplace(items_[i].item.get(), i);
    holes_ = 0;
}

void AnimationSystem::add(Animation& player) { players_.add(player); }
void AnimationSystem::remove(Animation& player) { players_.remove(player); }
void AnimationSystem::wake(Animation& player) { players_.wake(player); }
void AnimationSystem::add(Animator& animator) { animators_.add(animator); }
void AnimationSystem::remove(Animator& animator) { animators_.remove(animator); }

void AnimationSystem::render() {
    float dt = engine_.time().deltaTime();
    if (dt <= 0) return;
    // No clip player destroys objects while it poses, so the count read
    // once holds for all of them.
    const uint64_t released = engine_.releasedObjects();
    players_.forEachLive([&](Animation& a) {
        engine_.guarded(a, "animation", [&] { a.advance(dt, released); });
        return a.idle();
    });
    animators_.forEachLive([&](Animator& a) {
        engine_.guarded(a, "animator", [&] { a.advance(dt); });
        return false;
    });
}

}  // namespace platform
