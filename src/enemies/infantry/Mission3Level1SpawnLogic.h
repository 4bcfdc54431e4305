// Mission3Level1SpawnLogic: the mission 3 spawn group. Only its shared static
// count is here so far; the spawn group comes with the spawning work.
#pragma once

#include "platform/core/Component.h"

namespace game {

class Mission3Level1SpawnLogic : public platform::Component {
public:
    // Direct children of the spawn group: the base of mission 3's target.
    static inline int childCount = 0;

    static void resetStatics() { childCount = 0; }
};

}  // namespace game
