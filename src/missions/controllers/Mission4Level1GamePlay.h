// Mission4Level1GamePlay: the level controller of mission 4. Only its instructions flag is
// here so far; the controller itself comes with the mission work.
#pragma once

#include "platform/core/Component.h"

namespace game {

class Mission4Level1GamePlay : public platform::Component {
public:
    // The mission 4 instructions panel is up; what waits for the player waits while it is.
    static inline bool isInstruction2 = true;
    static void resetStatics() { isInstruction2 = true; }
};

}  // namespace game
