// GamePlay: the immediate-mode HUD of the HUD-run levels. Only its shared
// static fields are here so far; the HUD itself comes with the HUD work.
#pragma once

#include "platform/core/Component.h"

namespace game {

class GamePlay : public platform::Component {
public:
    // The HUD's pause state; soldiers stop draining health while it is set.
    static inline bool isPause = false;
    // The player's health in the levels the HUD runs.
    static inline float playerHealth = 1000.f;

    static void resetStatics() {
        isPause = false;
        playerHealth = 1000.f;
    }
    static void describeStatics(platform::Fields& f) {
        f.field("isPause", isPause).field("playerHealth", playerHealth);
    }
};

}  // namespace game
