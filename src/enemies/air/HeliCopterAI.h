// HeliCopterAI: a helicopter's attack. While enabled it lowers the player's
// health in the HUD levels by 1 every frame. The drain counts frames, not
// time: it goes on while the game is paused, and a slower frame rate drains
// more slowly.
#pragma once

#include "platform/core/Component.h"

namespace game {

class HeliCopterAI : public platform::Component {
public:
    static constexpr float kDrainPerFrame = 1.f;
    void onFrame() override;
};

}  // namespace game
