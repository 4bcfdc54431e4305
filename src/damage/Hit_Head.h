// Hit_Head: a soldier's head receiver that only hands on damage: no coins,
// no counters. Its default dead-body index is the one that scores fivefold.
#pragma once

#include "damage/DamageManager.h"
#include "platform/kit/HitReceiver.h"

namespace game {

class Hit_Head : public platform::HitReceiver {
public:
    // ---- authored
    int Suffix = 2;                             // dead-body index for the damage component
    float DamageMult = 3.f;                     // multiplier on the bullet's damage
    platform::Ref<DamageManager> damageManage;  // the soldier's damage component

    void describe(platform::Fields& f) override;
    void onStart() override;
    void OnHit(const platform::RaycastHit& hit, platform::KitBullet& bullet) override;
};

}  // namespace game
