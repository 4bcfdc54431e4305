// Plain value types of the physics module: force modes, body constraints,
// bounds, ray-cast hits and collision reports. Nothing here touches Bullet.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace platform {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

// How addForce / addTorque change a body's motion.
enum class ForceMode : int {
    Force = 0,           // newtons, spread over the next physics step (uses mass)
    Acceleration = 5,    // m/s², over the next physics step (ignores mass)
    Impulse = 1,         // N·s, at once at the next step (uses mass)
    VelocityChange = 2,  // m/s, at once at the next step (ignores mass)
};

// Degrees of freedom a body may not use. Position axes are world axes; the
// numeric values are the ones scene files write.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & static_cast<int>(RigidbodyConstraints::FreezeAll));
}
// True when every flag of `flags` is set in `set`.
constexpr bool hasAll(RigidbodyConstraints set, RigidbodyConstraints flags) { return (set & flags) == flags; }

// Where a character controller touched something during its last move.
enum CollisionFlags : uint32_t {
    kCollidedNone = 0,
    kCollidedSides = 1u << 0,
    kCollidedAbove = 1u << 1,
    kCollidedBelow = 1u << 2,
};

// An axis-aligned box in world space.
struct Bounds {
    Vec3 center{};
    Vec3 extents{};  // half the size along each axis
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.f; }
    bool contains(Vec3 p) const;
    bool intersects(const Bounds& o) const;
};

// The nearest (or one of all) surfaces a ray met. Pointers stay valid until
// the end of the frame (destroys are deferred there).
struct RaycastHit {
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;             // from the ray's origin along its direction
    Collider* collider = nullptr;   // the collider that was hit
    RigidBody* body = nullptr;      // the body that collider belongs to, if any
    SceneObject* object() const;    // the collider's object
    Transform* transform() const;   // the collider's object's transform
};

// What a collision-enter report tells one side about the other.
struct Collision {
    Collider* collider = nullptr;  // the other collider
    RigidBody* body = nullptr;     // the other collider's body (may be null)
    SceneObject* object = nullptr; // the other collider's object
    Vec3 point{};                  // a contact point in world space
    Vec3 normal{};                 // contact normal, pointing from the other side towards this one
    Vec3 relativeVelocity{};       // this side's velocity minus the other's, just before impact
    Transform* transform() const;
};

}  // namespace platform
