// The level controller of mission 1. Levels 1, 3 and 5 count registered
// soldier hits against the target, levels 2 and 4 special-forces kills.
#pragma once

#include "missions/controllers/MissionLevelController.h"

namespace game {

class Mission1Levelk1Gameplay : public MissionLevelController {
public:
    // The mission 1 instructions panel is up; the mission timer, the spawner
    // and the rail checkpoint wait while it is.
    static inline bool isInstruction = true;
    static void resetStatics() { isInstruction = true; }
    static void describeStatics(platform::Fields& f) { f.field("isInstruction", isInstruction); }

protected:
    bool& instructionFlag() override { return isInstruction; }
    bool bannerAtStart() const override { return true; }
    Adverts adverts() const override { return {.pause = true, .resume = false, .restart = true, .menu = true}; }
    std::optional<int> objectiveCount(std::string_view scene) const override;
};

}  // namespace game
