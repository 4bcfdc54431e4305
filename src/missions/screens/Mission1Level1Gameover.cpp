/*
 * Picks the loss rule for the mission 1 levels by scene name; under a name in neither list the
 * verdict is None.
 */
#include "missions/screens/Mission1Level1Gameover.h"

#include "foundation/HitCounter.h"
#include "missions/controllers/LevelRules.h"
#include "missions/controllers/MyTimer.h"
#include "missions/rail/Checkpoint.h"
#include "platform/core/Engine.h"

namespace game {

void Mission1Level1Gameover::describe(platform::Fields& f) {
    f.field("totalRequireSpawn", totalRequireSpawn).field("totalRequireHit", totalRequireHit);
    LevelGameOverScreen::describe(f);
}

LevelGameOverScreen::Loss Mission1Level1Gameover::lossCondition() const {
    const std::string& scene = engine().activeSceneName();
    int settled = HitCounter::deathHitCounter + Checkpoint::checkpointCounter;
    if (sceneIsOneOf(scene, {"Mission1Level1", "Mission1Level3", "Mission1Level5"})) {
        // Lost once everything to spawn is settled, by a hit or by getting through, with too few
        // hits. With 10 to spawn and 7 required, 6 hits and 4 through settle all 10 and lose,
        // while 7 hits and 3 through do not.
        bool outnumbered = settled >= totalRequireSpawn && HitCounter::deathHitCounter < totalRequireHit;
        if (outnumbered || MyTimer::isTimeOver || HitCounter::playerHealthMy <= 0) return Loss::WithAdvert;
    } else if (sceneIsOneOf(scene, {"Mission1Level2", "Mission1Level4"})) {
        bool outnumbered = settled >= totalRequireSpawn && HitCounter::specialForceHitCounter < totalRequireHit;
        if (outnumbered || MyTimer::isTimeOver) return Loss::WithoutAdvert;
    }
    return Loss::None;
}

}  // namespace game
