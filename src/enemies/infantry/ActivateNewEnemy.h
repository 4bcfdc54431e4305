// ActivateNewEnemy: switches an inactive enemy on after a delay. Nothing in
// the game starts it by itself; an animation event or a control starts its
// ActiveEnemy sequence.
#pragma once

#include "platform/core/Component.h"

namespace platform {
class Operations;
}

namespace game {

class ActivateNewEnemy : public platform::Component {
public:
    // ---- authored
    platform::Ref<platform::SceneObject> enemyObject;  // an inactive enemy
    float time = 0;                                    // delay in seconds

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);

    platform::Sequence ActiveEnemy();
    // Starts ActiveEnemy: the entry point for controls and clip events.
    void StartActiveEnemy();
};

}  // namespace game
