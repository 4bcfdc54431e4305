// The level controller of mission 2: the target is the number of enemies the
// random scatterer placed when the level loaded, counted in registered hits.
// No banner and no panel adverts.
#pragma once

#include "missions/controllers/MissionLevelController.h"

namespace game {

class Mission2Level1GamePlay : public MissionLevelController {
public:
    // The mission 2 instructions panel is up; attacks wait while it is.
    static inline bool isInstruction2 = true;
    static void resetStatics() { isInstruction2 = true; }
    static void describeStatics(platform::Fields& f) { f.field("isInstruction2", isInstruction2); }

protected:
    bool& instructionFlag() override { return isInstruction2; }
    bool bannerAtStart() const override { return false; }
    Adverts adverts() const override { return {}; }
    void targetFromScene() override;
    std::optional<int> objectiveCount(std::string_view scene) const override;
};

}  // namespace game
