// Mission3Level1Gameplay: the level controller of mission 3. Only its instructions flag is
// here so far; the controller itself comes with the mission work.
#pragma once

#include "platform/core/Component.h"

namespace game {

class Mission3Level1Gameplay : public platform::Component {
public:
    // The mission 3 instructions panel is up; what waits for the player waits while it is.
    static inline bool isInstruction2 = true;
    static void resetStatics() { isInstruction2 = true; }
};

}  // namespace game
