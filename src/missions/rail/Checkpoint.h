// Checkpoint: counts the enemies, vehicles and trains that got through. Only
// its shared static counter is here so far; the checkpoint comes with the
// rail work.
#pragma once

#include "platform/core/Component.h"

namespace game {

class Checkpoint : public platform::Component {
public:
    static inline int checkpointCounter = 0;

    static void resetStatics() { checkpointCounter = 0; }
};

}  // namespace game
