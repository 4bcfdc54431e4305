// Hit_Body2: the receiver on one body part of a soldier. The torso bone is
// known by its name; any other part counts as the head. Each hit pays coins
// into the stored wallet, hands its damage to the soldier's DamageManager
// and counts towards the level's objective.
#pragma once

#include "damage/DamageManager.h"
#include "platform/kit/HitReceiver.h"

namespace game {

class Hit_Body2 : public platform::HitReceiver {
public:
    static constexpr int kBodyCoins = 10;
    static constexpr int kHeadCoins = 50;

    // ---- authored
    int Suffix = 0;                         // dead-body index for the damage component
    float DamageMult = 1.f;                 // multiplier on the bullet's damage
    platform::Ref<DamageManager> damageManage;  // the soldier's damage component
    bool isHead = false;                    // the last hit counted as a head hit

    void describe(platform::Fields& f) override;
    void onStart() override;
    void OnHit(const platform::RaycastHit& hit, platform::KitBullet& bullet) override;

    // True for the two names a soldier's torso bone goes by.
    static bool isTorsoName(const std::string& name);

private:
    // Coins for this hit; sets isHead and pays the head bonus counter.
    int classifyHit();
    void payCoins(int coins);
};

}  // namespace game
