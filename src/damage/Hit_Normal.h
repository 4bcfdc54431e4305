// Hit_Normal: the receiver on a panel of a train, tank or convoy vehicle.
// Every hit raises the current train's damage; from the third hit on each
// hit also sets a fire burning where it struck, riding with the vehicle.
#pragma once

#include "platform/kit/HitReceiver.h"

namespace game {

class Hit_Normal : public platform::HitReceiver {
public:
    static constexpr int kHitsBeforeFire = 2;  // hits that leave no fire

    // ---- authored
    platform::Ref<platform::Transform> FireClone;  // template of the burning fire
    int counter = 0;                               // hits taken; never reset

    void describe(platform::Fields& f) override;
    void OnHit(const platform::RaycastHit& hit, platform::KitBullet& bullet) override;
};

}  // namespace game
