// ActivationCodeHitDown: keeps a creature attacking. While it is enabled it
// turns the patrol off and the attack on every frame; the creature's death
// disables it.
#pragma once

#include "enemies/MarineTroopHitDownToRun.h"
#include "enemies/infantry/PatrolBehavior.h"

namespace game {

class ActivationCodeHitDown : public platform::Component {
public:
    // ---- authored
    platform::Ref<PatrolBehavior> PatrolBehaviorVar;
    platform::Ref<MarineTroopHitDownToRun> TestingAI_stand_var;
    platform::Ref<platform::Transform> enemy;   // not read
    platform::Ref<platform::Transform> Player;  // not read
    float ZombiActivation = 10;                 // not read

    void describe(platform::Fields& f) override;
    void onFrame() override;
};

}  // namespace game
