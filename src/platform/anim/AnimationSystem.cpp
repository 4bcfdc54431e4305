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
        if (items_[it->second].get() == &item) return;
        // The slot was a member destroyed without signing out, at the same address.
        it->second = items_.size();
    }
    items_.emplace_back(&item);
}

template <class T>
void AnimationSystem::Members<T>::remove(T& item) {
    auto it = slots_.find(&item);
    if (it == slots_.end()) return;
    items_[it->second] = nullptr;
    slots_.erase(it);
    ++holes_;
}

template <class T>
template <class F>
void AnimationSystem::Members<T>::forEachLive(F&& fn) {
    bool stale = false;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (T* item = items_[i].get())
            fn(*item);
        else
            stale = true;
    }
    if (!stale) return;
    // Members destroyed without signing out count as holes too. The list
    // closes its holes only once they are half of it, so a frame where one
    // member leaves does not rebuild the slots of all the others.
    holes_ = static_cast<size_t>(std::count_if(items_.begin(), items_.end(), [](const Ref<T>& r) { return !r; }));
    if (holes_ * 2 < items_.size()) return;
    std::erase_if(items_, [](const Ref<T>& r) { return !r; });
    slots_.clear();
    for (size_t i = 0; i < items_.size(); ++i) slots_.emplace(items_[i].get(), i);
    holes_ = 0;
}

void AnimationSystem::add(Animation& player) { players_.add(player); }
void AnimationSystem::remove(Animation& player) { players_.remove(player); }
void AnimationSystem::add(Animator& animator) { animators_.add(animator); }
void AnimationSystem::remove(Animator& animator) { animators_.remove(animator); }

void AnimationSystem::render() {
    float dt = engine_.time().deltaTime();
    if (dt <= 0) return;
    // No clip player destroys objects while it poses, so the count read
    // once holds for all of them.
    const uint64_t released = engine_.releasedObjects();
    players_.forEachLive([&](Animation& a) { engine_.guarded(a, "animation", [&] { a.advance(dt, released); }); });
    animators_.forEachLive([&](Animator& a) { engine_.guarded(a, "animator", [&] { a.advance(dt); }); });
}

}  // namespace platform
