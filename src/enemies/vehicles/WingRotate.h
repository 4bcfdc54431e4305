// WingRotate: turns its own object each frame by `speed` degrees a second about its
// y axis (rotor blades).
#pragma once

#include "platform/core/Component.h"

namespace game {

class WingRotate : public platform::Component {
public:
    float speed = 2000.f;  // degrees per second

    void describe(platform::Fields& f) override { f.field("speed", speed); }
    void onFrame() override;
};

}  // namespace game
