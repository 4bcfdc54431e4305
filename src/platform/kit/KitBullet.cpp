/*
 * Flies the bullet frame by frame: the forward direction and current speed give one displacement,
 * a ray is cast along it, and the object either moves or strikes the first collider that is not
 * skipped. onStart has to come before the first frame, because it loads the speed that onFrame
 * flies with. A strike first marks the bullet spent and moves it to the hit point, so the push,
 * the particles and the receivers that follow see its final position and distance.
 */
#include "platform/kit/KitBullet.h"

#include "platform/core/Engine.h"
#include "platform/kit/HitReceiver.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace platform {

void KitBullet::describe(Fields& f) {
    Component::describe(f);
    f.field("damage", damage)
        .field("hitForce", hitForce)
        .field("speed", speed)
        .field("gravity", gravity)
        .field("lifeTime", lifeTime)
        .field("maxDistance", maxDistance)
        .field("ignoreTag", ignoreTag)
        .field("hitParticle", hitParticle)
        .field("flowParticle", flowParticle)
        .field("particleLifeTime", particleLifeTime);
}

// Flight works on a copy of speed because gravity changes it. The lifetime removal is booked here,
// so it counts from the start whatever happens later.
void KitBullet::onStart() {
    launchPoint_ = transform().position();
    flightSpeed_ = speed;
    travelled_ = 0;
    engine().destroy(&object(), lifeTime);
}

Vec3 KitBullet::flightDirection() const { return transform().forward().normalized(); }

void KitBullet::onFrame() {
    float dt = time().deltaTime();
    if (spent_ || dt <= 0) return;

    // Constant acceleration over the frame: the mean of the start and end
    // velocities gives the exact displacement.
    Vec3 v0 = flightDirection() * flightSpeed_;
    // With level flight at 100, gravity 10 and dt 0.1, the path is 10 forward and 0.05 down.
    Vec3 v1 = v0 + Vec3::down() * (gravity * dt);
    Vec3 from = transform().position();
    Vec3 path = (v0 + v1) * (0.5f * dt);

    RaycastHit hit;
    if (castPath(from, path, hit)) {
        strike(hit);
        return;
    }
    transform().setPosition(from + path);
    travelled_ += path.length();
    // The rotation carries the new direction and flightSpeed_ the new speed into the next frame;
    // without both the drop would not build up. Without gravity neither changes.
    if (gravity != 0.f && v1.sqrLength() > 0.f) {
        transform().setRotation(Quat::lookRotation(v1));
        flightSpeed_ = v1.length();
    }
    // Tested after the move, so the last frame may overshoot maxDistance, and a strike within that
    // frame still counts.
    if (travelled_ >= maxDistance) {
        spent_ = true;
        engine().destroy(&object());
    }
}

bool KitBullet::castPath(Vec3 from, Vec3 path, RaycastHit& hit) const {
    auto* world = engine().findSystem<PhysicsWorld>();
    float length = path.length();
    if (!world || length <= 0.f) return false;
    // The first accepted candidate wins, which relies on raycastAll listing its hits from near to
    // far.
    for (const RaycastHit& candidate : world->raycastAll(from, path, length)) {
        if (!candidate.collider || ignores(candidate.collider->object())) continue;
        // A character's capsule only keeps it out of walls and other
        // characters; the bullet goes on to the body parts inside it.
        if (dynamic_cast<const CharacterController*>(candidate.collider)) continue;
        hit = candidate;
        return true;
    }
    return false;
}

// The shooter's own colliders (anything under an object tagged ignoreTag)
// and the bullet's own are passed through.
bool KitBullet::ignores(const SceneObject& struck) const {
    // The walk starts at the struck object and climbs to the root. An empty ignoreTag switches off
    // only the tag test, not the test for the bullet's own object.
    for (const Transform* t = &struck.transform(); t; t = t->parent()) {
        if (&t->object() == &object()) return true;
        if (!ignoreTag.empty() && t->object().compareTag(ignoreTag)) return true;
    }
    return false;
}

void KitBullet::strike(RaycastHit& hit) {
    spent_ = true;
    // The cast measures from this frame's start, so the earlier flight is added: 120 flown and a
    // hit 3 further on gives 123 in both values.
    hit.distance += travelled_;
    travelled_ = hit.distance;
    transform().setPosition(hit.point);
    push(hit);
    spawnParticles(hit);
    notifyReceivers(hit);
    engine().destroy(&object());
}

void KitBullet::push(const RaycastHit& hit) const {
    RigidBody* body = hit.body ? hit.body : hit.collider->attachedRigidbody();
    if (body) body->addForceAtPosition(flightDirection() * float(hitForce), hit.point, ForceMode::Force);
}

namespace {

void spawnFor(Engine& engine, SceneObject& original, Vec3 at, Quat facing, float lifeTime) {
    if (SceneObject* copy = engine.spawn(original, at, facing)) engine.destroy(copy, lifeTime);
}

}  // namespace

// A receiver's particles stand for the bullet's own: flesh sprays blood
// where a wall would throw dust.
void KitBullet::spawnParticles(const RaycastHit& hit) {
    Quat outOfSurface = Quat::lookRotation(hit.normal.sqrLength() > 0.f ? hit.normal : -flightDirection());
    Quat alongFlight = transform().rotation();
    bool receiverHit = false, receiverFlow = false;
    // Hit and flow are tracked apart: a receiver with only a hit particle still leaves the
    // bullet's own flow particle to spawn.
    for (HitReceiver* r : hit.collider->object().getComponents<HitReceiver>()) {
        if (!r->enabled()) continue;
        if (r->hitParticle) {
            spawnFor(engine(), *r->hitParticle, hit.point, outOfSurface, r->hitParticleLifeTime);
            receiverHit = true;
        }
        if (r->flowParticle) {
            spawnFor(engine(), *r->flowParticle, transform().position(), alongFlight, r->flowParticleLifeTime);
            receiverFlow = true;
        }
    }
    if (!receiverHit && hitParticle) spawnFor(engine(), *hitParticle, hit.point, outOfSurface, particleLifeTime);
    if (!receiverFlow && flowParticle)
        spawnFor(engine(), *flowParticle, transform().position(), alongFlight, particleLifeTime);
}

void KitBullet::notifyReceivers(const RaycastHit& hit) {
    // OnHit may run code that destroys other receivers, so they are held as Refs and each is
    // resolved again just before its call.
    std::vector<Ref<HitReceiver>> receivers;
    for (HitReceiver* r : hit.collider->object().getComponents<HitReceiver>())
        if (r->enabled()) receivers.emplace_back(r);
    for (const Ref<HitReceiver>& r : receivers)
        if (HitReceiver* receiver = r.get())
            engine().guarded(*receiver, "OnHit", [&] { receiver->OnHit(hit, *this); });
}

}  // namespace platform
