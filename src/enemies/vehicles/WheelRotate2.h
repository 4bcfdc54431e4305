// WheelRotate2: turns its own object each frame by `speed` degrees a second the other
// way about its x axis (a wheel on the far side).
#pragma once

#include "platform/core/Component.h"

namespace game {

class WheelRotate2 : public platform::Component {
public:
    float speed = 2000.f;  // degrees per second

    void describe(platform::Fields& f) override { f.field("speed", speed); }
    void onFrame() override;
};

}  // namespace game
