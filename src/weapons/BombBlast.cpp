/*
 * The first contact with the Road sets off explode, which switches on the blast sphere, stops the
 * body, spawns the effects and starts the timed removal. While the sphere lasts, trigger contacts
 * replace each Jeep with a wreck, and wrecked_ remembers those already handled.
 */
#include "weapons/BombBlast.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/PlayAudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody.h"

namespace game {

using namespace platform;

void BombBlast::describe(Fields& f) {
    f.field("explosion", explosion)
        .field("explosion2", explosion2)
        .field("explosionSound", explosionSound)
        .field("jeepClone", jeepClone);
}

void BombBlast::operations(Operations& ops) { ops.add("boombDestroy", &BombBlast::boombDestroy); }

void BombBlast::onCollisionEnter(const Collision& collision) {
    if (!collision.object || !collision.object->compareTag("Road")) return;
    // A grenade that lands across two road pieces explodes once.
    if (exploded_) return;
    exploded_ = true;
    explode();
}

void BombBlast::explode() {
    if (auto* sphere = blastSphere()) sphere->setEnabled(true);
    if (auto* body = getComponent<RigidBody>()) {
        // Holds the grenade where it landed, so the blast sphere does not roll away with it.
        body->freezeAll();
        body->setVelocity({});
        body->setAngularVelocity({});
    }
    Vec3 at = transform().position();
    for (auto* effect : {explosion.get(), explosion2.get()})
        if (effect) engine().spawn(*effect, at, Quat::identity());
    PlayAudioClip(*this, explosionSound, at, 1.f);
    boombDestroy();
}

// Only starts the countdown, without effects or sphere; it is also registered as an operation, so
// it can be invoked by name.
void BombBlast::boombDestroy() { startSequence(removeAfterBlast()); }

Sequence BombBlast::removeAfterBlast() {
    co_await wait(kBlastTime);
    engine().destroy(&object());
}

void BombBlast::onTriggerEnter(Collider& other) {
    Log::info("DestroyJeep");
    SceneObject& hit = other.object();
    if (!hit.compareTag("Jeep")) return;
    // A jeep made of several colliders still leaves one wreck.
    auto seen = std::find(wrecked_.begin(), wrecked_.end(), &hit);
    if (seen != wrecked_.end()) return;
    // The jeep outlives this call by kJeepDestroyDelay, so its other colliders can still enter and
    // must find it listed.
    wrecked_.emplace_back(hit);
    Vec3 at = hit.transform().position();
    // The wreck appears at once, so jeep and wreck overlap for 0.1 seconds.
    engine().destroy(&hit, kJeepDestroyDelay);
    if (jeepClone) engine().spawn(jeepClone->object(), at, Quat::identity());
}

// The blast sphere is the grenade's sphere collider that starts switched off.
SphereCollider* BombBlast::blastSphere() const {
    auto spheres = object().getComponents<SphereCollider>();
    // Works by enabled state, so it must run before the sphere is switched on. With none switched
    // off it falls back to the first sphere, and to null when there are none.
    for (auto* s : spheres)
        if (!s->enabled()) return s;
    return spheres.empty() ? nullptr : spheres.front();
}

}  // namespace game
