// ActivateHeliEnemy: a soldier carried on board a helicopter. From two
// seconds after the helicopter has arrived over its marker the soldier's
// run behaviour is enabled and his parachute hidden, and this is repeated
// every frame from then on (a sequence per frame while the rig reports
// arrival), so whatever disables him again is undone a frame later.
#pragma once

#include "platform/core/Component.h"

namespace game {

class EnemyRunPoint;
class TranslateHeli;

class ActivateHeliEnemy : public platform::Component {
public:
    static constexpr float kDropDelaySeconds = 2.f;

    platform::Ref<TranslateHeli> heliTranslate;    // the carrying helicopter's rig
    platform::Ref<EnemyRunPoint> marine;           // the soldier's run-to-point behaviour
    platform::Ref<platform::SceneObject> peraShoot;  // the parachute

    void describe(platform::Fields& f) override;
    void onFrame() override;
    platform::Sequence Activate();
};

}  // namespace game
