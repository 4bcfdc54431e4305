/*
 * Supplies the mission's target and progress from two shared counters, whatever the scene is
 * called.
 */
#include "missions/controllers/Mission2Level1GamePlay.h"

#include "enemies/infantry/RandomInstantiate.h"
#include "foundation/HitCounter.h"

namespace game {

// A copy: enemies counted after this call do not raise total.
void Mission2Level1GamePlay::targetFromScene() { total = RandomInstantiate::totalInstantiateCounter; }

std::optional<int> Mission2Level1GamePlay::objectiveCount(std::string_view) const { return HitCounter::deathHitCounter; }

}  // namespace game
