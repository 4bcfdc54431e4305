// DeathCounterForOilVehicles: convoy vehicles and trains destroyed in the
// level. Only its shared static counter is here so far; the counter's
// component comes with the convoy work.
#pragma once

#include "platform/core/Component.h"

namespace game {

class DeathCounterForOilVehicles : public platform::Component {
public:
    static inline int deathCounterOil = 0;

    static void resetStatics() { deathCounterOil = 0; }
};

}  // namespace game
