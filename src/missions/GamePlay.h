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
    // The level score, raised by creature kills.
    static inline int score = 0;

    // The level's running coin count, fed by creature kills.
    int coinss = 0;

    static void resetStatics() {
        isPause = false;
        playerHealth = 1000.f;
        score = 0;
    }
};

}  // namespace game
