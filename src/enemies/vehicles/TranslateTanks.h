// TranslateTanks: drives a tank along its own backward axis until it stands
// within 1 m of its marker; a tank's rig is authored facing the player.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace game {

class TranslateTanks : public platform::Component {
public:
    static constexpr float kStopDistance = 1.f;

    platform::Ref<platform::SceneObject> other;  // the tank that moves
    platform::Ref<platform::SceneObject> cube;   // its marker
    float speed = 3.f;                           // metres per second

    void describe(platform::Fields& f) override;
    void onFrame() override;
};

}  // namespace game
