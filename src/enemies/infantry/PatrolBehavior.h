// PatrolBehavior: the patrol that the other enemy components switch on and
// off to hand a soldier or creature over to its attack and back. Every time
// it is enabled it starts the route again from the first point. It stands
// still while the mission level is paused.
#pragma once

#include "enemies/infantry/PatrolWalk.h"

namespace game {

class PatrolBehavior : public PatrolWalk {
public:
    void onEnable() override;

protected:
    bool paused() const override;
    bool waitHoldsWhilePaused() const override { return true; }
};

}  // namespace game
