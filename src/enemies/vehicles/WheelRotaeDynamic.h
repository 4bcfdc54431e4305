// WheelRotaeDynamic: turns its own object each frame by its own rates about
// the three axes (degrees per second); `speed` is kept for the scenes that
// set it.
#pragma once

#include "platform/core/Component.h"

namespace game {

class WheelRotaeDynamic : public platform::Component {
public:
    float speed = 2000.f;
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    void describe(platform::Fields& f) override { f.field("speed", speed).field("x", x).field("y", y).field("z", z); }
    void onFrame() override;
};

}  // namespace game
