// CharacterController: a capsule moved by code, not by forces. move() slides
// it along what it touches, climbs small steps and walkable slopes and tells
// whether it stood on ground during the move. Without a physics world it
// moves freely.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class CharacterController : public Collider {
public:
    Vec3 center{};             // capsule centre in the object's local space
    float height = 2.f;        // full height, caps included
    float radius = 0.5f;
    float slopeLimit = 45.f;   // steepest walkable slope, degrees
    float stepOffset = 0.3f;   // tallest step climbed without jumping
    float skinWidth = 0.08f;   // gap kept to surfaces
    float minMoveDistance = 0.001f;

    void describe(Fields& f) override;
    ColliderShape shape() const override;

    // Moves by `motion` (world space, metres) with collisions. Returns where
    // it touched (CollisionFlags bits).
    uint32_t move(Vec3 motion);
    // Moves at `speed` (m/s, horizontal) for this frame's time and adds
    // gravity of its own. Returns isGrounded().
    bool simpleMove(Vec3 speed);

    // True when the last move touched ground below.
    bool isGrounded() const { return (flags_ & kCollidedBelow) != 0; }
    uint32_t collisionFlags() const { return flags_; }
    // Displacement of the last move divided by its frame time.
    Vec3 velocity() const { return velocity_; }

private:
    uint32_t flags_ = kCollidedNone;
    Vec3 velocity_{};
    float simpleFallSpeed_ = 0;
};

}  // namespace platform
