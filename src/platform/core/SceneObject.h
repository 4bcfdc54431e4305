// SceneObject: a named, tagged object in a scene with a transform and the
// components it owns. Created, copied and destroyed through the Engine.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/core/SlottedList.h"
#include "platform/core/StringMap.h"
#include "platform/core/Transform.h"

namespace platform {

class Engine;
class SceneObject;

// A name or a tag as the engine keeps it: the text once, as the key of its
// entry, for every object that carries it, with the scene's objects that do
// in the order they joined. An object holds its two labels by pointer, so
// its own size is that of the pose and the links a frame reads, and leaving
// a lookup needs no search.
struct ObjectLabelEntry {
    SlottedList<SceneObject> listed;
    size_t carriers = 0;  // objects with it, in the scene or not (templates, objects being built)
};
using ObjectLabels = StringMap<ObjectLabelEntry>;
using ObjectLabel = ObjectLabels::value_type;

// Four cache lines, laid out for the two walks over thousands of objects:
// a crowd's frame reads one line of each bone (its transform's parent,
// pose version and local pose), and a teardown reads three of every
// object, never the world pose. The object storage tests check where the
// bone's line falls.
class alignas(64) SceneObject : public Handled {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;

    Engine& engine() const { return *engine_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_->first; }
    void setName(std::string name);
    const std::string& tag() const { return tag_->first; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_->first == tag; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Template objects are copied by spawn() and never run themselves.
    bool isTemplate() const { return template_; }
    bool isPendingDestroy() const { return pendingDestroy_; }

    template <class T>
    T* addComponent();
    Component* addComponent(const ComponentType& type);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Transform;
    friend class ComponentsByType;
    void refreshActiveInHierarchy(bool parentActive);
    Component* attach(std::unique_ptr<Component> c, const ComponentType& type);
    // Asks for the three lines a teardown reads of the object (all but the
    // world pose's), ahead of a walk that destroys one object after another.
    void prefetchTeardownFields() const {
        __builtin_prefetch(this);
        transform_.prefetchFrameFields();
        __builtin_prefetch(&components_);
    }
    // Depth first over this object and its descendants; stops when visit returns false.
    template <class T>
    bool visitChildren(bool includeInactive, const std::function<bool(T*)>& visit) const;

    // The first line: what the frame and a scene's teardown read of every
    // object, with the handle's token: the engine, the flags, the list slot
    // and the transform's children. The second holds what a frame reads of
    // a bone, the third the world pose.
    Engine* engine_;
    bool active_ = true;
    bool activeInHierarchy_ = false;  // set once the object joins the scene
    bool template_ = false;
    bool inScene_ = false;  // false for templates and for objects being built
    bool pendingDestroy_ = false;
    bool unloading_ = false;  // a root marked by a scene unload, destroyed in list order
    bool persistent_ = false;
    size_t sceneIndex_ = 0;  // position in the engine's object list
    Transform transform_;
    // The fourth line: what only a teardown and lookups read.
    alignas(64) std::vector<std::unique_ptr<Component>> components_;
    ObjectLabel* name_;
    ObjectLabel* tag_;
    // Its slots in the lists of its name and its tag.
    static constexpr size_t kNotListed = SlottedList<SceneObject>::kNoSlot;
    size_t nameSlot_ = kNotListed;
    size_t tagSlot_ = kNotListed;
};

template <class T>
T* SceneObject::addComponent() {
    return static_cast<T*>(attach(std::make_unique<T>(), ComponentRegistry::instance().typeOf<T>()));
}

template <class T>
T* SceneObject::getComponent() const {
    // The type first: it is one array read, the destroyed flag lives apart.
    for (const auto& c : components_)
        if (auto* t = componentAs<T>(*c); t && !c->isDestroyed()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = componentAs<T>(*c); t && !c->isDestroyed()) out.push_back(t);
    return out;
}

template <class T>
bool SceneObject::visitChildren(bool includeInactive, const std::function<bool(T*)>& visit) const {
    bool visible = template_ ? active_ : activeInHierarchy_;
    if (!includeInactive && !visible) return true;
    for (const auto& c : components_)
        if (auto* t = componentAs<T>(*c); t && !c->isDestroyed())
            if (!visit(t)) return false;
    for (Transform* child : transform_.children())
        if (!child->object().template visitChildren<T>(includeInactive, visit)) return false;
    return true;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    visitChildren<T>(includeInactive, [&](T* t) { found = t; return false; });
    return found;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    visitChildren<T>(includeInactive, [&](T* t) { out.push_back(t); return true; });
    return out;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->object().getComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

}  // namespace platform
