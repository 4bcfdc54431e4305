/*
 * Answers a bullet's hit with a sound and a decay mark at the point of impact. OnHit runs the two
 * steps independently, so a missing clip does not hold back the mark, and each spawned object is
 * handed to the engine for timed destruction.
 */
#include "platform/kit/HitReceiver.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/kit/KitBullet.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

void HitReceiver::describe(Fields& f) {
    Component::describe(f);
    f.field("rootObject", rootObject)
        .field("hitSounds", hitSounds)
        .field("hitSoundVolume", hitSoundVolume)
        .field("decayEffect", decayEffect)
        .field("decayDuration", decayDuration)
        .field("hitParticle", hitParticle)
        .field("hitParticleLifeTime", hitParticleLifeTime)
        .field("flowParticle", flowParticle)
        .field("flowParticleLifeTime", flowParticleLifeTime);
}

void HitReceiver::onWake() {
    if (!rootObject) rootObject = &transform().root().object();
}

void HitReceiver::OnHit(const RaycastHit& hit, KitBullet& bullet) {
    playHitSound(hit.point);
    baseHitEffect(hit, bullet);
}

SceneObject* HitReceiver::playHitSound(Vec3 position) {
    if (hitSounds.empty()) return nullptr;
    // The index relies on range leaving out its upper end. An empty slot in the list makes that
    // hit silent.
    const auto& clip = hitSounds[size_t(random().range(0, int(hitSounds.size())))];
    if (!clip) return nullptr;
    // The sound plays on an object of its own, so it does not depend on an AudioSource here.
    SceneObject& sound = engine().createObject("Hit sound");
    sound.transform().setPosition(position);
    auto* source = sound.addComponent<AudioSource>();
    source->clip = clip;
    source->minDistance = kHitSoundMinDistance;
    source->setVolume(hitSoundVolume);
    source->Play();
    // A clip longer than this lifetime is cut off, and the returned pointer is good only until
    // then.
    engine().destroy(&sound, kHitSoundLifeTime);
    return &sound;
}

SceneObject* HitReceiver::baseHitEffect(const RaycastHit& hit, const KitBullet& bullet) {
    if (!decayEffect) return nullptr;
    // The mark is turned by the bullet's flight, not by the surface normal.
    Quat facing = Quat::lookRotation(decayFacing(bullet.flightDirection()));
    SceneObject* mark = engine().spawn(*decayEffect, hit.point, facing);
    if (mark) engine().destroy(mark, decayDuration);
    return mark;
}

}  // namespace platform
