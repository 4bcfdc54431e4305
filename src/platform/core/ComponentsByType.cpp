/*
 * Keeps one list of components per exact type and answers searches from the lists whose type fits.
 * Each component stores its slot, so remove() nulls the entry directly and closes the gaps once
 * half the list is empty. A flag per list tells whether its items still stand in walk order;
 * collect() sorts by object index and component position only when that flag or a mix of types
 * leaves the order in doubt.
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
    // Comparing with the last live entry is enough, since the ones before it are known to be in
    // order.
    if (bucket.inWalkOrder)
        for (auto it = bucket.items.rbegin(); it != bucket.items.rend(); ++it)
            if (*it) {
                bucket.inWalkOrder = comesAfter(c, **it);
                break;
            }
    // Slots count the dropped entries too: with 3 dropped and 5 items left, the next slot is 8 and
    // its index is 5.
    c.typeSlot_ = bucket.dropped + bucket.items.size();
    bucket.items.push_back(&c);
}

void ComponentsByType::remove(Component& c) {
    if (c.typeSlot_ == Component::kUnlisted) return;
    auto it = buckets_.find(&c.type());
    SNIPER_ASSERT(it != buckets_.end(), "a listed component's type has no list");
    Bucket& bucket = it->second;
    SNIPER_ASSERT(c.typeSlot_ >= bucket.dropped && c.typeSlot_ - bucket.dropped < bucket.items.size() &&
                      bucket.items[c.typeSlot_ - bucket.dropped] == &c,
                  "a component's type-list slot holds another component");
    bucket.items[c.typeSlot_ - bucket.dropped] = nullptr;
    c.typeSlot_ = Component::kUnlisted;
    // Erasing the emptied list ends the life of `bucket`, so nothing may use it afterwards.
    if (++bucket.holes == bucket.items.size()) {
        buckets_.erase(it);
        return;
    }
    if (bucket.holes * 2 < bucket.items.size()) return;
    // Holes at the front go by counting them as dropped; only components
    // behind a hole further back move and learn their new slot.
    auto& items = bucket.items;
    // For example, [-, -, A, -, B] becomes [A, -, B] with 2 dropped, and A keeps slot 2. The later
    // hole then closes and B goes from slot 4 to 3.
    const size_t front =
        static_cast<size_t>(std::find_if(items.begin(), items.end(), [](Component* x) { return x; }) - items.begin());
    items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(front));
    bucket.dropped += front;
    bucket.holes -= front;
    if (bucket.holes > 0) {
        size_t w = 0;
        for (size_t r = 0; r < items.size(); ++r) {
            Component* x = items[r];
            if (!x) continue;
            if (r != w) x->typeSlot_ = bucket.dropped + w;
            items[w++] = x;
        }
        items.resize(w);
        bucket.holes = 0;
    }
    // Fewer items can only come in walk order where they did before.
    if (!bucket.inWalkOrder) bucket.inWalkOrder = itemsInWalkOrder(bucket);
}

// A component added after `earlier` sits behind it on the same object
// (components are only ever appended), or on an object made later.
bool ComponentsByType::comesAfter(const Component& later, const Component& earlier) {
    const SceneObject& a = later.object();
    const SceneObject& b = earlier.object();
    return &a == &b || a.sceneIndex_ > b.sceneIndex_;
}

bool ComponentsByType::itemsInWalkOrder(const Bucket& bucket) {
    for (size_t i = 1; i < bucket.items.size(); ++i)
        if (walkOrder(bucket.items[i]) < walkOrder(bucket.items[i - 1])) return false;
    return true;
}

// Where a component stands in a walk over the objects and their components.
std::pair<size_t, size_t> ComponentsByType::walkOrder(const Component* c) {
    // This searches the object's component list, so it is used only where the order is in doubt.
    const SceneObject& o = c->object();
    const auto& list = o.components();
    size_t at = 0;
    while (at < list.size() && list[at].get() != c) ++at;
    return {o.sceneIndex_, at};
}

std::vector<Component*> ComponentsByType::collect(bool (*isKind)(Component&)) const {
    std::vector<Component*> out;
    int kinds = 0;
    bool ordered = true;
    for (const auto& [type, bucket] : buckets_) {
        auto first = std::find_if(bucket.items.begin(), bucket.items.end(), [](Component* c) { return c; });
        // One component can answer for the whole list, as all its items share one exact type.
        if (first == bucket.items.end() || !isKind(**first)) continue;
        ++kinds;
        ordered = ordered && bucket.inWalkOrder;
        for (Component* c : bucket.items)
            if (c && !c->isDestroyed() && c->object().activeInHierarchy()) out.push_back(c);
    }
    // A single list in walk order stays so after filtering; two or more types have to be merged.
    if (out.size() < 2 || (kinds == 1 && ordered)) return out;
    std::vector<std::pair<std::pair<size_t, size_t>, Component*>> keyed;
    keyed.reserve(out.size());
    for (Component* c : out) keyed.emplace_back(walkOrder(c), c);
    auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
    // Pairs compare by object first, then by position: (3, 1) comes before (3, 2), and both before
    // (4, 0).
    if (!std::is_sorted(keyed.begin(), keyed.end(), byKey)) std::sort(keyed.begin(), keyed.end(), byKey);
    for (size_t i = 0; i < keyed.size(); ++i) out[i] = keyed[i].second;
    return out;
}

}  // namespace platform
