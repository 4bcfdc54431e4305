// EnemyRunPoint: hands a patrolling soldier over to its attack once it comes
// within 5 of a trigger point. From then on it keeps the patrol off and the
// attack on, every frame.
#pragma once

#include "enemies/MarineTroopHitDownToRun.h"
#include "enemies/infantry/PatrolBehavior.h"

namespace game {

class EnemyRunPoint : public platform::Component {
public:
    static constexpr float kTriggerDistance = 5.f;

    // ---- authored
    platform::Ref<platform::Transform> cubePoint;  // the trigger point
    platform::Ref<platform::Transform> enemy;      // not read
    float distance = 0;                            // last measured distance to cubePoint
    platform::Ref<MarineTroopHitDownToRun> marine;
    platform::Ref<PatrolBehavior> patrol;

    void describe(platform::Fields& f) override;
    void onStart() override;
    void onFrame() override;
};

}  // namespace game
