// RigidBody: puts its object under physics. Dynamic bodies fall, collide and
// write their pose back to the transform after every physics step; kinematic
// bodies follow their transform (or their move requests) and push dynamic
// ones. The colliders on the object and on its children make up the body's
// shape.
#pragma once

#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

class PhysicsWorld;
namespace bullet {
struct BodyState;
struct WorldState;
}

class RigidBody : public Component {
public:
    // Authored fields. Changes take effect at the next physics step.
    float mass = 1.f;          // kg
    float drag = 0.f;          // linear slow-down per second
    float angularDrag = 0.05f; // angular slow-down per second
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    ~RigidBody() override;
    void describe(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    // Forces and torques act during the next physics step (see ForceMode).
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: pushes and also turns the body.
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);

    // Velocities in world space (m/s, rad/s). Setting takes effect at once.
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);

    // Move requests: the body reaches this pose at the next physics step,
    // whatever its constraints. A later request in the same frame replaces an
    // earlier one. Frames between two steps build on each other: once a frame
    // has asked for a position, position() reports it until the step, so
    // "my position plus this frame's stride" adds up every frame's stride.
    void movePosition(Vec3 worldPosition);
    void moveRotation(Quat worldRotation);
    bool hasMoveRequest() const { return hasMovePosition_ || hasMoveRotation_; }

    // Constraint shorthands: freeze every degree of freedom, or none.
    void freezeAll() { constraints = RigidbodyConstraints::FreezeAll; }
    void releaseConstraints() { constraints = RigidbodyConstraints::None; }

    // The body's pose as physics sees it (its object's pose when not
    // simulated), or the position an earlier frame asked for that the next
    // step has still to apply.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 worldCenterOfMass() const;
    // Velocity of the body's material at a world point (linear + angular).
    Vec3 pointVelocity(Vec3 worldPoint) const;

    bool isSleeping() const;
    void wakeUp();
    void sleep();

    // True while the body is part of a running physics world.
    bool isSimulated() const { return state_ != nullptr; }

private:
    friend class PhysicsWorld;
    friend struct bullet::BodyState;
    friend struct bullet::WorldState;

    PhysicsWorld* world_ = nullptr;
    bullet::BodyState* state_ = nullptr;

    // Pushes waiting for the next step, one set for motion, one for turning.
    struct Pending {
        Vec3 force{};           // N (N·m): spread over the step, divided by mass (inertia)
        Vec3 acceleration{};    // m/s² (rad/s²): spread over the step
        Vec3 impulse{};         // N·s (N·m·s): at once, divided by mass (inertia)
        Vec3 velocityChange{};  // m/s (rad/s): at once
        bool any() const;
    };
    static void accumulate(Pending& p, Vec3 amount, ForceMode mode);
    Pending linear_;
    Pending angular_;
    Vec3 movePosition_{};
    Quat moveRotation_{};
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    uint64_t movePositionFrame_ = 0;  // the frame that asked for movePosition_
    // Where the earlier frames of this step left the body (valid while
    // hasPlannedBase_), what position() reports in a frame that has asked.
    Vec3 plannedBase_{};
    bool hasPlannedBase_ = false;
    // Velocities held while the body is not simulated yet (a fresh copy).
    Vec3 heldVelocity_{};
    Vec3 heldAngularVelocity_{};
};

}  // namespace platform
