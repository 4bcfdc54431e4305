// Mission 2 played end to end, headless, from an empty store: the level bot
// clears each level, with the objective counter reading hits over the number
// of raiders the scatterer dropped, and Next leads on; an idle player loses
// each level by health; the waves of a level come at their places only after
// the instructions are dismissed.
#include "MissionSession.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "enemies/infantry/RandomInstantiate.h"
#include "enemies/infantry/Spawn.h"
#include "missions/controllers/Mission2Level1GamePlay.h"
#include "missions/story/DialogueBlackImg.h"
#include "platform/ui/UIText.h"

namespace mission_test {
namespace {

using app::bot::Outcome;
using game::HitCounter;
using game::RandomInstantiate;

struct Level {
    const char* scene;
    const char* next;
    const char* raider;  // the scatterer's template
};

const Level kLevels[] = {
    {"Mission2Level1", "Mission2Level2", "Mission2Raider"},
    {"Mission2Level2", "Mission2Level3", "Mission2Raider"},
    {"Mission2Level3", "Mission2Level4", "Mission2RaiderFast"},
    {"Mission2Level4", "Mission2Level5", "Mission2RaiderFast"},
    {"Mission2Level5", "Mission3Level1", "Mission2RaiderStorm"},
};

int copiesOf(Engine& engine, const std::string& templateName) {
    int n = 0;
    for (SceneObject* o : engine.sceneObjects()) n += o->name() == templateName + "(Clone)";
    return n;
}

std::string counterText(MissionSession& s) {
    return s.ui("MainPanel/ObjectiveBox/StatusText").getComponent<UIText>()->text;
}

// Takes the story away (when there is one) and presses OK, then does nothing.
void standIdle(MissionSession& s) {
    auto& input = s.engine.system<Input>();
    for (int i = 0; i < 2 && s.engine.findObjectOfType<game::DialogueBlackImg>(); ++i) {
        input.pressTouch(5, {640, 360});
        s.frames(1);
        input.releaseTouch(5);
        s.frames(1);
    }
    s.tap("InstructionPanel/Box/OK");
}

class MissionTwoCleared : public MissionSession, public ::testing::WithParamInterface<Level> {};

TEST_P(MissionTwoCleared, ByTheBotWithTheCounterReadingHitsOverTheScatteredRaiders) {
    const Level& level = GetParam();
    start(level.scene);
    frames(1);
    int target = RandomInstantiate::totalInstantiateCounter;
    ASSERT_GT(target, 0);
    EXPECT_EQ(copiesOf(engine, level.raider), target) << "the target is the number of raiders dropped";
    EXPECT_EQ(counterText(*this), "0/" + std::to_string(target));

    ASSERT_TRUE(playUntilDecided()) << summary();
    ASSERT_EQ(outcome(), Outcome::Cleared) << summary();
    EXPECT_GE(HitCounter::deathHitCounter, target);
    EXPECT_GT(HitCounter::playerHealthMy, 0.f);
    EXPECT_EQ(counterText(*this), std::to_string(HitCounter::deathHitCounter) + "/" + std::to_string(target));
    EXPECT_EQ(engine.prefs().getString(level.scene), "true");
    EXPECT_TRUE(shown("ClearPanel"));
    std::printf("%s\n", summary().c_str());

    log.clear();
    bot->pressButton("Next");
    frames(3);
    if (log.contains("\"" + std::string(level.next) + "\" was not started")) {
        // The next mission is not authored yet: one line names it and the
        // player stays on the cleared level.
        EXPECT_EQ(engine.activeSceneName(), level.scene);
    } else {
        EXPECT_EQ(engine.activeSceneName(), level.next);
        EXPECT_TRUE(shown("InstructionPanel"));
        EXPECT_EQ(HitCounter::deathHitCounter, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(MissionTwo, MissionTwoCleared, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<Level>& param) { return std::string(param.param.scene); });

class MissionTwoIdle : public MissionSession, public ::testing::WithParamInterface<Level> {};

TEST_P(MissionTwoIdle, AnIdlePlayerLosesByHealth) {
    start(GetParam().scene, false);
    frames(1);
    standIdle(*this);
    ASSERT_TRUE(playUntilDecided()) << summary();
    EXPECT_EQ(outcome(), Outcome::Over);
    EXPECT_LE(HitCounter::playerHealthMy, 0.f);
    EXPECT_TRUE(shown("GameOverPanel"));
    EXPECT_EQ(engine.prefs().getString(GetParam().scene), "");
}

INSTANTIATE_TEST_SUITE_P(MissionTwo, MissionTwoIdle, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<Level>& param) { return std::string(param.param.scene); });

// The third level's waves: three soldiers a wave at the three places its
// scene gives them, nine in all, none before the instructions go.
TEST_F(MissionSession, TheWavesOfALevelComeAtTheirPlacesOnlyAfterTheInstructions) {
    start("Mission2Level3", false);
    const char* waves[] = {"Mission2WaveL3A", "Mission2WaveL3B", "Mission2WaveL3C"};
    auto waveCopies = [&] {
        int n = 0;
        for (const char* w : waves) n += copiesOf(engine, w);
        return n;
    };
    runUntil([] { return false; }, 15.0);
    EXPECT_EQ(waveCopies(), 0) << "nothing while the instructions are up";
    EXPECT_TRUE(game::Mission2Level1GamePlay::isInstruction2);
    int raiders = RandomInstantiate::totalInstantiateCounter;
    EXPECT_EQ(copiesOf(engine, "Mission2RaiderFast"), raiders);

    standIdle(*this);
    double dismissed = now();
    ASSERT_TRUE(runUntil([&] { return waveCopies() > 0; }, 3.0));
    EXPECT_NEAR(now() - dismissed, 1.0, 0.1) << "the first wave a second after the dismissal";
    EXPECT_EQ(waveCopies(), 3);
    // each soldier stands where its scene puts it
    for (const char* w : waves) {
        SceneObject* copy = engine.find(std::string(w) + "(Clone)");
        ASSERT_NE(copy, nullptr) << w;
        EXPECT_NEAR(copy->transform().position().y, 21.22f, 0.5f);
        EXPECT_GT(copy->transform().position().z, 200.f) << "at the far end of the valley";
    }
    double first = now();
    ASSERT_TRUE(runUntil([&] { return waveCopies() > 3; }, 11.0));
    EXPECT_GE(now() - first, 5.0 - 0.05);
    EXPECT_EQ(waveCopies(), 6);
    ASSERT_TRUE(runUntil([&] { return waveCopies() > 6; }, 11.0));
    EXPECT_EQ(waveCopies(), 9);
    runUntil([] { return false; }, 12.0);
    EXPECT_EQ(game::Spawn::SpawnCounter, 9) << "no more after the level's total";
    EXPECT_EQ(copiesOf(engine, "Mission2RaiderFast"), raiders) << "the scatter happens once, at load";
}

}  // namespace
}  // namespace mission_test

namespace mission_test {
namespace {

// With the valley emptied at the start, the only enemies are the wave
// soldiers that enter later at the far end: the bot finds them as they come
// and turns to them.
TEST_F(MissionSession, TheBotTurnsToSoldiersThatArriveLater) {
    start("Mission2Level2");
    frames(1);
    for (SceneObject* o : engine.findAllWithTag("Enemy")) engine.destroy(o);
    frames(1);
    ASSERT_TRUE(engine.findAllWithTag("Enemy").empty());
    // Every wave soldier seen so far, and how many of them are down.
    std::vector<Ref<SceneObject>> seen;
    auto watch = [&] {
        for (SceneObject* o : engine.sceneObjects())
            if (o->name().starts_with("Mission2WaveL2") &&
                std::none_of(seen.begin(), seen.end(), [&](const Ref<SceneObject>& r) { return r.get() == o; }))
                seen.emplace_back(o);
        return int(std::count_if(seen.begin(), seen.end(), [](const Ref<SceneObject>& r) { return !r || !r->activeSelf(); }));
    };
    ASSERT_TRUE(runUntil([&] { watch(); return !seen.empty(); }, 15.0)) << "the first wave";
    EXPECT_EQ(HitCounter::deathHitCounter, 0);
    ASSERT_TRUE(runUntil([&] { return watch() >= 3; }, 40.0)) << summary();
    EXPECT_GE(HitCounter::deathHitCounter, 3);
    EXPECT_GT(HitCounter::playerHealthMy, 0.f);
}

}  // namespace
}  // namespace mission_test
