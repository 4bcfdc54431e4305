// Transform: local position, rotation and scale of a scene object, its
// parent and children. World values are cached: a change marks the
// transform and everything below it stale, and a read recomputes only the
// stale part of its parent chain, so a read costs the same at any depth.
// Position, rotation and scale go stale apart: a soldier that turns and
// then steps reads its world position between the two without recomputing
// it (its own turn leaves it where it stands).
#pragma once

#include <cstddef>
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
    void setLocalPosition(Vec3 p) { assign(localPosition_, p, kPositionChange); }
    void setLocalRotation(Quat q) { assign(localRotation_, q.normalized(), kRotationChange); }
    void setLocalScale(Vec3 s) { assign(localScale_, s, kScaleChange); }
    void setLocalEulerAngles(Vec3 e) { assign(localRotation_, Quat::euler(e), kRotationChange); }

    // World values.
    Vec3 position() const {
        if (stale_ & kStalePosition) refreshPosition();
        return world_.position;
    }
    Quat rotation() const {
        if (stale_ & kStaleRotation) refreshRotation();
        return world_.rotation;
    }
    Vec3 lossyScale() const {
        if (stale_ & kStaleScale) refreshScale();
        return world_.scale;
    }
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    // Both at once, with the same values as setPosition then setRotation,
    // marking the subtree stale once instead of once for each.
    void setPositionAndRotation(Vec3 p, Quat q);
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
    Vec3 inverseTransformDirection(Vec3 world) const { return inverseRotation() * world; }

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

    // Where the fields a frame reads of a bone lie in a transform, in bytes:
    // [begin, end). A scene object keeps them in one cache line.
    static constexpr size_t frameFieldsBegin();
    static constexpr size_t frameFieldsEnd();
    // Asks for that line ahead of a walk that will read it.
    void prefetchFrameFields() const { __builtin_prefetch(&parent_); }

private:
    friend class SceneObject;
    friend class Engine;
    struct WorldPose {
        Vec3 position{};
        Quat rotation{};
        Vec3 scale{1, 1, 1};
    };

    // Which world values are stale.
    enum StaleBits : uint8_t {
        kStalePosition = 1,
        kStaleRotation = 2,
        kStaleScale = 4,
        kStaleInverse = 8,  // the inverse of the world rotation
        kStaleTurn = kStaleRotation | kStaleInverse,
        kStaleAll = kStalePosition | kStaleTurn | kStaleScale,
    };
    // A change of the local pose: what goes stale on the transform itself
    // and what below it (a turn or a scaling moves every child as well).
    struct Change {
        uint8_t own;
        uint8_t below;
    };
    static constexpr Change kPositionChange{kStalePosition, kStalePosition};
    static constexpr Change kRotationChange{kStaleTurn, kStaleTurn | kStalePosition};
    static constexpr Change kScaleChange{kStaleScale, kStaleScale | kStalePosition};
    static constexpr Change kPoseChange{kStalePosition | kStaleTurn, kStaleTurn | kStalePosition};
    static constexpr Change kAnyChange{kStaleAll, kStaleAll};

    void detachChild(Transform* c);
    // The local values of `other`, as a copy of it starts.
    void copyLocal(const Transform& other);
    // The local pose changed: this transform and its subtree go stale.
    void moved(Change change = kAnyChange);
    Vec3 localPositionAt(Vec3 worldPosition) const;
    Quat localRotationAt(Quat worldRotation) const;
    void markStale(uint8_t bits);
    // Compared bit for bit: -0 and 0 (or two NaNs) are not the same value here.
    template <class V>
    void assign(V& field, const V& value, Change change) {
        if (std::memcmp(&field, &value, sizeof(V)) == 0) return;
        field = value;
        moved(change);
    }
    // The position, rotation or scale is fresh again: no ancestor can
    // promise any more that everything below it has it stale.
    void freshen(uint8_t bit) const;
    void refreshPosition() const;
    void refreshRotation() const;
    void refreshScale() const;
    // What children placed in world space divide by (every child of a
    // squad that steps asks its squad), kept with the rotation it inverts.
    Quat inverseRotation() const {
        if (stale_ & kStaleInverse) {
            worldInverse_ = rotation().inverse();
            // Ancestors keep their claim on the inverse: it goes stale
            // with the rotation and is refreshed only after it, so a move
            // that would trust the claim finds the rotation's withdrawn.
            stale_ &= static_cast<uint8_t>(~kStaleInverse);
        }
        return worldInverse_;
    }

    // In the order a scene object lays them out over its cache lines (see
    // SceneObject): the children beside the object's flags, then one line
    // for what a frame reads of a bone, then the world pose, which a
    // headless crowd's bones never compute and a teardown never reads.
    std::vector<Transform*> children_;
    // What a frame reads and writes of a bone, together in one cache line of
    // a scene object (see frameFieldsBegin): a clip writes its local pose and
    // marks it stale, and physics walks a hit box's chain of links up
    // through their parents, sums their versions and composes their local
    // poses. A crowd's bones are thousands of such lines a frame.
    Transform* parent_ = nullptr;
    // Only grows: a reader that only asks whether the pose moved compares it.
    uint32_t poseVersion_ = 0;
    // Invariant, for each of the bits: a transform with a stale value has
    // descendants with that value stale too, so marking stops at the first
    // one that has them all already, and a refresh walks up only through
    // parents with stale values.
    mutable uint8_t stale_ = 0;
    // The bits every descendant has stale, as far as this transform knows:
    // a soldier's root moves twice a frame while its world pose is read
    // between, and its children, stale since the last frame, need no
    // second look (each would be a cache line of its own). Set by a move
    // that marked the subtree; a refresh below takes its bit back out of
    // each ancestor up to the first that does not hold it (see freshen).
    mutable uint8_t staleBelow_ = 0;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    SceneObject* owner_;
    mutable WorldPose world_;
    mutable Quat worldInverse_{};
};

constexpr size_t Transform::frameFieldsBegin() { return offsetof(Transform, parent_); }
constexpr size_t Transform::frameFieldsEnd() { return offsetof(Transform, localScale_) + sizeof(Vec3); }

}  // namespace platform
