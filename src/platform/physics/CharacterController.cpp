/*
 * Moves a character through the physics world, or directly by its transform when there is none,
 * and keeps the resulting contact flags and velocity. simpleMove goes through move and picks its
 * fall speed from the flags the previous move left, so state carries over between frames.
 */
#include "platform/physics/CharacterController.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {
// The pull simpleMove adds while airborne, m/s².
constexpr float kSimpleGravity = 9.81f;
}  // namespace

void CharacterController::describe(Fields& f) {
    // A controller is always a solid capsule, so the trigger flag is not authored.
    f.field("center", center)
        .field("height", height)
        .field("radius", radius)
        .field("slopeLimit", slopeLimit)
        .field("stepOffset", stepOffset)
        .field("skinWidth", skinWidth)
        .field("minMoveDistance", minMoveDistance);
}

ColliderShape CharacterController::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = 1;
    return s;
}

uint32_t CharacterController::move(Vec3 motion) {
    Transform& t = transform();
    Vec3 before = t.position();
    // The flags are kept, so a character standing still remains grounded. With the default 0.001
    // m, 0.05 m/s over 1/60 s (about 0.0008 m) is dropped, not saved up.
    if (motion.sqrLength() < minMoveDistance * minMoveDistance) {
        velocity_ = {};
        return flags_;
    }
    if (PhysicsWorld* w = world()) {
        flags_ = w->moveController(*this, motion);
    } else {
        t.setPosition(before + motion);
        flags_ = kCollidedNone;
    }
    float dt = time().deltaTime();
    // Uses the displacement achieved, not the one requested; a zero-length frame gives zero.
    velocity_ = dt > 0 ? (t.position() - before) / dt : Vec3{};
    return flags_;
}

bool CharacterController::simpleMove(Vec3 speed) {
    float dt = time().deltaTime();
    simpleFallSpeed_ = isGrounded() ? 0.f : simpleFallSpeed_ - kSimpleGravity * dt;
    move(Vec3{speed.x, simpleFallSpeed_, speed.z} * dt);
    return isGrounded();
}

}  // namespace platform
