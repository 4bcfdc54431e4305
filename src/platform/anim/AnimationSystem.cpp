#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Registry.h"

namespace platform {

namespace {
template <class T>
void addOnce(std::vector<Ref<T>>& list, T& item) {
    for (const auto& r : list)
        if (r.get() == &item) return;
    list.emplace_back(&item);
}

template <class T>
void removeItem(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return r.rawUnchecked() == &item; });
}

// Runs `fn` on every live entry and drops entries whose target is gone.
template <class T, class F>
void forEachLive(std::vector<Ref<T>>& list, F&& fn) {
    bool stale = false;
    for (size_t i = 0; i < list.size(); ++i) {
        if (T* item = list[i].get())
            fn(*item);
        else
            stale = true;
    }
    if (stale) std::erase_if(list, [](const Ref<T>& r) { return !r; });
}
}  // namespace

void AnimationSystem::add(Animation& player) { addOnce(players_, player); }
void AnimationSystem::remove(Animation& player) { removeItem(players_, player); }
void AnimationSystem::add(Animator& animator) { addOnce(animators_, animator); }
void AnimationSystem::remove(Animator& animator) { removeItem(animators_, animator); }

void AnimationSystem::render() {
    float dt = engine_.time().deltaTime();
    if (dt <= 0) return;
    forEachLive(players_, [&](Animation& a) { engine_.guarded(a, "animation", [&] { a.advance(dt); }); });
    forEachLive(animators_, [&](Animator& a) { engine_.guarded(a, "animator", [&] { a.advance(dt); }); });
}

}  // namespace platform
