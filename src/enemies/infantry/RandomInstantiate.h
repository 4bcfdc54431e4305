// RandomInstantiate: the mission 2 scatterer. Only its shared static count is
// here so far; the scatterer itself comes with the spawning work.
#pragma once

#include "platform/core/Component.h"

namespace game {

class RandomInstantiate : public platform::Component {
public:
    // Enemies scattered when the level loaded: mission 2's target.
    static inline int totalInstantiateCounter = 0;

    static void resetStatics() { totalInstantiateCounter = 0; }
};

}  // namespace game
