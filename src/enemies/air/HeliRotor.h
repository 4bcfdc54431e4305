// HeliRotor: spins a helicopter's rotor about its hub (the object's own up
// axis) while the helicopter flies; a wreck's rotor stops with its body.
#pragma once

#include "platform/core/Component.h"

namespace platform {
class RigidBody;
}

namespace game {

class HeliRotor : public platform::Component {
public:
    float degreesPerSecond = 1000;
    // When set, the rotor stops once this body is frozen (a wreck on the ground).
    platform::Ref<platform::RigidBody> body;

    void describe(platform::Fields& f) override;
    void onFrame() override;
};

}  // namespace game
