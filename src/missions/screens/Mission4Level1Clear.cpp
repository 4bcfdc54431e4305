/*
 * Scores the clear screen by deathCounterOil, the same counter the mission 4 game-over screen
 * weighs in levels 1, 2 and 5. It does not override targetFromScene, so this class never replaces
 * total.
 */
#include "missions/screens/Mission4Level1Clear.h"

#include "enemies/vehicles/DeathCounterForOilVehicles.h"
#include "missions/controllers/LevelRules.h"
#include "platform/core/Registry.h"

namespace game {

void Mission4Level1Clear::operations(platform::Operations& ops) {
    LevelClearScreen::operations(ops);
    ops.add("NextGame", &Mission4Level1Clear::NextGame);
}

int Mission4Level1Clear::counter() const { return DeathCounterForOilVehicles::deathCounterOil; }

bool Mission4Level1Clear::storesFlagFor(std::string_view scene) const {
    return sceneIsOneOf(scene, {"Mission4Level1", "Mission4Level2", "Mission4Level3", "Mission4Level4", "Mission4Level5"});
}

void Mission4Level1Clear::NextGame(std::string levelName) { goTo(levelName); }

}  // namespace game
