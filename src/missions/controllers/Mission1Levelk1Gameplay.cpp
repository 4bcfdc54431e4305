/*
 * Chooses by scene name which of two shared counters the level's progress is read from.
 */
#include "missions/controllers/Mission1Levelk1Gameplay.h"

#include "foundation/HitCounter.h"
#include "missions/controllers/LevelRules.h"

namespace game {

std::optional<int> Mission1Levelk1Gameplay::objectiveCount(std::string_view scene) const {
    if (sceneIsOneOf(scene, {"Mission1Level1", "Mission1Level3", "Mission1Level5"})) return HitCounter::deathHitCounter;
    if (sceneIsOneOf(scene, {"Mission1Level2", "Mission1Level4"})) return HitCounter::specialForceHitCounter;
    // An unlisted scene gets no value, which stays distinct from a count of 0.
    return std::nullopt;
}

}  // namespace game
