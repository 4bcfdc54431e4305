/*
 * Keeps a list of components for each exact type and returns those of a class in walk order,
 * sorting only when it must. Each list carries a flag that its items already stand in that order:
 * add() clears it when a newcomer belongs earlier, and remove() may set it again. collect() trusts
 * the flag when a single type matches and otherwise sorts by walkOrder(). The slot stored in the
 * component ties it to its list, and kUnlisted there makes a repeated add or remove do nothing.
 */
#include "platform/core/ComponentsByType.h"

#include <algorithm>
#include <utility>

#include "platform/core/Assert.h"
#include "platform/core/SceneObject.h"

namespace platform {

void ComponentsByType::add(Component& c) {
    if (c.typeSlot_ != Component::kUnlisted) return;
    Bucket& bucket = buckets_[&c.type()];
    // While the list is in order, comparing with its last component is enough, as that one stands
    // behind all the others. Empty slots at the end are skipped to find it.
    if (bucket.inWalkOrder) {
        auto items = bucket.items.items();
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (*it) {
                bucket.inWalkOrder = comesAfter(c, **it);
                break;
            }
    }
    c.typeSlot_ = bucket.items.add(&c);
    if (!bucket.inWalkOrder) bucket.countWhenChecked = std::max(bucket.countWhenChecked, bucket.items.size());
}

void ComponentsByType::remove(Component& c) {
    if (c.typeSlot_ == Component::kUnlisted) return;
    auto it = buckets_.find(&c.type());
    SNIPER_ASSERT(it != buckets_.end(), "a listed component's type has no list");
    Bucket& bucket = it->second;
    [[maybe_unused]] const bool removed =
        bucket.items.remove(c.typeSlot_, &c, [](Component& moved, size_t at) { moved.typeSlot_ = at; });
    SNIPER_ASSERT(removed, "a component's type-list slot holds another component");
    c.typeSlot_ = Component::kUnlisted;
    if (bucket.items.empty()) {
        buckets_.erase(it);
        return;
    }
    // A check reads the whole list, so it waits for a halving: after a peak of 100 items it runs
    // at 50 left, and if they are still out of order, next at 25.
    if (!bucket.inWalkOrder && bucket.items.size() * 2 <= bucket.countWhenChecked) {
        bucket.inWalkOrder = itemsInWalkOrder(bucket);
        bucket.countWhenChecked = bucket.items.size();
    }
}

// A component added after `earlier` sits behind it on the same object
// (components are only ever appended), or on an object made later.
bool ComponentsByType::comesAfter(const Component& later, const Component& earlier) {
    // Positions within the object are not compared, so this also works for a component not yet in
    // its object's list, as when spawn() adds a copy.
    const SceneObject& a = later.object();
    const SceneObject& b = earlier.object();
    return &a == &b || a.sceneIndex_ > b.sceneIndex_;
}

bool ComponentsByType::itemsInWalkOrder(const Bucket& bucket) {
    const Component* previous = nullptr;
    for (const Component* c : bucket.items.items()) {
        if (!c) continue;
        if (previous && walkOrder(c) < walkOrder(previous)) return false;
        previous = c;
    }
    return true;
}

// Where a component stands in a walk over the objects and their components.
std::pair<size_t, size_t> ComponentsByType::walkOrder(const Component* c) {
    const SceneObject& o = c->object();
    const auto& list = o.components();
    size_t at = 0;
    while (at < list.size() && list[at].get() != c) ++at;
    // Pairs compare by object first: the third component of object 7 gives {7, 2}, which stands
    // before {8, 0}.
    return {o.sceneIndex_, at};
}

std::vector<Component*> ComponentsByType::collect(bool (*isKind)(Component&)) const {
    std::vector<Component*> out;
    int kinds = 0;
    bool ordered = true;
    for (const auto& [type, bucket] : buckets_) {
        auto items = bucket.items.items();
        if (items.empty() || !isKind(*items.front())) continue;
        ++kinds;
        ordered = ordered && bucket.inWalkOrder;
        for (Component* c : items)
            if (c && !c->isDestroyed() && c->object().activeInHierarchy()) out.push_back(c);
    }
    // Two types can each be in order and still interleave across objects, so only a single ordered
    // type skips the sort.
    if (out.size() < 2 || (kinds == 1 && ordered)) return out;
    std::vector<std::pair<std::pair<size_t, size_t>, Component*>> keyed;
    keyed.reserve(out.size());
    // Keys are worked out once per component, because walkOrder() searches the object's component
    // list and a sort would repeat that at each comparison.
    for (Component* c : out) keyed.emplace_back(walkOrder(c), c);
    auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(keyed.begin(), keyed.end(), byKey)) std::sort(keyed.begin(), keyed.end(), byKey);
    for (size_t i = 0; i < keyed.size(); ++i) out[i] = keyed[i].second;
    return out;
}

}  // namespace platform
