/*
 * Connects a body component to its Bullet body and collects what game code asks of it. Forces,
 * torques and moves are stored as requests, while velocity changes go straight to Bullet when the
 * body is simulated. Without a simulated body, velocities live in held fields and the pose comes
 * from the transform. Enabling registers the body with the physics world, and disabling or
 * destroying it takes it out.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/Engine.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

using bullet::fromBt;
using bullet::toBt;

namespace {
// Null when the body has no state or is not in Bullet's world, which sends callers to their
// fallback values.
btRigidBody* simulated(bullet::BodyState* s) { return s && s->inWorld ? s->rigid.get() : nullptr; }
}  // namespace

RigidBody::~RigidBody() {
    // After a normal disable world_ is already null, so the body is not removed twice.
    if (world_) world_->removeBody(*this);
}

void RigidBody::describe(Fields& f) {
    f.field("mass", mass)
        .field("drag", drag)
        .field("angularDrag", angularDrag)
        .field("useGravity", useGravity)
        .field("isKinematic", isKinematic)
        .field("constraints", constraints);
}

void RigidBody::onEnable() {
    // With no physics world yet the body stays unregistered; a world created later adopts enabled
    // bodies itself.
    if (auto* w = engine().findSystem<PhysicsWorld>()) w->addBody(*this);
}

void RigidBody::onDisable() {
    if (world_) world_->removeBody(*this);
}

bool RigidBody::Pending::any() const {
    return force != Vec3{} || acceleration != Vec3{} || impulse != Vec3{} || velocityChange != Vec3{};
}

void RigidBody::accumulate(Pending& p, Vec3 amount, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: p.force += amount; break;
        case ForceMode::Acceleration: p.acceleration += amount; break;
        case ForceMode::Impulse: p.impulse += amount; break;
        case ForceMode::VelocityChange: p.velocityChange += amount; break;
    }
}

void RigidBody::addForce(Vec3 force, ForceMode mode) { accumulate(linear_, force, mode); }

void RigidBody::addRelativeForce(Vec3 localForce, ForceMode mode) { addForce(rotation() * localForce, mode); }

void RigidBody::addTorque(Vec3 torque, ForceMode mode) { accumulate(angular_, torque, mode); }

void RigidBody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    accumulate(linear_, force, mode);
    // A force off the centre also turns the body: arm (1, 0, 0) and force (0, 10, 0) add torque
    // (0, 0, 10).
    accumulate(angular_, Vec3::cross(worldPoint - worldCenterOfMass(), force), mode);
}

Vec3 RigidBody::velocity() const {
    if (auto* r = simulated(state_)) return fromBt(r->getLinearVelocity());
    return heldVelocity_;
}

void RigidBody::setVelocity(Vec3 v) {
    if (auto* r = simulated(state_)) {
        r->setLinearVelocity(toBt(v));
        // A zero velocity does not wake a sleeping body.
        if (v != Vec3{}) r->activate(true);
    } else {
        heldVelocity_ = v;
    }
}

Vec3 RigidBody::angularVelocity() const {
    if (auto* r = simulated(state_)) return fromBt(r->getAngularVelocity());
    return heldAngularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 w) {
    if (auto* r = simulated(state_)) {
        r->setAngularVelocity(toBt(w));
        if (w != Vec3{}) r->activate(true);
    } else {
        heldAngularVelocity_ = w;
    }
}

void RigidBody::movePosition(Vec3 worldPosition) {
    const uint64_t frame = time().frameCount();
    // If frame 5 asks for A and frame 6 for B with no step between, position() gives A for the
    // rest of frame 6 and B from frame 7. More requests within frame 6 replace B but keep A as the
    // base.
    if (!hasMovePosition_) hasPlannedBase_ = false;
    else if (movePositionFrame_ < frame) {
        // The first request of a later frame before the step: it builds on
        // where the earlier frames asked the body to go.
        plannedBase_ = movePosition_;
        hasPlannedBase_ = true;
    }
    movePosition_ = worldPosition;
    hasMovePosition_ = true;
    movePositionFrame_ = frame;
}

void RigidBody::moveRotation(Quat worldRotation) {
    moveRotation_ = worldRotation.normalized();
    hasMoveRotation_ = true;
}

Vec3 RigidBody::position() const {
    if (hasMovePosition_) {
        if (movePositionFrame_ < time().frameCount()) return movePosition_;
        if (hasPlannedBase_) return plannedBase_;
    }
    if (auto* r = simulated(state_)) return fromBt(r->getWorldTransform().getOrigin());
    return transform().position();
}

Quat RigidBody::rotation() const {
    // Unlike position(), this does not show a pending move request.
    if (auto* r = simulated(state_)) return fromBt(r->getWorldTransform().getRotation());
    return transform().rotation();
}

// The body's origin is its centre of mass (its object's origin).
Vec3 RigidBody::worldCenterOfMass() const { return position(); }

Vec3 RigidBody::pointVelocity(Vec3 worldPoint) const {
    // Spin adds to the linear part: angular velocity (0, 0, 2) at offset (1, 0, 0) gives an extra
    // (0, 2, 0).
    return velocity() + Vec3::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

bool RigidBody::isSleeping() const {
    auto* r = simulated(state_);
    return r && r->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::wakeUp() {
    if (auto* r = simulated(state_)) r->activate(true);
}

void RigidBody::sleep() {
    auto* r = simulated(state_);
    if (!r || isKinematic) return;
    r->setLinearVelocity(btVector3(0, 0, 0));
    r->setAngularVelocity(btVector3(0, 0, 0));
    r->setActivationState(ISLAND_SLEEPING);
}

}  // namespace platform
