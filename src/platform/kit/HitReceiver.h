// HitReceiver: base of the components that turn a bullet strike on one part
// of a target (a bone, a limb, a panel) into the game's consequences. The
// KitBullet calls OnHit on every receiver of the collider it strikes, after
// it has pushed the struck body and spawned the particles.
//
// What every receiver has:
//   rootObject   the object that owns the whole target; left empty it becomes
//                the topmost ancestor of the receiver's object on wake
//                (derived classes that override onWake call this one first);
//   hit sounds   playHitSound(position): a temporary object there plays one
//                clip of `hitSounds` (chosen at random) and goes after 3 s;
//   hit effect   baseHitEffect(hit, bullet): a copy of `decayEffect` at the
//                hit point, facing flight direction - 0.2 x up, removed after
//                `decayDuration` seconds;
//   particles    `hitParticle` and `flowParticle` templates with their
//                lifetimes, spawned by the bullet before OnHit.
// The base OnHit plays the hit sound at the hit point and runs the hit
// effect; the game's receivers replace it.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

struct RaycastHit;
class KitBullet;

class HitReceiver : public Component {
public:
    static constexpr float kHitSoundLifeTime = 3.f;   // seconds the sound object stays
    static constexpr float kHitSoundMinDistance = 20.f;

    // ---- authored
    Ref<SceneObject> rootObject;
    std::vector<std::shared_ptr<AudioClip>> hitSounds;
    float hitSoundVolume = 1.f;
    Ref<SceneObject> decayEffect;  // template of the mark left at the hit point
    float decayDuration = 10.f;
    Ref<SceneObject> hitParticle;  // template spawned by the bullet at the hit point
    float hitParticleLifeTime = 5.f;
    Ref<SceneObject> flowParticle; // template spawned by the bullet on itself
    float flowParticleLifeTime = 5.f;

    void describe(Fields& f) override;
    void onWake() override;

    // Called by the bullet that struck this receiver's collider.
    virtual void OnHit(const RaycastHit& hit, KitBullet& bullet);

    // Plays one clip of hitSounds at `position` on a temporary object (none
    // when the list is empty). Returns that object, or null.
    SceneObject* playHitSound(Vec3 position);
    // Spawns the decay effect at the hit point (when set). Returns the copy, or null.
    SceneObject* baseHitEffect(const RaycastHit& hit, const KitBullet& bullet);
    // The direction the decay effect faces for a flight direction.
    static Vec3 decayFacing(Vec3 flightDirection) { return flightDirection - Vec3::up() * 0.2f; }
};

}  // namespace platform
