// Bodies in Bullet: building them from their colliders, their settings,
// poses, forces and move requests, and the write-back after a step.
#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/RigidBody.h"

namespace platform::bullet {

namespace {

// Floor for dynamic bodies: Bullet takes mass 0 as immovable, and applyBodyRequests divides by the
// applied mass.
constexpr float kMinMass = 1e-4f;

// Every bit of `flag` must be set, so a combined flag counts only when all its axes are frozen.
bool frozen(RigidbodyConstraints set, RigidbodyConstraints flag) { return (set & flag) == flag; }

constexpr RigidbodyConstraints kPositionAxis[3] = {RigidbodyConstraints::FreezePositionX,
                                                    RigidbodyConstraints::FreezePositionY,
                                                    RigidbodyConstraints::FreezePositionZ};
constexpr RigidbodyConstraints kRotationAxis[3] = {RigidbodyConstraints::FreezeRotationX,
                                                    RigidbodyConstraints::FreezeRotationY,
                                                    RigidbodyConstraints::FreezeRotationZ};

// Principal inertia for `mass`. The body must already carry its new shape, which is why
// rebuildBody sets the shape before the settings.
btVector3 bodyInertia(const BodyState& bs, float mass) {
    btVector3 inertia(0, 0, 0);
    if (!bs.children.empty()) bs.rigid->getCollisionShape()->calculateLocalInertia(mass, inertia);
    // A body with no solid shape (or a flat one) still turns like a small ball.
    btScalar fallback = 0.1f * mass;
    // Bullet reads zero inertia as an axis that cannot turn. The negated test catches NaN as well;
    // mass 2 falls back to 0.2.
    for (int i = 0; i < 3; ++i)
        if (!(inertia[i] > 0)) inertia[i] = fallback;
    return inertia;
}

// Fast small bodies (grenades, shells) would pass through thin ground in
// one step. A body that moves more than half its size per step sweeps a
// small sphere along its path and stops where that sphere meets a solid
// (Bullet's own sweep skips compound shapes, so clampFastMotion does it).
void enableContinuousDetection(const BodyState& bs) {
    if (bs.children.empty()) return;
    btRigidBody& r = *bs.rigid;
    btVector3 centre;
    btScalar radius = 0;
    r.getCollisionShape()->getBoundingSphere(centre, radius);
    // A bounding radius of 0.1 gives a threshold of 0.05 moved per step and a core sphere of 0.02.
    r.setCcdMotionThreshold(radius * 0.5f);
    r.setCcdSweptSphereRadius(radius * 0.2f);
}

// The first solid a fast body's core sphere meets, ignoring the body itself
// and surfaces it moves away from.
struct CoreSweep : btCollisionWorld::ClosestConvexResultCallback {
    const BodyState& body;
    btVector3 motion;
    CoreSweep(const BodyState& b, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), body(b), motion(to - from) {
        m_collisionFilterGroup = kQuery;
        // Only the solid groups this body would collide with in the normal step can stop the
        // sweep.
        m_collisionFilterMask = kSolidGroups & maskFor(b.kinematic() ? kKinematic : kDynamic);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        ObjectRecord* r = recordOf(o);
        // Skips the body's own colliders, objects without a record, and those without contact
        // response, which must not stop anything.
        return r && r->body != &body && o->hasContactResponse();
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorldSpace) override {
        btVector3 n = inWorldSpace ? r.m_hitNormalLocal
                                   : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Returning the current closest fraction leaves the sweep as it was. A body sliding along
        // a floor has normal (0,1,0) and motion (1,0,0), dot 0, so the floor under it does not
        // hold it back.
        if (n.dot(motion) >= 0) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, inWorldSpace);
    }
};

}  // namespace

// ---- bodies

void WorldState::addToWorld(BodyState& bs) {
    // Does nothing for a body already in the world. Group and mask are fixed on insertion, so a
    // change between kinematic and dynamic has to take the body out and add it again.
    if (bs.inWorld) return;
    int group = bs.kinematic() ? kKinematic : kDynamic;
    world.addRigidBody(bs.rigid.get(), group, maskFor(group));
    // Kinematic bodies must not sleep, or Bullet stops deriving their velocity from their motion.
    // The state is forced because the plain setter refuses to leave DISABLE_DEACTIVATION when a
    // body turns dynamic.
    bs.rigid->forceActivationState(bs.kinematic() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    bs.rigid->setDeactivationTime(0);
    bs.inWorld = true;
}

void WorldState::removeFromWorld(BodyState& bs) {
    if (!bs.inWorld) return;
    world.removeRigidBody(bs.rigid.get());
    bs.inWorld = false;
}

// Rebuilds the collision shape from the member colliders, creating the rigid body on first use.
// The body leaves the world first, so Bullet keeps no contact pairs made with the old shape.
void WorldState::rebuildBody(BodyState& bs) {
    removeFromWorld(bs);
    auto compound = std::make_unique<BodyCompound>(static_cast<int>(bs.members.size()));
    bs.children.clear();
    for (ColliderState* cs : bs.members) {
        if (cs->placement != Placement::Child || !cs->shape) continue;
        // Children enter the list and the compound in the same order, so this index serves both.
        cs->childIndex = static_cast<int>(bs.children.size());
        compound->addChild(childLocalPose(*cs, bs), cs->shape.get());
        bs.children.push_back(cs);
    }
    // One collider centred on the body needs no compound around it (cheaper
    // collision pairs, and Bullet's own sweep for fast bodies works).
    bs.direct = bs.children.size() == 1 && nearlySame(compound->getChildTransform(0), btTransform::getIdentity());
    btCollisionShape* shape = bs.direct ? bs.children[0]->shape.get() : compound.get();
    if (!bs.rigid) {
        // Mass 1 is a placeholder: applyBodySettings below sets the real mass before the body
        // enters the world.
        btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, shape);
        info.m_friction = kFriction;
        info.m_linearSleepingThreshold = 0.1f;
        info.m_angularSleepingThreshold = 0.1f;
        bs.rigid = std::make_unique<btRigidBody>(info);
        bs.rigid->setUserPointer(&bs.record);
        // Gravity is ours to give per body (useGravity), never the world's.
        bs.rigid->setFlags(bs.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        bs.rigid->setWorldTransform(poseOf(*bs.transform));
        bs.rigid->setInterpolationWorldTransform(bs.rigid->getWorldTransform());
    } else {
        bs.rigid->setCollisionShape(shape);
    }
    // The old compound and the retired shapes go only now, once the rigid body points at the new
    // shape.
    bs.compound = std::move(compound);
    bs.retiredShapes.clear();
    bs.compoundDirty = false;
    bs.childMoved = false;
    // No clamped mass equals -1, so the mass branch is sure to run.
    bs.appliedMass = -1;  // inertia follows the new shape
    applyBodySettings(bs);
    addToWorld(bs);
}

// Pushes only the settings that differ from the last applied ones, so an unchanged body is neither
// altered nor woken.
void WorldState::applyBodySettings(BodyState& bs) {
    RigidBody& rb = *bs.body;
    btRigidBody& r = *bs.rigid;
    float mass = std::max(rb.mass, kMinMass);
    bool kinematicChanged = rb.isKinematic != bs.appliedKinematic;
    if (kinematicChanged || mass != bs.appliedMass) {
        bool wasInWorld = bs.inWorld;
        if (kinematicChanged) removeFromWorld(bs);
        if (rb.isKinematic) {
            r.setMassProps(0, btVector3(0, 0, 0));
            // setMassProps with mass 0 marks the body static; that flag has to go, or Bullet would
            // not treat it as moving.
            r.setCollisionFlags((r.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            r.setMassProps(mass, bodyInertia(bs, mass));
            enableContinuousDetection(bs);
            r.setCollisionFlags(r.getCollisionFlags() &
                                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
        }
        // Refreshes the world-space inverse inertia that applyBodyRequests uses for torques before
        // the next step.
        r.updateInertiaTensor();
        bs.appliedMass = mass;
        bs.appliedKinematic = rb.isKinematic;
        // During rebuildBody the body is already out of the world, so it is left for rebuildBody
        // to add.
        if (kinematicChanged && wasInWorld) addToWorld(bs);
    }
    Vec3 g = rb.useGravity && !rb.isKinematic ? gravity : Vec3{};
    if (g != bs.appliedGravityVector) {
        // Bullet multiplies this acceleration by the body's current mass, so it comes after the
        // mass is set.
        r.setGravity(toBt(g));
        bs.appliedGravityVector = g;
        if (g != Vec3{}) r.activate(true);
    }
    if (rb.constraints != bs.appliedConstraints) {
        btVector3 lin(1, 1, 1), ang(1, 1, 1);
        for (int i = 0; i < 3; ++i) {
            if (frozen(rb.constraints, kPositionAxis[i])) lin[i] = 0;
            if (frozen(rb.constraints, kRotationAxis[i])) ang[i] = 0;
        }
        r.setLinearFactor(lin);
        r.setAngularFactor(ang);
        bs.appliedConstraints = rb.constraints;
        r.activate(true);
    }
}

// Carries the object's transform into Bullet before a step. A kinematic body follows it; a dynamic
// one takes it only when it differs from what was last synced, since otherwise the simulation owns
// the pose.
void WorldState::syncBodyPose(BodyState& bs) {
    btRigidBody& r = *bs.rigid;
    Transform& t = *bs.transform;
    Vec3 p = t.position();
    Quat q = t.rotation();
    if (bs.kinematic()) {
        btTransform pose = toBt(p, q);
        // Bullet derives kinematic velocity from the interpolation pose to the world pose. Equal
        // poses keep a new body from starting with a huge velocity.
        if (bs.fresh) r.setInterpolationWorldTransform(pose);
        if (!nearlySame(pose, r.getWorldTransform())) {
            r.setWorldTransform(pose);
            world.updateSingleAabb(&r);
        }
    } else if (!bs.synced || p != bs.syncedPosition || q != bs.syncedRotation) {
        // Code placed the object: the body jumps there.
        btTransform pose = toBt(p, q);
        r.setWorldTransform(pose);
        r.setInterpolationWorldTransform(pose);
        r.activate(true);
        world.updateSingleAabb(&r);
        bs.synced = true;
        bs.syncedPosition = p;
        bs.syncedRotation = q;
        // Lets finishBody skip the write-back if the step leaves the body exactly here.
        bs.written = pose;
    }
    if (bs.fresh) {
        bs.fresh = false;
        if (!bs.kinematic()) {
            // Held velocities are handed over once, on the first sync; a kinematic body drops
            // them.
            r.setLinearVelocity(toBt(bs.body->heldVelocity_));
            r.setAngularVelocity(toBt(bs.body->heldAngularVelocity_));
        }
        bs.body->heldVelocity_ = {};
        bs.body->heldAngularVelocity_ = {};
    }
}

void WorldState::applyBodyRequests(BodyState& bs, float dt) {
    RigidBody& rb = *bs.body;
    btRigidBody& r = *bs.rigid;
    if (rb.hasMovePosition_ || rb.hasMoveRotation_) {
        // Starting from the current pose keeps the position when only a rotation is requested, and
        // the reverse.
        btTransform pose = r.getWorldTransform();
        if (rb.hasMovePosition_) pose.setOrigin(toBt(rb.movePosition_));
        if (rb.hasMoveRotation_) pose.setRotation(toBt(rb.moveRotation_));
        r.setWorldTransform(pose);
        // Kinematic bodies sweep there (and push); dynamic ones jump.
        if (!bs.kinematic()) r.setInterpolationWorldTransform(pose);
        r.activate(true);
        bs.writeBack = true;
        rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    }
    // Taken after the move requests, so frozen axes hold the requested pose and clampFastMotion
    // does not sweep across a requested jump.
    bs.locked = r.getWorldTransform();
    if (!bs.kinematic()) {
        btVector3 v = r.getLinearVelocity();
        btVector3 w = r.getAngularVelocity();
        if (rb.linear_.any() || rb.angular_.any()) {
            float invMass = 1.f / bs.appliedMass;
            const auto& l = rb.linear_;
            // Forces and accelerations scale with dt, impulses and velocity changes do not. With
            // mass 2 and dt 0.02, a force of 10 adds 0.1 m/s and an impulse of 10 adds 5 m/s.
            btVector3 dv = toBt((l.force * invMass + l.acceleration) * dt + l.impulse * invMass + l.velocityChange);
            const auto& a = rb.angular_;
            btVector3 dw = r.getInvInertiaTensorWorld() * toBt(a.force * dt + a.impulse) +
                           toBt(a.acceleration * dt + a.velocityChange);
            v += dv * r.getLinearFactor();
            w += dw * r.getAngularFactor();
            r.activate(true);
        }
        // Drag 0.5 at dt 0.02 keeps 0.99 of the speed. The clamp matters for large drag: 60 would
        // give -0.2 and reverse the motion.
        v *= std::max(0.f, 1.f - rb.drag * dt);
        w *= std::max(0.f, 1.f - rb.angularDrag * dt);
        r.setLinearVelocity(v);
        r.setAngularVelocity(w);
        // Velocity before Bullet adds gravity and resolves contacts.
        bs.preStepVelocity = fromBt(v);
    }
    // Requests last one step; those made on a kinematic body are discarded here.
    rb.linear_ = {};
    rb.angular_ = {};
}

// Zero substeps makes Bullet advance once by exactly dt, with no accumulated time or
// interpolation.
void WorldState::step(float dt) { world.stepSimulation(dt, 0, dt); }

// Pulls a body that moved too far in the step back to the first solid on its path. The sweep runs
// from the pose noted in applyBodyRequests to the pose after the step.
void WorldState::clampFastMotion(BodyState& bs) {
    btRigidBody& r = *bs.rigid;
    btScalar threshold = r.getCcdMotionThreshold();
    btTransform pose = r.getWorldTransform();
    if (threshold <= 0 || (pose.getOrigin() - bs.locked.getOrigin()).length() <= threshold) return;
    // Sweep the core sphere along the path of the shape's centre, which need
    // not be the body's origin (a grenade whose collider sits off its pivot).
    btVector3 localCentre;
    btScalar radius = 0;
    r.getCollisionShape()->getBoundingSphere(localCentre, radius);
    const btVector3 from = bs.locked * localCentre;
    const btVector3 to = pose * localCentre;
    btSphereShape core(r.getCcdSweptSphereRadius());
    CoreSweep cb(bs, from, to);
    world.convexSweepTest(&core, btTransform(btQuaternion::getIdentity(), from),
                          btTransform(btQuaternion::getIdentity(), to), cb, 0.f);
    if (!cb.hasHit()) return;
    // Shifts the body by the part of the path beyond the hit, keeping its rotation. On a 10 m path
    // hit at fraction 0.25 it goes back 7.5 m.
    pose.setOrigin(pose.getOrigin() + (from.lerp(to, cb.m_closestHitFraction) - to));
    r.setWorldTransform(pose);
    r.setInterpolationWorldTransform(pose);
    // Stop the motion into the surface, so the next step touches it instead
    // of being pulled back again with an ever faster body.
    btVector3 n = cb.m_hitNormalWorld.safeNormalize();
    btVector3 v = r.getLinearVelocity();
    btScalar into = v.dot(n);
    // Only the part into the surface goes: velocity (3,-10,0) on normal (0,1,0) becomes (3,0,0),
    // so the body still slides.
    if (into < 0) r.setLinearVelocity(v - n * into);
}

void WorldState::finishBody(BodyState& bs) {
    btRigidBody& r = *bs.rigid;
    Transform& t = *bs.transform;
    if (bs.kinematic()) {
        bs.preStepVelocity = fromBt(r.getLinearVelocity());
        // Without a move request the transform is already the source of the pose, so nothing is
        // written.
        if (bs.writeBack) {
            const btTransform& pose = r.getWorldTransform();
            t.setPositionAndRotation(fromBt(pose.getOrigin()), fromBt(pose.getRotation()));
            bs.writeBack = false;
        }
        return;
    }
    bs.writeBack = false;
    // Runs before the constraints, so frozen axes have the last word on the pose.
    clampFastMotion(bs);
    btTransform pose = r.getWorldTransform();
    RigidbodyConstraints c = bs.appliedConstraints;
    if (c != RigidbodyConstraints::None) {
        // Bullet's axis factors stop forces; this also stops drift and keeps
        // the exact pose on frozen axes.
        btVector3 v = r.getLinearVelocity(), w = r.getAngularVelocity();
        for (int i = 0; i < 3; ++i) {
            if (frozen(c, kPositionAxis[i])) {
                pose.getOrigin()[i] = bs.locked.getOrigin()[i];
                v[i] = 0;
            }
            if (frozen(c, kRotationAxis[i])) w[i] = 0;
        }
        // The orientation is restored only when all three axes are frozen; with fewer, just the
        // angular velocity on those axes is cleared.
        if (frozen(c, RigidbodyConstraints::FreezeRotation)) pose.setBasis(bs.locked.getBasis());
        r.setWorldTransform(pose);
        r.setInterpolationWorldTransform(pose);
        r.setLinearVelocity(v);
        r.setAngularVelocity(w);
    }
    // A resting body keeps its exact pose, and its transform is left untouched.
    if (bs.synced && pose == bs.written) return;
    t.setPositionAndRotation(fromBt(pose.getOrigin()), fromBt(pose.getRotation()));
    bs.written = pose;
    bs.synced = true;
    // Read back from the transform, not from Bullet's pose: syncBodyPose compares exactly, and a
    // rounding difference would look like code placing the object and make the body jump.
    bs.syncedPosition = t.position();
    bs.syncedRotation = t.rotation();
}

// Writes results back after a step; bodies outside the world were not simulated and keep their
// transforms.
void WorldState::afterStep() {
    for (auto& bs : bodies)
        if (bs->inWorld) finishBody(*bs);
}

}  // namespace platform::bullet
