// The components of the scene's objects grouped by their exact type, so a
// search for every component of a class (a soldier's damage, the player's
// rig) visits only the types that are that class instead of every object.
// Template objects' components are not listed: searches never find them.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

class Component;
struct ComponentType;

class ComponentsByType {
public:
    void add(Component& c);
    // O(1): the component remembers its slot; a list closes its holes once
    // it is half empty.
    void remove(Component& c);

    // Every listed component on an object active in the hierarchy whose
    // type `isKind` accepts (asked once per type, of one of its components),
    // in the order a walk over the objects in creation order and their
    // components in order would meet them.
    std::vector<Component*> collect(bool (*isKind)(Component&)) const;

private:
    static std::pair<size_t, size_t> walkOrder(const Component* c);

    struct Bucket {
        std::vector<Component*> items;
        size_t holes = 0;
        // Entries dropped from the front so far: a component's slot counts
        // them, so closing holes at the front (components leave in the
        // order they came, as a scene is torn down) rewrites no slot.
        size_t dropped = 0;
        // The items stand in walk order (the common case: components come
        // with new objects), so a search of this type alone needs no sort.
        bool inWalkOrder = true;
    };
    static bool comesAfter(const Component& later, const Component& earlier);
    static bool itemsInWalkOrder(const Bucket& bucket);
    std::unordered_map<const ComponentType*, Bucket> buckets_;
};

}  // namespace platform
