/*
 * Supplies the base clear screen with the special-force hit count and the two scenes whose flag it
 * stores, and registers NextGame beside the base operations.
 */
#include "missions/screens/Mission1Level2Clear.h"

#include "foundation/HitCounter.h"
#include "missions/controllers/LevelRules.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace game {

void Mission1Level2Clear::operations(platform::Operations& ops) {
    LevelClearScreen::operations(ops);
    ops.add("NextGame", &Mission1Level2Clear::NextGame);
}

int Mission1Level2Clear::counter() const { return HitCounter::specialForceHitCounter; }

bool Mission1Level2Clear::storesFlagFor(std::string_view scene) const {
    return sceneIsOneOf(scene, {"Mission1Level2", "Mission1Level4"});
}

void Mission1Level2Clear::NextGame() {
    const std::string& scene = engine().activeSceneName();
    if (scene == "Mission1Level2") engine().loadScene("Mission1Level3");
    else if (scene == "Mission1Level4") engine().loadScene("Mission1Level5");
    // Runs whichever branch was taken, so in a scene without a successor Next still leaves the
    // panel.
    leavePanel();
}

}  // namespace game
