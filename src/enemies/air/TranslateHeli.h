// TranslateHeli: flies a helicopter towards its marker. Each frame, while the
// helicopter is more than 50 units from the marker, it moves it along its
// own backward axis at `speed`; the direction does not depend on where the
// marker is, so a rig is placed with its back towards its marker (the
// helicopter's model inside the rig faces that way). Within 50 units the rig
// reports `heliReached` for good and the helicopter hovers.
#pragma once

#include "platform/core/Component.h"

namespace game {

class TranslateHeli : public platform::Component {
public:
    static constexpr float kReachDistance = 50.f;

    platform::Ref<platform::SceneObject> other;  // the helicopter that is moved
    platform::Ref<platform::SceneObject> cube;   // the marker it flies to
    bool heliReached = false;                    // set once within reach; never cleared
    float speed = 3;                             // units per second

    void describe(platform::Fields& f) override;
    void onFrame() override;
};

}  // namespace game
