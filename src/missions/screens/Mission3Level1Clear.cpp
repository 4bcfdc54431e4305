/*
 * Gives the base clear screen its score from deathHitCounter and its total from the mission 3
 * controller, so that screen and controller share one source for the target.
 */
#include "missions/screens/Mission3Level1Clear.h"

#include "foundation/HitCounter.h"
#include "missions/controllers/LevelRules.h"
#include "missions/controllers/Mission3Level1Gameplay.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace game {

void Mission3Level1Clear::operations(platform::Operations& ops) {
    LevelClearScreen::operations(ops);
    ops.add("NextGame", &Mission3Level1Clear::NextGame);
}

int Mission3Level1Clear::counter() const { return HitCounter::deathHitCounter; }

bool Mission3Level1Clear::storesFlagFor(std::string_view scene) const {
    return sceneIsOneOf(scene, {"Mission3Level1", "Mission3Level2", "Mission3Level3", "Mission3Level4", "Mission3Level5"});
}

void Mission3Level1Clear::NextGame(std::string levelName) { goTo(levelName); }

// The target depends on the scene that is active at the moment of the call.
void Mission3Level1Clear::targetFromScene() { total = Mission3Level1Gameplay::target(engine().activeSceneName()); }

}  // namespace game
