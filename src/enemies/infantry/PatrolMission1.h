// PatrolMission1: the patrol of the HUD levels. It resets only when it
// first starts, obeys the HUD's pause flag, and puts the time scale back to
// 1 at the start of each of its frames, so a slow-motion or pause set by
// another component lasts at most until this patroller's next frame. Its
// wait at a point runs on whatever the pause flags say.
#pragma once

#include "enemies/infantry/PatrolWalk.h"

namespace game {

class PatrolMission1 : public PatrolWalk {
public:
    void onStart() override;

protected:
    bool paused() const override;
    bool waitHoldsWhilePaused() const override { return false; }
    void beginFrame() override;
};

}  // namespace game
