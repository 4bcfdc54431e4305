// Transform: local position, rotation and scale of a scene object, its
// parent and children. World values are cached: a change marks the
// transform and everything below it stale, and a read recomputes only the
// stale part of its parent chain, so a read costs the same at any depth.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *owner_; }
    LifeToken* lifeToken() const;  // a transform lives and dies with its object

    // Local values, relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    // Writing the value a transform already holds changes nothing and
    // leaves the cached world poses below it valid.
    void setLocalPosition(Vec3 p) { assign(localPosition_, p); }
    void setLocalRotation(Quat q) { assign(localRotation_, q.normalized()); }
    void setLocalScale(Vec3 s) { assign(localScale_, s); }
    void setLocalEulerAngles(Vec3 e) { assign(localRotation_, Quat::euler(e)); }

    // World values.
    Vec3 position() const { return world().position; }
    Quat rotation() const { return world().rotation; }
    Vec3 lossyScale() const { return world().scale; }
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    void translate(Vec3 delta, Space space = Space::Self);
    void rotate(Vec3 eulerDeg, Space space = Space::Self);
    void rotate(Vec3 axis, float deg, Space space = Space::Self);
    void rotateAround(Vec3 point, Vec3 axis, float deg);
    void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int i) const { return children_.at(static_cast<size_t>(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a direct child by name, or a descendant by a path "Arm/Hand".
    Transform* find(std::string_view nameOrPath) const;
    // Finds a descendant by name at any depth (depth-first, in child order).
    Transform* findDeep(std::string_view name) const;
    bool isChildOf(const Transform& other) const;
    int siblingIndex() const;

    // Counts changes of the world pose (its own or an ancestor's): a reader
    // that remembers the count knows whether the pose moved since it looked.
    uint32_t poseVersion() const { return poseVersion_; }

private:
    friend class SceneObject;
    friend class Engine;
    struct WorldPose {
        Vec3 position{};
        Quat rotation{};
        Vec3 scale{1, 1, 1};
    };

    void detachChild(Transform* c);
    // The local values of `other`, as a copy of it starts.
    void copyLocal(const Transform& other);
    // The local pose changed: this transform and its subtree go stale.
    void moved();
    void markStale();
    // Compared bit for bit: -0 and 0 (or two NaNs) are not the same value here.
    template <class V>
    void assign(V& field, const V& value) {
        if (std::memcmp(&field, &value, sizeof(V)) == 0) return;
        field = value;
        moved();
    }
    const WorldPose& world() const {
        if (stale_) refreshWorld();
        return world_;
    }
    void refreshWorld() const;

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    // Next to the parent, so a reader that only asks whether the pose moved
    // (physics, each step) touches the first line of the transform alone.
    uint32_t poseVersion_ = 0;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    // Invariant: a stale transform has only stale descendants, so marking
    // stops at the first one already stale and a refresh walks up only
    // through stale parents.
    mutable WorldPose world_;
    mutable bool stale_ = false;
};

}  // namespace platform
