// The level controller of mission 3: the target is the size of the level's
// spawn group plus a bonus that grows with the level, counted in registered
// hits.
#pragma once

#include <string_view>

#include "missions/controllers/MissionLevelController.h"

namespace game {

class Mission3Level1Gameplay : public MissionLevelController {
public:
    // The mission 3 instructions panel is up; spawns, attacks, vans and the
    // rail checkpoint wait while it is.
    static inline bool isInstruction2 = true;
    static void resetStatics() { isInstruction2 = true; }
    static void describeStatics(platform::Fields& f) { f.field("isInstruction2", isInstruction2); }

    // Hits asked for beyond the spawn group, by level (the clear screen
    // uses the same rule).
    static int targetBonus(std::string_view scene);
    static int target(std::string_view scene);

protected:
    bool& instructionFlag() override { return isInstruction2; }
    bool bannerAtStart() const override { return true; }
    Adverts adverts() const override { return {.pause = true, .resume = true, .restart = true, .menu = true}; }
    void targetFromScene() override;
    std::optional<int> objectiveCount(std::string_view scene) const override;
};

}  // namespace game
