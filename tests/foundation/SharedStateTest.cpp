// The wallet, the level's hit counters and the flag convention.
#include <gtest/gtest.h>

#include "foundation/CoinsHandler.h"
#include "foundation/HitCounter.h"
#include "foundation/PauseStaticVar.h"
#include "foundation/PrefKeys.h"
#include "foundation/Register.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefStore.h"

using namespace platform;
using namespace game;

namespace {

// Each test gets its own engine, built before SetUp runs. The statics belong to the program and
// not to the engine, so they have to be reset here or they would carry over from the test before.
struct SharedState : ::testing::Test {
    void SetUp() override {
        registerFoundation(ComponentRegistry::instance());
        Engine::resetStatics();
    }
    Engine engine;
};

TEST_F(SharedState, AFreshInstallationReadsDefaults) {
    auto& p = engine.prefs();
    EXPECT_EQ(CoinsHandler::getCoins(), 0);
    EXPECT_EQ(p.getInt(keys::Player1), 0);
    // Keys that were never written read as 0, so sound and music both start at 0 on a new
    // installation.
    for (const char* k : {keys::Sound, keys::Music, keys::SoundOn, keys::MusicOn}) EXPECT_EQ(p.getFloat(k), 0.f);
    EXPECT_EQ(p.getInt(keys::location), 0);
    EXPECT_FALSE(keys::readFlag(p, "Mission1Level1"));
}

TEST_F(SharedState, OnlyTheExactTextTrueSetsAFlag) {
    auto& p = engine.prefs();
    // The comparison is exact: a capital letter, a number or a trailing space all leave the flag
    // unset.
    const std::pair<const char*, bool> cases[] = {{"true", true}, {"True", false}, {"1", false}, {"", false}, {"true ", false}};
    for (auto [text, set] : cases) {
        p.setString("Pack2", text);
        EXPECT_EQ(keys::readFlag(p, "Pack2"), set) << '"' << text << '"';
    }
}

TEST_F(SharedState, AddCoinsAddsTheRunsCounterEachTimeWithoutResettingIt) {
    engine.prefs().setInt(keys::CoinsTotal, 100);
    CoinsHandler::CoinsTotal = 50;
    // Each call adds the full 50 to the stored 100, giving 150 and then 200. The counter is not
    // cleared, so calling twice for one run pays twice.
    CoinsHandler::AddCoins();
    CoinsHandler::AddCoins();
    EXPECT_EQ(CoinsHandler::getCoins(), 200);
    EXPECT_EQ(CoinsHandler::CoinsTotal, 50);
    // also reachable as a bound operation
    auto* c = engine.createObject("wallet").addComponent<CoinsHandler>();
    EXPECT_TRUE(c->callOperation("AddCoins"));
    EXPECT_EQ(CoinsHandler::getCoins(), 250);
}

TEST_F(SharedState, ALevelsHitCounterResetsWhenItStartsAndNotBefore) {
    // Every value differs from its default, so a reset is visible.
    HitCounter::deathHitCounter = 7;
    HitCounter::specialForceHitCounter = 3;
    HitCounter::isClearOrOver = true;
    HitCounter::playerHealthMy = -20.f;
    PauseStaticVar::isPaused = true;
    CoinsHandler::CoinsTotal = 150;
    // Adding the component changes nothing yet. The reset happens on the first frame, so code that
    // reads the counters before that sees the old level's values.
    engine.createObject("counters").addComponent<HitCounter>();
    EXPECT_EQ(HitCounter::deathHitCounter, 7);  // not before its start
    engine.step(1.f / 60);
    EXPECT_EQ(HitCounter::deathHitCounter, 0);
    EXPECT_EQ(HitCounter::specialForceHitCounter, 0);
    EXPECT_FALSE(HitCounter::isClearOrOver);
    EXPECT_EQ(HitCounter::playerHealthMy, 1000.f);
    // statics owned by nobody in the level keep their values
    EXPECT_TRUE(PauseStaticVar::isPaused);
    EXPECT_EQ(CoinsHandler::CoinsTotal, 150);
}

TEST_F(SharedState, StaticResetReturnsEveryFieldToProgramStart) {
    // One changed static from each of three classes, and no frame is run: the reset works without
    // any component.
    HitCounter::playerHealthMy = 3.f;
    PauseStaticVar::isPaused = true;
    CoinsHandler::CoinsTotal = 99;
    Engine::resetStatics();
    EXPECT_EQ(HitCounter::playerHealthMy, 1000.f);
    EXPECT_FALSE(PauseStaticVar::isPaused);
    EXPECT_EQ(CoinsHandler::CoinsTotal, 0);
}

}  // namespace
