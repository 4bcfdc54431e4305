/*
 * Decides whether a mission 4 level is lost: tallyFor picks the pair of shared counters that fits
 * the active scene, and lossCondition weighs them against the two authored numbers and the
 * player's health. The counters belong to other classes and are only read here.
 */
#include "missions/screens/Mission4Level1GameOver.h"

#include <optional>

#include "enemies/vehicles/DeathCounterForOilVehicles.h"
#include "foundation/HitCounter.h"
#include "missions/controllers/LevelRules.h"
#include "missions/rail/CheckPointRail.h"
#include "missions/rail/Checkpoint.h"
#include "platform/core/Engine.h"

namespace game {

void Mission4Level1GameOver::describe(platform::Fields& f) {
    f.field("totalRequireSpawn", totalRequireSpawn).field("totalRequireHit", totalRequireHit);
    LevelGameOverScreen::describe(f);
}

namespace {

struct Tally {
    int gotThrough = 0;
    int counted = 0;
};

// What the level weighs against its numbers, or nothing in a scene that
// has no loss rule here.
std::optional<Tally> tallyFor(const std::string& scene) {
    if (sceneIsOneOf(scene, {"Mission4Level1", "Mission4Level2", "Mission4Level5"}))
        return Tally{Checkpoint::checkpointCounter, DeathCounterForOilVehicles::deathCounterOil};
    if (scene == "Mission4Level3") return Tally{CheckPointRail::checkpointCounterRail, HitCounter::deathHitCounter};
    if (scene == "Mission4Level4") return Tally{CheckPointRail::checkPointEnemyOnRail, HitCounter::deathHitCounter};
    return std::nullopt;
}

}  // namespace

LevelGameOverScreen::Loss Mission4Level1GameOver::lossCondition() const {
    auto tally = tallyFor(engine().activeSceneName());
    // Comes before the health test, so a scene without a tally is not lost even at zero health.
    if (!tally) return Loss::None;
    // With 10 sent and 7 required, 4 through and 6 counted is a loss (10 >= 10, 6 < 7); 3 through
    // and 7 counted is not.
    bool outnumbered = tally->gotThrough + tally->counted >= totalRequireSpawn && tally->counted < totalRequireHit;
    return outnumbered || HitCounter::playerHealthMy <= 0 ? Loss::WithAdvert : Loss::None;
}

}  // namespace game
