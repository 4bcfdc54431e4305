// The level controller of mission 4: levels 1 to 4 count the convoy
// vehicles and trains destroyed against the authored target.
#pragma once

#include "missions/controllers/MissionLevelController.h"

namespace game {

class Mission4Level1GamePlay : public MissionLevelController {
public:
    // The mission 4 instructions panel is up; spawns, attacks and the rail
    // checkpoint wait while it is.
    static inline bool isInstruction2 = true;
    static void resetStatics() { isInstruction2 = true; }
    static void describeStatics(platform::Fields& f) { f.field("isInstruction2", isInstruction2); }

protected:
    bool& instructionFlag() override { return isInstruction2; }
    bool bannerAtStart() const override { return true; }
    Adverts adverts() const override { return {.pause = true, .resume = false, .restart = true, .menu = true}; }
    std::optional<int> objectiveCount(std::string_view scene) const override;
};

}  // namespace game
