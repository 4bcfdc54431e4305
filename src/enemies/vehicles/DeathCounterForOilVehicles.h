// DeathCounterForOilVehicles: the level's count of destroyed convoy vehicles
// and burnt trains. Each level that counts them holds one; it resets the
// count when it starts.
#pragma once

#include "platform/core/Component.h"

namespace game {

class DeathCounterForOilVehicles : public platform::Component {
public:
    static inline int deathCounterOil = 0;

    static void resetStatics() { deathCounterOil = 0; }
    static void describeStatics(platform::Fields& f) { f.field("deathCounterOil", deathCounterOil); }

    void onStart() override { deathCounterOil = 0; }
};

}  // namespace game
