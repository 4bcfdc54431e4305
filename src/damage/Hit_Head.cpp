/*
 * Measures each strike and passes its scaled damage, push, distance and dead-body index to the
 * soldier's damage component; the sound and the effect follow whether or not such a component was
 * found.
 */
#include "damage/Hit_Head.h"

#include "damage/ShotFigures.h"

namespace game {

void Hit_Head::describe(platform::Fields& f) {
    HitReceiver::describe(f);
    f.field("Suffix", Suffix).field("DamageMult", DamageMult).field("damageManage", damageManage);
}

void Hit_Head::onStart() {
    if (!damageManage) damageManage = rootDamageManager(*this);
}

void Hit_Head::OnHit(const platform::RaycastHit& hit, platform::KitBullet& bullet) {
    float distance = shotDistance(hit, bullet);
    if (DamageManager* damage = damageManage.get())
        damage->ApplyDamage(shotDamage(DamageMult, bullet), shotVelocity(bullet), distance, Suffix);
    playHitSound(hit.point);
    baseHitEffect(hit, bullet);
}

}  // namespace game
