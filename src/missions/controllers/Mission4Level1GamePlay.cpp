/*
 * Reads progress from the shared deathCounterOil count, in the four scenes it names.
 */
#include "missions/controllers/Mission4Level1GamePlay.h"

#include "enemies/vehicles/DeathCounterForOilVehicles.h"
#include "missions/controllers/LevelRules.h"

namespace game {

std::optional<int> Mission4Level1GamePlay::objectiveCount(std::string_view scene) const {
    if (sceneIsOneOf(scene, {"Mission4Level1", "Mission4Level2", "Mission4Level3", "Mission4Level4"}))
        return DeathCounterForOilVehicles::deathCounterOil;
    // Any other scene has no count at all, which differs from a count of 0.
    return std::nullopt;
}

}  // namespace game
