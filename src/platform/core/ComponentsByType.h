// The components of the scene's objects grouped by their exact type, so a
// search for every component of a class (a soldier's damage, the player's
// rig) visits only the types that are that class instead of every object.
// Template objects' components are not listed: searches never find them.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/SlottedList.h"

namespace platform {

class Component;
struct ComponentType;

class ComponentsByType {
public:
    void add(Component& c);
    // O(1): the component remembers its slot in its type's slotted list.
    void remove(Component& c);

    // Every listed component on an object active in the hierarchy whose
    // type `isKind` accepts (asked once per type, of one of its components),
    // in the order a walk over the objects in creation order and their
    // components in order would meet them.
    std::vector<Component*> collect(bool (*isKind)(Component&)) const;

private:
    static std::pair<size_t, size_t> walkOrder(const Component* c);

    struct Bucket {
        SlottedList<Component> items;
        // The items stand in walk order (the common case: components come
        // with new objects), so a search of this type alone needs no sort.
        bool inWalkOrder = true;
        // Out of order, the items are looked at again each time they have
        // halved since they last were (fewer can only come back in order).
        size_t countWhenChecked = 0;
    };
    static bool comesAfter(const Component& later, const Component& earlier);
    static bool itemsInWalkOrder(const Bucket& bucket);
    std::unordered_map<const ComponentType*, Bucket> buckets_;
};

}  // namespace platform
