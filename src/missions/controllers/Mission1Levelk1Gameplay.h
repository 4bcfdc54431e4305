// Mission1Levelk1Gameplay: the level controller of mission 1. Only its instructions flag is
// here so far; the controller itself comes with the mission work.
#pragma once

#include "platform/core/Component.h"

namespace game {

class Mission1Levelk1Gameplay : public platform::Component {
public:
    // The mission 1 instructions panel is up; what waits for the player waits while it is.
    static inline bool isInstruction = true;
    static void resetStatics() { isInstruction = true; }
};

}  // namespace game
