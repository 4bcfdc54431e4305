/*
 * Works out the hit target from the spawn group's size and the scene name, and reads progress from
 * the shared hit counter.
 */
#include "missions/controllers/Mission3Level1Gameplay.h"

#include "enemies/infantry/Mission3Level1SpawnLogic.h"
#include "foundation/HitCounter.h"
#include "platform/core/Engine.h"

namespace game {

int Mission3Level1Gameplay::targetBonus(std::string_view scene) {
    if (scene == "Mission3Level2") return 5;
    if (scene == "Mission3Level3") return 10;
    if (scene == "Mission3Level4") return 20;
    if (scene == "Mission3Level5") return 27;
    // Mission3Level1 and any unlisted scene get no bonus.
    return 0;
}

int Mission3Level1Gameplay::target(std::string_view scene) {
    // With a group of 12, Mission3Level4 asks for 12 + 20 = 32 hits. childCount is read at the
    // call, so it must be set before.
    return Mission3Level1SpawnLogic::childCount + targetBonus(scene);
}

void Mission3Level1Gameplay::targetFromScene() { total = target(engine().activeSceneName()); }

std::optional<int> Mission3Level1Gameplay::objectiveCount(std::string_view) const { return HitCounter::deathHitCounter; }

}  // namespace game
