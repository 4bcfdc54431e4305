// StopAndDefend: a soldier that patrols and attacks in turns for as long as
// it lives, each phase lasting 1 to 5 seconds. Each return to the patrol
// starts the route again and re-arms the firing clips for the next attack.
#pragma once

#include "enemies/MarineTroopHitDownToRun.h"
#include "enemies/infantry/PatrolBehavior.h"

namespace game {

class StopAndDefend : public platform::Component {
public:
    static constexpr float kPhaseMin = 1.f;
    static constexpr float kPhaseMax = 5.f;

    // ---- authored
    platform::Ref<PatrolBehavior> patrol;
    platform::Ref<MarineTroopHitDownToRun> marine;

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);
    void onStart() override;

    void AttackOn0();
    void AttackOn();
    void AttackOn2();

private:
    void patrolPhase();
};

}  // namespace game
