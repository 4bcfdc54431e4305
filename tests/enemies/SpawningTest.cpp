// Enemies entering a level: the random scatter of mission 2 and its count,
// the soldier switched on after a delay, the patrol-and-attack turns and the
// mission 3 spawn group's count.
#include <gtest/gtest.h>

#include "enemies/EnemyScene.h"
#include "enemies/infantry/ActivateNewEnemy.h"
#include "enemies/infantry/Mission3Level1SpawnLogic.h"
#include "enemies/infantry/RandomInstantiate.h"
#include "enemies/infantry/StopAndDefend.h"

namespace enemy_test {
namespace {

// Exercises the components that put enemies into a level or switch them on, judging them by the
// copies made, the active flags and the lines logged. SetUp clears the static counters, which
// would otherwise carry over between tests, and makes the template that scatter() hands to
// RandomInstantiate. Copies are made while buildScene runs, so the tests can count them as soon as
// scatter() returns. The delay and the turns are followed over game time.
struct SpawningTest : EnemyScene {
    SceneObject* enemyTemplate = nullptr;
    void SetUp() override {
        EnemyScene::SetUp();
        RandomInstantiate::resetStatics();
        Mission3Level1SpawnLogic::resetStatics();
        enemyTemplate = &engine.createTemplate("Raider");
    }
    RandomInstantiate* scatter(int min, int max) {
        RandomInstantiate* r = nullptr;
        // The template and the bounds are set inside buildScene, because the copies are already
        // placed when it ends.
        engine.buildScene([&] {
            r = object("Scatter").addComponent<RandomInstantiate>();
            r->enemy = enemyTemplate;
            r->min = min;
            r->max = max;
        });
        return r;
    }
};

TEST_F(SpawningTest, TheScatterPlacesItsCopiesOverTheMissionGroundAndCountsThem) {
    // The count must begin anew for each scatter. Added to the old value, five copies would give
    // 104.
    RandomInstantiate::totalInstantiateCounter = 99;  // left from an earlier level
    scatter(5, 9);
    auto copies = clones("Raider");
    EXPECT_GE(copies.size(), 5u);
    // The upper bound is exclusive: 5 and 9 allow five to eight copies.
    EXPECT_LT(copies.size(), 9u);
    EXPECT_EQ(RandomInstantiate::totalInstantiateCounter, int(copies.size()));
    for (SceneObject* c : copies) {
        Vec3 p = c->transform().position();
        EXPECT_GE(p.x, 2.4f);
        EXPECT_LE(p.x, 29.4f);
        EXPECT_FLOAT_EQ(p.y, 21.22f);
        EXPECT_GE(p.z, -93.f);
        EXPECT_LE(p.z, 275.f);
        expectSameRotation(c->transform().rotation(), Quat::identity());
    }
    // The line is written once with the final count, not once per copy. The spelling in the string
    // has to match the logged text letter for letter.
    EXPECT_EQ(lineCount("TotalInstatiateCounter" + std::to_string(copies.size())), 1);
}

TEST_F(SpawningTest, TheCountBoundsOfTheScatter) {
    struct Case { int min, max, copies; };
    // 2 and 3 leave 2 as the sole choice, and 0 and 1 leave none at all. Equal bounds form an
    // empty range, and there the lower one is used, giving 4.
    for (Case c : {Case{2, 3, 2}, Case{0, 1, 0}, Case{4, 4, 4}}) {
        for (SceneObject* o : clones("Raider")) engine.destroy(o);
        // Destroyed objects go at the end of a frame, so without this one the copies of the last
        // round would be counted again.
        frames(1);
        // Removes the lines of earlier rounds, so that the single line expected below belongs to
        // this one.
        log.clear();
        // The earlier scatter objects remain in the scene, so the exact count also shows that they
        // place nothing more.
        scatter(c.min, c.max);
        EXPECT_EQ(int(clones("Raider").size()), c.copies) << c.min << ".." << c.max;
        EXPECT_EQ(RandomInstantiate::totalInstantiateCounter, c.copies);
        EXPECT_EQ(lineCount("TotalInstatiateCounter" + std::to_string(c.copies)), 1);
    }
}

TEST_F(SpawningTest, ActiveEnemySwitchesTheSoldierOnAfterItsDelayWhenStarted) {
    SceneObject& sleeper = object("Sleeper");
    sleeper.setActive(false);
    auto* activator = object("Activator").addComponent<ActivateNewEnemy>();
    activator->enemyObject = &sleeper;
    activator->time = 1.5f;
    // Twice the delay of 1.5 s, long enough to reveal an activator that starts by itself.
    runFor(3.0);
    EXPECT_FALSE(sleeper.activeSelf()) << "nothing starts it by itself";
    // Calls the operation by its name. If the name is not found, the waits below would mean
    // nothing, so the test ends here.
    ASSERT_TRUE(activator->callOperation("ActiveEnemy"));
    // 1.4 s and then 1.6 s after the call enclose the delay of 1.5 s.
    runFor(1.4);
    EXPECT_FALSE(sleeper.activeSelf());
    runFor(0.2);
    EXPECT_TRUE(sleeper.activeSelf());
}

TEST_F(SpawningTest, StopAndDefendAlternatesPatrolAndAttackInPhasesOfOneToFiveSeconds) {
    object("Player", {0, 0, -100});
    SceneObject& soldier = object("Guard");
    PatrolBehavior* patrol = nullptr;
    MarineTroopHitDownToRun* marine = nullptr;
    engine.buildScene([&] {
        soldier.addComponent<RigidBody>()->isKinematic = true;
        patrol = soldier.addComponent<PatrolBehavior>();
        marine = soldier.addComponent<MarineTroopHitDownToRun>();
        auto* turns = soldier.addComponent<StopAndDefend>();
        turns->patrol = patrol;
        turns->marine = marine;
    });
    frames(1);
    frames(1);
    EXPECT_TRUE(patrol->enabled()) << "it starts on patrol";
    EXPECT_FALSE(marine->enabled());
    std::vector<double> switches;
    bool attacking = false;
    double last = engine.time().time();
    // With phases of five seconds at most, a minute holds about twelve of them, which is where the
    // lower limit on the switches comes from.
    while (engine.time().time() < 60.0) {
        frames(1);
        // Unequal flags rule out both faults at once: the two running together and neither
        // running.
        ASSERT_NE(patrol->enabled(), marine->enabled()) << "always one or the other";
        if (marine->enabled() != attacking) {
            attacking = marine->enabled();
            // Stores the length of the phase that has just ended, not the time of the switch, so
            // the values can be held against the limits directly.
            switches.push_back(engine.time().time() - last);
            last = engine.time().time();
        }
    }
    ASSERT_GE(switches.size(), 12u);
    for (double phase : switches) {
        // A switch is noticed at the end of a frame, so a measured phase may differ from the real
        // one by a frame or so.
        EXPECT_GE(phase, 1.0 - kFrame);
        EXPECT_LE(phase, 5.0 + 2 * kFrame);
    }
}

TEST_F(SpawningTest, TheMissionThreeSpawnGroupCountsItsDirectChildren) {
    engine.buildScene([&] {
        SceneObject& group = object("SpawnGroup");
        for (int i = 0; i < 4; ++i) object("Soldier" + std::to_string(i), {}, &group);
        // Hangs under the first soldier, not under the group. A count that went through all
        // descendants would give 5 instead of 4.
        object("Rifle", {}, group.transform().children()[0] ? &group.transform().children()[0]->object() : nullptr);
        group.addComponent<Mission3Level1SpawnLogic>();
    });
    EXPECT_EQ(Mission3Level1SpawnLogic::childCount, 4);
    EXPECT_EQ(lineCount("Children 4"), 1);
}

}  // namespace
}  // namespace enemy_test
