// Timed waves and the soldiers held back until the level's instructions
// are dismissed: when the first wave comes, the size and spacing of waves,
// the count all the scene's spawners share, and the release of placed
// soldiers two seconds after the dismissal.
#include <gtest/gtest.h>

#include "enemies/EnemyScene.h"
#include "enemies/infantry/Spawn.h"
#include "enemies/infantry/waitAndOpenAttack.h"
#include "missions/controllers/Mission1Levelk1Gameplay.h"
#include "missions/controllers/Mission2Level1GamePlay.h"
#include "missions/controllers/Mission3Level1Gameplay.h"
#include "missions/controllers/Mission4Level1GamePlay.h"

namespace enemy_test {
namespace {

// Follows spawners and held soldiers from the moment an instruction panel is dismissed. The panels
// are static flags on the mission controllers: true holds the enemies back, and a test writes
// false to dismiss one. A spawner then copies its templates wave by wave until the static
// SpawnCounter, shared by all spawners, reaches its own totalSpawn. SetUp resets these statics,
// since a flag or count left by one test would change the next. Tests build with spawner(),
// dismiss a panel and let watch() record when copies appear.
struct WaveTest : EnemyScene {
    std::vector<SceneObject*> templates;

    void SetUp() override {
        EnemyScene::SetUp();
        Spawn::resetStatics();
        Mission1Levelk1Gameplay::resetStatics();
        Mission2Level1GamePlay::resetStatics();
        Mission3Level1Gameplay::resetStatics();
        Mission4Level1GamePlay::resetStatics();
        for (int i = 0; i < 3; ++i) {
            SceneObject& t = engine.createTemplate("Wave" + std::to_string(i));
            // Every template gets its own place and a half turn, so a copy left at the origin or
            // unrotated would show up in the pose checks.
            t.transform().setPosition({10.f * float(i), 0, 100});
            t.transform().setRotation(Quat::euler(0, 180, 0));
            templates.push_back(&t);
        }
    }
    Spawn* spawner(int total, std::vector<SceneObject*> list) {
        Spawn* s = nullptr;
        engine.buildScene([&] {
            s = object("Spawner").addComponent<Spawn>();
            // The order of the list matters, as a wave cut short at the total leaves out the
            // templates at the end.
            for (SceneObject* t : list) s->enemy.emplace_back(t);
            s->totalSpawn = total;
        });
        return s;
    }
    int spawned() const {
        int n = 0;
        for (int i = 0; i < 3; ++i) n += int(clones("Wave" + std::to_string(i)).size());
        return n;
    }
    // Game times at which the number of copies grew, with the new count.
    std::vector<std::pair<double, int>> watch(double seconds) {
        std::vector<std::pair<double, int>> growth;
        int last = spawned();
        // Counted from the current game time, so watch() can be called several times in one test.
        double end = engine.time().time() + seconds;
        while (engine.time().time() < end) {
            frames(1);
            int now = spawned();
            // Copies made in the same frame form one entry: a wave of three is recorded as a
            // single growth of 3.
            if (now != last) growth.emplace_back(engine.time().time(), now - last);
            last = now;
        }
        return growth;
    }
};

TEST_F(WaveTest, WavesComeOneSecondAfterTheInstructionsAndEveryFiveToTenSecondsUntilTheTotal) {
    Spawn* s = spawner(7, templates);
    // Longer than the first delay and the longest gap together, so a spawner that ignored the
    // panel would have shown itself.
    auto before = watch(20.0);
    EXPECT_TRUE(before.empty()) << "nothing while the instructions are up";
    EXPECT_TRUE(s->isStart);

    Mission2Level1GamePlay::isInstruction2 = false;  // the player dismissed them
    double dismissed = engine.time().time();
    // Seven copies from three templates come as 3, 3 and 1. The last is due by about 1 + 10 + 10 =
    // 21 s, and the remaining time shows that no fourth wave follows.
    auto waves = watch(40.0);
    // The entries are indexed below, so a wrong number of waves has to end the test here.
    ASSERT_EQ(waves.size(), 3u);
    EXPECT_NEAR(waves[0].first - dismissed, 1.0 + kFrame, 2 * kFrame) << "a second after the dismissal";
    EXPECT_EQ(waves[0].second, 3);
    EXPECT_EQ(waves[1].second, 3);
    EXPECT_EQ(waves[2].second, 1) << "the last wave is cut short at the total";
    for (size_t i = 1; i < waves.size(); ++i) {
        double gap = waves[i].first - waves[i - 1].first;
        EXPECT_GE(gap, 5.0 - kFrame);
        EXPECT_LE(gap, 10.0 + 2 * kFrame);
    }
    EXPECT_EQ(Spawn::SpawnCounter, 7);
    // With the total reached, neither call may still be waiting, or the spawner would go on waking
    // for nothing.
    EXPECT_FALSE(s->isInvoking("SpawnEnemy"));
    EXPECT_FALSE(s->isInvoking("SpawnEnemy2"));
    // each copy stands where its template stands
    for (int i = 0; i < 3; ++i)
        for (SceneObject* c : clones("Wave" + std::to_string(i))) {
            expectNear(c->transform().position(), templates[size_t(i)]->transform().position(), 1e-5f);
            expectSameRotation(c->transform().rotation(), templates[size_t(i)]->transform().rotation());
        }
}

TEST_F(WaveTest, AnyDismissedPanelReleasesTheWavesAndATotalOfZeroSpawnsNothing) {
    struct Case { const char* panel; bool* flag; };
    // Points at the static flag itself, so that each round can dismiss one panel and put it back
    // afterwards. The mission 2 flag stays up here and is covered by the other tests.
    for (Case c : {Case{"mission 1", &Mission1Levelk1Gameplay::isInstruction},
                   Case{"mission 3", &Mission3Level1Gameplay::isInstruction2},
                   Case{"mission 4", &Mission4Level1GamePlay::isInstruction2}}) {
        *c.flag = false;
        Spawn* s = spawner(2, {templates[0]});
        // One frame is enough to see the release, and the first wave, due a second later, has not
        // come yet.
        frames(1);
        EXPECT_FALSE(s->isStart) << c.panel;
        *c.flag = true;
        // Removed before the next round, so that no spawner of an earlier case is left to add
        // copies to the shared count.
        engine.destroy(&s->object());
        frames(1);
    }
    Mission1Levelk1Gameplay::isInstruction = false;
    Spawn* none = spawner(0, templates);
    // The first wave is due after 1 s and another at most 10 s later, so 12 s would catch both.
    auto waves = watch(12.0);
    EXPECT_TRUE(waves.empty());
    EXPECT_FALSE(none->isInvoking("SpawnEnemy2")) << "no wave is rescheduled";
}

TEST_F(WaveTest, SpawnersShareOneCountAndEachStopsAtItsOwnTotal) {
    Spawn* a = spawner(4, {templates[0], templates[1]});
    Spawn* b = spawner(6, {templates[2]});
    Mission2Level1GamePlay::isInstruction2 = false;
    // The first waves bring 2 + 1 = 3 copies. At 4 the first spawner is done, whichever of them
    // made the copies, and the second goes on one at a time up to 6. Even at the longest gaps this
    // ends well within the minute.
    watch(60.0);
    (void)a;
    (void)b;
    EXPECT_EQ(Spawn::SpawnCounter, 6) << "the larger total ends the count";
    // The first spawner's share depends on how the random gaps interleave, so it has an upper
    // limit and no exact value.
    EXPECT_LE(clones("Wave0").size() + clones("Wave1").size(), 4u);
    EXPECT_EQ(spawned(), 6);
}

TEST_F(WaveTest, PlacedSoldiersAreReleasedTwoSecondsAfterTheInstructions) {
    object("Player", {0, 0, -50});
    SceneObject& soldier = object("Held", {0, 0, 50});
    MarineTroopHitDownToRun* marine = nullptr;
    engine.buildScene([&] {
        soldier.addComponent<RigidBody>()->isKinematic = true;
        marine = soldier.addComponent<MarineTroopHitDownToRun>();
        // Switched off before the scene starts, so that it can be on later only through
        // waitAndOpenAttack.
        marine->setEnabled(false);
        soldier.addComponent<waitAndOpenAttack>()->marine = marine;
    });
    runFor(10.0);
    EXPECT_FALSE(marine->enabled()) << "held while the instructions are up";
    // the mission 1 panel does not hold them
    Mission1Levelk1Gameplay::isInstruction = false;
    // More than the two seconds of the release, so a soldier who listened to the mission 1 panel
    // would be on by now.
    runFor(3.0);
    EXPECT_FALSE(marine->enabled());
    Mission2Level1GamePlay::isInstruction2 = false;
    // 1.95 s and then 2.05 s after the dismissal enclose the two seconds.
    runFor(1.95);
    EXPECT_FALSE(marine->enabled());
    runFor(0.1);
    EXPECT_TRUE(marine->enabled());
    // Switching it off by hand after the release tells a lasting hold from a single switch: one
    // frame has to turn it on again.
    marine->setEnabled(false);
    frames(1);
    EXPECT_TRUE(marine->enabled()) << "and kept released, frame after frame";
}

}  // namespace
}  // namespace enemy_test
