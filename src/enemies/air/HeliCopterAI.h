// HeliCopterAI: a helicopter's attack. While enabled it lowers the player's
// health in the HUD levels by 1 every frame the game runs. The drain counts
// frames, not time: a slower frame rate drains more slowly; a paused game
// (the HUD's pause flag, or game time stopped) is not drained.
#pragma once

#include "platform/core/Component.h"

namespace game {

class HeliCopterAI : public platform::Component {
public:
    static constexpr float kDrainPerFrame = 1.f;
    void onFrame() override;
};

}  // namespace game
