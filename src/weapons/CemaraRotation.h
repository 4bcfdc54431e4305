// CemaraRotation: turns its object slowly about the world's vertical axis
// (a camera orbiting a scene). Every frame it turns by 8 degrees a second of
// that frame and starts a CamMoveBack sequence that turns it once more four
// seconds later, so the turn speeds up from 8 to 16 degrees a second after
// the first four seconds.
#pragma once

#include "platform/core/Component.h"

namespace game {

class CemaraRotation : public platform::Component {
public:
    static constexpr float kDegreesPerSecond = 8.f;
    static constexpr float kEchoDelay = 4.f;

    void onFrame() override;
    platform::Sequence CamMoveBack();

private:
    void turn();
};

}  // namespace game
