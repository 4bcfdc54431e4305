// waitAndOpenAttackHeli: a soldier who comes down by parachute. When he
// lands on a road (a collision with an object tagged "Road") the parachute
// is hidden and his infantry behaviour enabled; landing anywhere else leaves
// him hanging inactive under his parachute.
#pragma once

#include "platform/core/Component.h"

namespace platform {
class Operations;
}

namespace game {

class MarineTroopHitDownToRun;

class waitAndOpenAttackHeli : public platform::Component {
public:
    platform::Ref<MarineTroopHitDownToRun> marine;  // enabled on landing
    platform::Ref<platform::SceneObject> perashot;  // the parachute

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);
    void onCollisionEnter(const platform::Collision& collision) override;
    void CallIt();
};

}  // namespace game
