/*
 * Turns a bullet strike into coins, damage and counts, in an order that matters. OnHit classifies
 * the part first, because that sets the isHead flag handed on with the damage, and it reads the
 * dead state before and after the damage to spot the kill. Without a damage component the sound,
 * the effect and the hit count still follow, but no coins are paid.
 */
#include "damage/Hit_Body2.h"

#include "damage/ShotFigures.h"
#include "foundation/CoinsHandler.h"
#include "foundation/HitCounter.h"
#include "foundation/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"

namespace game {

void Hit_Body2::describe(platform::Fields& f) {
    HitReceiver::describe(f);
    f.field("Suffix", Suffix).field("DamageMult", DamageMult).field("damageManage", damageManage).field("isHead", isHead);
}

void Hit_Body2::onStart() {
    // A reference set beforehand is kept; the root object is searched only when there is none.
    if (!damageManage) damageManage = rootDamageManager(*this);
}

bool Hit_Body2::isTorsoName(const std::string& name) { return name == "Spine1" || name == "ValveBiped.Bip01_Spine1"; }

int Hit_Body2::classifyHit() {
    if (isTorsoName(object().name())) {
        platform::Log::info("BodyHit");
        isHead = false;
        return kBodyCoins;
    }
    isHead = true;
    // A head hit raises this counter in memory as well as the stored balance, which payCoins
    // raises by the returned 50. A torso hit changes only the stored one.
    CoinsHandler::CoinsTotal = addSaturated(CoinsHandler::CoinsTotal, kHeadCoins);
    return kHeadCoins;
}

void Hit_Body2::payCoins(int coins) {
    auto& prefs = engine().prefs();
    prefs.setInt(keys::CoinsTotal, addSaturated(prefs.getInt(keys::CoinsTotal), coins));
}

void Hit_Body2::OnHit(const platform::RaycastHit& hit, platform::KitBullet& bullet) {
    float distance = shotDistance(hit, bullet);
    // Only the hit that takes the soldier from alive to dead is its kill.
    bool killedNow = false;
    if (DamageManager* damage = damageManage.get()) {
        bool wasAlive = !damage->isDead();
        payCoins(classifyHit());
        damage->ApplyDamage(shotDamage(DamageMult, bullet), shotVelocity(bullet), distance, Suffix, isHead);
        killedNow = wasAlive && damage->isDead();
    }
    playHitSound(hit.point);
    baseHitEffect(hit, bullet);
    countUp(HitCounter::deathHitCounter);
    if (object().compareTag("SpecialForce") && killedNow) {
        countUp(HitCounter::specialForceHitCounter);
        platform::Log::info("SpecialForce " + std::to_string(HitCounter::specialForceHitCounter));
    }
    platform::Log::info("Hits " + std::to_string(HitCounter::deathHitCounter));
}

}  // namespace game
