// Hit_Body: the receiver on one body part of a creature. It reacts once in
// its life, on its second hit: 100 damage to the creature's Status (when
// the root has one), the hit sound at the player and the base hit effect.
// The first hit and every hit after the second do nothing here.
#pragma once

#include "platform/kit/HitReceiver.h"

namespace game {

class Hit_Body : public platform::HitReceiver {
public:
    static constexpr int kDamage = 100;
    static constexpr int kPushMin = 50;   // the push is the flight direction x [min, max)
    static constexpr int kPushMax = 150;

    // ---- authored
    platform::Ref<platform::SceneObject> player;  // hit sounds play at its position
    int i = 0;                                    // hits taken, never reset
    float valueOfY = 2.85f;                       // not read
    platform::Vec3 vec{17.55758f, 4.948752f, 52.20787f};  // not read
    platform::Ref<platform::SceneObject> bloodGround;     // not read
    static inline bool hitted_object = true;             // not read

    void describe(platform::Fields& f) override;
    static void resetStatics() { hitted_object = true; }
    static void describeStatics(platform::Fields& f) { f.field("hitted_object", hitted_object); }
    void OnHit(const platform::RaycastHit& hit, platform::KitBullet& bullet) override;
};

}  // namespace game
