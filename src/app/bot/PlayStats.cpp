/*
 * Keeps running totals of shots, hits and kills by comparing each frame with what the previous
 * endFrame call saw. Coins are instead the difference between the stored total now and at
 * construction. sceneUnloaded drops the per-scene records but keeps the totals, so they add up
 * over a chain of levels.
 */
#include "app/bot/PlayStats.h"

#include "app/bot/HudLevel.h"

#include <cstdio>

#include "damage/DamageManager.h"
#include "damage/Status.h"
#include "foundation/HitCounter.h"
#include "foundation/PrefKeys.h"
#include "missions/screens/LevelClearScreen.h"
#include "missions/screens/LevelGameOverScreen.h"
#include "platform/prefs/PrefStore.h"
#include "weapons/Gun.h"

namespace app::bot {

using namespace platform;

const char* outcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Cleared: return "cleared";
        case Outcome::Over: return "over";
        case Outcome::Running: break;
    }
    return "running";
}

Outcome levelOutcome(const Engine& engine) {
    // A level with the HUD is settled here even when still running; the screens below are
    // consulted only without one.
    if (auto hud = hudLevelOutcome(engine)) return *hud;
    for (auto* clear : engine.findObjectsOfType<game::LevelClearScreen>())
        if (!clear->isClear) return Outcome::Cleared;
    for (auto* over : engine.findObjectsOfType<game::LevelGameOverScreen>())
        if (!over->isOver) return Outcome::Over;
    return Outcome::Running;
}

PlayStats::PlayStats(Engine& engine) : engine_(engine) { startCoins_ = engine.prefs().getInt(game::keys::CoinsTotal); }

int PlayStats::coinsEarned() const { return engine_.prefs().getInt(game::keys::CoinsTotal) - startCoins_; }

void PlayStats::endFrame() {
    for (auto* gun : engine_.findObjectsOfType<game::Gun>()) {
        // A gun seen for the first time only has its time recorded, so a shot fired before then is
        // not counted. Later, a change from 4.0 to 4.2 adds one.
        auto [seen, fresh] = lastShot_.try_emplace(gun, gun->lastShotTime());
        if (!fresh && seen->second != gun->lastShotTime()) {
            ++shots_;
            seen->second = gun->lastShotTime();
        }
    }
    // The level's counter starts again with every level; count what it gains.
    int count = game::HitCounter::deathHitCounter;
    // A drop adds nothing: going from 7 to 0 and then to 2 adds only the 2.
    if (count > lastHitCount_) hits_ += count - lastHitCount_;
    lastHitCount_ = count;
    // The lists hold those alive at the last call, so each death is counted once, before the lists
    // are rebuilt. A soldier whose reference has emptied is not counted, whereas a creature's
    // counts as a kill.
    for (const auto& soldier : alive_)
        if (soldier && soldier->isDead()) ++kills_;
    alive_.clear();
    for (auto* damage : engine_.findObjectsOfType<game::DamageManager>())
        if (!damage->isDead()) alive_.emplace_back(damage);
    for (const auto& creature : aliveCreatures_)
        if (!creature || creature->isDead()) ++kills_;
    aliveCreatures_.clear();
    for (auto* status : engine_.findObjectsOfType<game::Status>())
        if (!status->isDead()) aliveCreatures_.emplace_back(status);
}

// Creature references left over from the old scene would otherwise count as kills once they
// emptied.
void PlayStats::sceneUnloaded() {
    lastShot_.clear();
    alive_.clear();
    aliveCreatures_.clear();
    lastHitCount_ = 0;
}

std::string PlayStats::summaryLine() const {
    char line[256];
    // The size limit cuts an overlong line at 255 characters.
    std::snprintf(line, sizeof line, "summary: scene %s, %s, %.1f game s, %d shots, %d hits, %d kills, %d coins",
                  engine_.activeSceneName().c_str(), outcomeName(outcome()), engine_.time().time(), shots_, hits_,
                  kills_, coinsEarned());
    return line;
}

}  // namespace app::bot
