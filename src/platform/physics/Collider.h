// Colliders: the shapes physics collides, ray-casts and overlaps. A collider
// belongs to the nearest RigidBody on its object or an ancestor; colliders
// without a body are static. A trigger collider makes no contacts, only
// trigger reports.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

class PhysicsWorld;
namespace bullet {
struct ColliderState;
struct WorldState;
}

// The shape of a collider in its object's local space, before the object's
// scale is applied.
struct ColliderShape {
    enum class Kind { None, Box, Sphere, Capsule, Heightfield };
    Kind kind = Kind::None;
    Vec3 center{};
    Vec3 size{};       // box: full size
    float radius = 0;  // sphere, capsule
    float height = 0;  // capsule: full height, caps included
    int direction = 1; // capsule axis: 0 x, 1 y, 2 z
    bool operator==(const ColliderShape&) const = default;
};

// On a line of its own: the physics step reads the trigger flag and a box's
// size and centre of every moving collider, which then share one line.
class alignas(64) Collider : public Component {
public:
    bool isTrigger = false;

    ~Collider() override;
    void describe(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    // The shape as authored (local space, unscaled).
    virtual ColliderShape shape() const = 0;

    // The world-space box around the collider (its object's pose and scale).
    Bounds bounds() const;
    // The body this collider moves with, or null for a static collider.
    RigidBody* attachedRigidbody() const;
    // The closest point of the collider to `worldPoint` (the point itself
    // when it is inside). Triggers answer too.
    Vec3 closestPoint(Vec3 worldPoint) const;
    // True while the collider is part of a running physics world.
    bool isSimulated() const { return state_ != nullptr; }

protected:
    PhysicsWorld* world() const { return world_; }

private:
    friend class PhysicsWorld;
    friend struct bullet::ColliderState;
    friend struct bullet::WorldState;

    PhysicsWorld* world_ = nullptr;
    bullet::ColliderState* state_ = nullptr;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    Vec3 center{};
    void describe(Fields& f) override;
    ColliderShape shape() const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    Vec3 center{};
    void describe(Fields& f) override;
    ColliderShape shape() const override;
};

// A capsule along one local axis. A radius of 0 (or below) takes the capsule
// out of physics: no contacts, no ray hits, until the radius grows again.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;  // full height, caps included
    int direction = 1;   // 0 x, 1 y, 2 z
    Vec3 center{};
    void describe(Fields& f) override;
    ColliderShape shape() const override;
};

}  // namespace platform
