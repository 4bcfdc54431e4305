// CheckPointRail: the rail checkpoint. Only its shared static counters are
// here so far; the checkpoint comes with the rail work.
#pragma once

#include "platform/core/Component.h"

namespace game {

class CheckPointRail : public platform::Component {
public:
    // Trains that reached the rail checkpoint.
    static inline int checkpointCounterRail = 0;
    // For every such train, the enemies still in the scene at that moment, summed.
    static inline int checkPointEnemyOnRail = 0;

    static void resetStatics() {
        checkpointCounterRail = 0;
        checkPointEnemyOnRail = 0;
    }
};

}  // namespace game
