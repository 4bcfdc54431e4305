// Coins, scores and hit tallies at the ends of the int range: every sum stops
// at the limit instead of wrapping round to the other sign.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "SoldierScene.h"

namespace soldier_test {
namespace {

using SaturationTest = SoldierScene;

// Each row prepares a figure close to INT_MAX, performs one real game action and reads the figure
// back. The actions go through the same receivers, damage component and coin calls as in play, so
// the limit is tested where the sums are made.
TEST_F(SaturationTest, FiguresAtTheLimitsStayThere) {
    struct Case {
        const char* what;
        // The steps take the fixture as an argument because the lambdas in the table capture
        // nothing.
        std::function<void(SaturationTest&)> setup;
        std::function<void(SaturationTest&)> act;
        std::function<int(SaturationTest&)> read;
        int expected;
    };
    const Case cases[] = {
        {"a level's coins paid into a wallet near the top",
         [](SaturationTest& t) {
             // Only 10 fit below the limit, so paying in 50 would overshoot by 40.
             t.prefs().setInt(keys::CoinsTotal, INT_MAX - 10);
             CoinsHandler::CoinsTotal = 50;
         },
         [](SaturationTest&) { CoinsHandler::AddCoins(); },
         [](SaturationTest&) { return CoinsHandler::getCoins(); }, INT_MAX},
        {"an ordinary payment still adds up",
         [](SaturationTest& t) {
             // A sum far from the limit must come out exact: 100 + 50 = 150.
             t.prefs().setInt(keys::CoinsTotal, 100);
             CoinsHandler::CoinsTotal = 50;
         },
         [](SaturationTest&) { CoinsHandler::AddCoins(); },
         [](SaturationTest&) { return CoinsHandler::getCoins(); }, 150},
        {"a head hit's coins on a full wallet",
         [](SaturationTest& t) { t.prefs().setInt(keys::CoinsTotal, INT_MAX - 1); },
         [](SaturationTest& t) {
             Soldier s = t.soldier("Soldier", {0, 0, 40});
             t.frames(1);
             // A head hit pays 50 into a wallet that has room for 1.
             t.shoot(*s.head, 40, 20);
         },
         [](SaturationTest& t) { return t.prefs().getInt(keys::CoinsTotal); }, INT_MAX},
        {"the level's bonus coins at the top",
         [](SaturationTest&) { CoinsHandler::CoinsTotal = INT_MAX - 1; },
         [](SaturationTest& t) {
             Soldier s = t.soldier("Soldier", {0, 0, 40});
             t.frames(1);
             // It has to be a head hit, because torso hits leave the bonus counter unchanged.
             t.shoot(*s.head, 40, 20);
         },
         [](SaturationTest&) { return CoinsHandler::CoinsTotal; }, INT_MAX},
        {"the hit counter of a rifle hit",
         [](SaturationTest&) { HitCounter::deathHitCounter = INT_MAX; },
         [](SaturationTest& t) {
             Soldier s = t.soldier("Soldier", {0, 0, 40});
             t.frames(1);
             // The hit need not kill: 20 damage leaves the soldier standing and still raises the
             // counter.
             t.shoot(*s.torso, 40, 20);
         },
         [](SaturationTest&) { return HitCounter::deathHitCounter; }, INT_MAX},
        {"the special-forces counter of a kill",
         [](SaturationTest&) { HitCounter::specialForceHitCounter = INT_MAX; },
         [](SaturationTest& t) {
             SoldierOptions o;
             o.specialForce = true;
             Soldier s = t.soldier("Commando", {0, 0, 40}, o);
             t.frames(1);
             // The counter rises only on a kill through the tagged torso, so 200 damage makes sure
             // that one bullet is enough.
             t.shoot(*s.torso, 40, 200);
         },
         [](SaturationTest&) { return HitCounter::specialForceHitCounter; }, INT_MAX},
        {"the hit counter of a blast kill",
         [](SaturationTest&) { HitCounter::deathHitCounter = INT_MAX; },
         [](SaturationTest& t) {
             Soldier s = t.soldier("Soldier", {0, 0, 40});
             t.frames(1);
             // A blast reaches the hit counter without any bullet or receiver, so this sum needs
             // its own row.
             s.damage->BlastKill();
         },
         [](SaturationTest&) { return HitCounter::deathHitCounter; }, INT_MAX},
        {"a fivefold kill of a huge soldier's score",
         [](SaturationTest& t) { t.scoreDisplay(); },
         [](SaturationTest& t) {
             Soldier s = t.soldier("Giant", {0, 0, 40});
             // INT_MAX / 4 is 536870911, which fits, but five times that is 2684354555 and does
             // not.
             s.damage->Score = INT_MAX / 4;
             t.frames(1);
             // Body index 2 brings the factor of five. At distance 0 the distance factor is 0 + 1,
             // so the overflow comes from the fivefold score alone.
             s.damage->ApplyDamage(1000, {}, 0, 2, true);
         },
         [](SaturationTest& t) { return t.engine.findObjectOfType<ScoreManager>()->scorePlus; }, INT_MAX},
        {"the stored total score at the top",
         [](SaturationTest& t) {
             t.scoreDisplay();
             t.prefs().setInt(keys::TotalScore, INT_MAX - 5);
         },
         [](SaturationTest& t) {
             Soldier s = t.soldier("Soldier", {0, 0, 40});
             t.frames(1);
             // At distance 120 the kill is worth (12 + 1) x 10 = 130, while the stored total has
             // room for only 5.
             s.damage->ApplyDamage(1000, {}, 120, 0, false);
         },
         [](SaturationTest& t) { return t.prefs().getInt(keys::TotalScore); }, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterScene("Range");  // a fresh scene, store and statics for each case
        engine.setPrefs(PrefStore::inMemory());
        Engine::resetStatics();
        // The setup must follow the resets above, which would otherwise wipe the figures it has
        // just prepared.
        c.setup(*this);
        c.act(*this);
        EXPECT_EQ(c.read(*this), c.expected);
    }
}

}  // namespace
}  // namespace soldier_test
