// GrenadeActiveFalse: on the throwing-arm rig, shows the grenade in the hand
// for the first 1.3 s of each throw.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Operations;
class SceneObject;
}  // namespace platform

namespace game {

class GrenadeActiveFalse : public platform::Component {
public:
    // How long the grenade stays in the hand once the arm comes up.
    static constexpr float kHoldTime = 1.3f;

    platform::Ref<platform::SceneObject> grenade;  // the grenade model in the hand

    void describe(platform::Fields& f) override;
    static void operations(platform::Operations& ops);
    void onEnable() override;

    // Timed: hide / show the hand grenade 1.3 s from now.
    void DeActivate();
    void Activate();

private:
    platform::Sequence setGrenadeLater(bool active);
};

}  // namespace game
