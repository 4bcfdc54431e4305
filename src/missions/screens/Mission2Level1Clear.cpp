/*
 * Plugs mission 2 into the base clear screen: deathHitCounter is the score, RandomInstantiate's
 * count becomes the total, and a flag is stored for the five scenes listed.
 */
#include "missions/screens/Mission2Level1Clear.h"

#include "foundation/HitCounter.h"
#include "missions/controllers/LevelRules.h"
#include "enemies/infantry/RandomInstantiate.h"
#include "platform/core/Registry.h"

namespace game {

void Mission2Level1Clear::operations(platform::Operations& ops) {
    LevelClearScreen::operations(ops);
    ops.add("NextGame", &Mission2Level1Clear::NextGame);
}

int Mission2Level1Clear::counter() const { return HitCounter::deathHitCounter; }

bool Mission2Level1Clear::storesFlagFor(std::string_view scene) const {
    return sceneIsOneOf(scene, {"Mission2Level1", "Mission2Level2", "Mission2Level3", "Mission2Level4", "Mission2Level5"});
}

void Mission2Level1Clear::NextGame(std::string levelName) { goTo(levelName); }

// Overwrites total, so a value set earlier does not survive this call.
void Mission2Level1Clear::targetFromScene() { total = RandomInstantiate::totalInstantiateCounter; }

}  // namespace game
