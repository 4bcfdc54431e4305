// The rail levels: the rail checkpoint sending trains one after another and
// counting the ones that get through, trains burning at 100 % damage and
// counting as destroyed vehicles, the damage read-out and the plain
// checkpoints that count whatever reaches them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/Register.h"
#include "enemies/vehicles/DeathCounterForOilVehicles.h"
#include "foundation/Register.h"
#include "missions/Register.h"
#include "missions/controllers/Mission1Levelk1Gameplay.h"
#include "missions/controllers/Mission3Level1Gameplay.h"
#include "missions/controllers/Mission4Level1GamePlay.h"
#include "missions/rail/CheckPointRail.h"
#include "missions/rail/Checkpoint.h"
#include "missions/rail/CurrentTrainHealth.h"
#include "missions/rail/TrainHealth.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UIText.h"

using namespace platform;
using game::CheckPointRail;
using game::Checkpoint;
using game::CurrentTrainHealth;
using game::DeathCounterForOilVehicles;
using game::TrainHealth;

namespace {

// A 64th of a second is exact in binary, so frame times add up without rounding error: 5 s is 320
// frames and the freight's 11.5 s is 736.
constexpr float kFrame = 1.f / 64.f;

// The fixture keeps the engine first because the systems and both train templates are built from
// it in member order, before the constructor body runs. A test then calls build() for the
// checkpoint, lowers an instruction flag to let trains go, and steps frames while reading the
// static counters.
struct Rail : ::testing::Test {
    Engine engine{EngineConfig{3, Screen{1280, 720}}};
    PhysicsWorld& physics = engine.addSystem<PhysicsWorld>(engine);
    AnimationSystem& animation = engine.addSystem<AnimationSystem>(engine);
    LogCapture log;

    // Two trains, each on its own rail, running 60 m toward the checkpoint
    // at z 40: "Freight" in 20 s, "Express" in 10 s. A train's nose (5 m
    // ahead of its centre) reaches the checkpoint after 34.5 m: 11.5 s for
    // the freight, 5.75 s for the express.
    SceneObject& freight = train("Freight", {-10, 0, 0}, 20.f);
    SceneObject& express = train("Express", {10, 0, 0}, 10.f);
    // Null until build() has run.
    CheckPointRail* rail = nullptr;

    // The statics are reset before the instruction flags are raised; the other way round, the
    // reset could undo them and a train could leave too early.
    Rail() {
        game::registerFoundation(ComponentRegistry::instance());
        game::registerEnemies(ComponentRegistry::instance());
        game::registerMissions(ComponentRegistry::instance());
        Engine::resetStatics();
        // With gravity off, the animation clips alone move the trains.
        physics.setGravity({0, 0, 0});
        // A level's instructions are up when it loads.
        game::Mission1Levelk1Gameplay::isInstruction = true;
        // All three flags have to be up to hold the trains back: the tests lower just one of them
        // and expect a train to leave.
        game::Mission3Level1Gameplay::isInstruction2 = true;
        game::Mission4Level1GamePlay::isInstruction2 = true;
    }

    // Builds a template, not a running train; the checkpoint sends copies of it, named with
    // "(Clone)" at the end. The body is kinematic because the clip, not physics, drives it.
    SceneObject& train(const std::string& name, Vec3 at, float runTime) {
        SceneObject& t = engine.createTemplate(name);
        // Copies keep this tag and trains() finds them by it. The templates carry it too, yet are
        // not expected in that search: the first test wants it empty before any train is sent.
        t.setTag("Rail");
        t.transform().setPosition(at);
        t.addComponent<BoxCollider>()->size = {2.6f, 3.f, 10.f};
        t.addComponent<RigidBody>()->isKinematic = true;
        auto path = std::make_shared<AnimationClip>(name + "Run", runTime, WrapMode::Once);
        // The same 60 m for both trains, so the run time sets the speed: 60 / 20 is 3 m/s for the
        // freight, 60 / 10 is 6 m/s for the express.
        path->curve("").position = {{0.f, {0, 0, 0}}, {runTime, {0, 0, 60}}};
        auto* animator = t.addComponent<Animator>();
        animator->clip = path;
        // The curve starts at zero and is added to where the train stands; without this both
        // trains would run along x 0 instead of their own rails.
        animator->relative = true;
        SceneObject& fire = engine.createTemplate("Fire", &t);
        // Both effects start switched off, so finding them active later shows that the burning
        // turned them on.
        fire.setActive(false);
        SceneObject& smoke = engine.createTemplate("Smoke", &t);
        smoke.setActive(false);
        auto* health = t.addComponent<CurrentTrainHealth>();
        health->objects = {&fire, &smoke};
        return t;
    }

    // An empty list means both templates, freight first. The order matters, since the last of
    // several templates is never used after the first train; a lone template is used for every
    // train.
    void build(int totalSpawn, std::vector<SceneObject*> prefabs = {}) {
        if (prefabs.empty()) prefabs = {&freight, &express};
        engine.buildScene([&] {
            SceneObject& o = engine.createObject(CheckPointRail::kObjectName);
            o.transform().setPosition({0, 0, 40});
            auto* box = o.addComponent<BoxCollider>();
            // The box spans x -20 to 20, enough for both rails at -10 and 10. Its 1 m depth puts
            // the near face at z 39.5, which a nose 5 m ahead meets after 34.5 m of travel.
            box->size = {40, 6, 1};
            box->isTrigger = true;
            rail = o.addComponent<CheckPointRail>();
            for (auto* p : prefabs) rail->RailPrefabs.emplace_back(p);
            rail->totalSpawn = totalSpawn;
            engine.createObject("Counter").addComponent<DeathCounterForOilVehicles>();
        });
        // One frame lets the new components start. If an instruction flag is already down, the
        // first train may leave within it.
        frames(1);
    }

    void frames(int n) { engine.runFrames(n, kFrame); }
    // The added half rounds to the nearest frame instead of cutting down.
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

    // Leaves out trains already marked for removal but still found by tag. Burnt wrecks stay in
    // the list until their ten seconds are up; running() filters those out.
    std::vector<SceneObject*> trains() const {
        std::vector<SceneObject*> out;
        for (SceneObject* o : engine.findAllWithTag("Rail"))
            if (!o->isPendingDestroy()) out.push_back(o);
        return out;
    }
    // isFire reads the other way round from its name: it is true while a train is unburnt and
    // turns false when it catches fire. Returns null when no such train is left.
    SceneObject* running() const {
        for (SceneObject* t : trains())
            if (t->getComponent<CurrentTrainHealth>()->isFire) return t;
        return nullptr;
    }
    void dismissInstructions() { game::Mission4Level1GamePlay::isInstruction2 = false; }
    // The soldiers have a tag and no collider, so they can be counted as alive but cannot set off
    // the checkpoint themselves.
    void enemies(int n) {
        engine.buildScene([&] {
            for (int i = 0; i < n; ++i) engine.createObject("Soldier").setTag("Enemy");
        });
    }
};

TEST_F(Rail, TheFirstTrainWaitsForTheInstructionsThenLeavesAtOnce) {
    // Values other than zero, so that both the wait and the later reset can be seen.
    CheckPointRail::checkpointCounterRail = 4;
    CheckPointRail::checkPointEnemyOnRail = 9;
    build(3);
    seconds(5.f);
    EXPECT_TRUE(trains().empty()) << "no train while the instructions are up";
    EXPECT_EQ(CheckPointRail::checkpointCounterRail, 4) << "the counters reset with the first train";

    dismissInstructions();
    frames(1);
    ASSERT_EQ(trains().size(), 1u);
    EXPECT_EQ(CheckPointRail::SpawnCounter, 1);
    EXPECT_EQ(CheckPointRail::checkpointCounterRail, 0);
    EXPECT_EQ(CheckPointRail::checkPointEnemyOnRail, 0);
    // Copies start where their templates stand, each on its own rail.
    SceneObject* first = trains().front();
    // The first template is drawn at random, so either rail is right. The clip leaves x alone,
    // which makes the exact comparison sound.
    float x = first->transform().position().x;
    EXPECT_TRUE(x == -10.f || x == 10.f) << x;
}

TEST_F(Rail, AFlagLeftDownByAnEarlierLevelSendsTheFirstTrainEvenWithTheseInstructionsUp) {
    game::Mission1Levelk1Gameplay::isInstruction = false;
    build(2);
    frames(1);
    EXPECT_EQ(trains().size(), 1u);
}

// The freight gets through (after 11.5 s) with five soldiers alive: one train through,
// five enemies counted, "Temp 5", and the next train leaves that frame.
// Later trains never come from the last template.
TEST_F(Rail, ATrainThatGetsThroughIsCountedWithTheEnemiesStillAlive) {
    build(3, {&freight, &express});
    enemies(5);
    dismissInstructions();
    frames(2);  // sent, then started (which clears the damage)
    // Make sure the freight runs first whatever the draw: it is the only
    // template later trains come from, so burn the express if it came first.
    if (running()->name() != "Freight(Clone)") {
        // The first of the two frames burns the express and sends the freight; the second starts
        // the freight and clears the shared damage, so it does not burn as well.
        TrainHealth::trainHealthVar = 100;
        frames(2);
    }
    SceneObject* freightCopy = running();
    ASSERT_EQ(freightCopy->name(), "Freight(Clone)");
    // Already 2 if the express had to be burnt, otherwise 1, so the checks below compare against
    // it. Three trains in all leave one to send in either case.
    int sentBefore = CheckPointRail::SpawnCounter;
    int throughBefore = CheckPointRail::checkpointCounterRail;
    // Long enough for one crossing at 11.5 s, too short for the following freight, which would
    // need 11.5 s more.
    seconds(14.f);
    EXPECT_EQ(CheckPointRail::checkpointCounterRail, throughBefore + 1);
    EXPECT_EQ(CheckPointRail::checkPointEnemyOnRail, 5);
    EXPECT_EQ(log.count("Temp 5"), 1);
    EXPECT_EQ(CheckPointRail::SpawnCounter, sentBefore + 1);
    ASSERT_NE(running(), nullptr);
    EXPECT_EQ(running()->name(), "Freight(Clone)") << "the next train, from the first template";
    EXPECT_NE(running(), freightCopy);
}

TEST_F(Rail, ATrainAtOneHundredPercentBurnsStopsCountsAndGoesTenSecondsLater) {
    build(3);
    dismissInstructions();
    frames(1);
    SceneObject* burning = running();
    ASSERT_NE(burning, nullptr);
    seconds(2.f);
    TrainHealth::trainHealthVar = 99;
    frames(2);
    EXPECT_TRUE(burning->getComponent<CurrentTrainHealth>()->isFire) << "99 % does not burn";
    EXPECT_EQ(DeathCounterForOilVehicles::deathCounterOil, 0);

    TrainHealth::trainHealthVar = 100;
    // A single frame has to do it all: light the effects, stop the train, count it and send the
    // next.
    frames(1);
    auto* health = burning->getComponent<CurrentTrainHealth>();
    EXPECT_FALSE(health->isFire);
    for (auto& effect : health->objects) EXPECT_TRUE(effect->activeSelf()) << effect->name();
    EXPECT_FALSE(burning->getComponent<Animator>()->enabled()) << "stopped on its rail";
    EXPECT_EQ(DeathCounterForOilVehicles::deathCounterOil, 1) << "a burnt train is a destroyed vehicle";
    EXPECT_EQ(CheckPointRail::SpawnCounter, 2) << "the next train leaves as this one burns";
    EXPECT_EQ(log.count("CheckPointCounter0"), 1);

    // A Ref turns false once its object is gone, which a plain pointer could not show.
    Ref<SceneObject> wreck = burning;
    Vec3 stoppedAt = burning->transform().position();
    frames(1);
    EXPECT_EQ(TrainHealth::trainHealthVar, 0) << "the new train starts undamaged";
    // With the frame above this is about 9.52 s after the fire, just short of removal; the further
    // second brings it to about 10.52 s.
    seconds(9.5f);
    ASSERT_TRUE(wreck);
    EXPECT_EQ(wreck->transform().position().z, stoppedAt.z);
    seconds(1.f);
    EXPECT_FALSE(wreck) << "removed 10 s after it caught fire";
    EXPECT_EQ(DeathCounterForOilVehicles::deathCounterOil, 1) << "counted once";
    // The second train cannot have arrived either: it comes from the first template, the freight,
    // and needs 11.5 s where only about 10.5 have passed.
    EXPECT_EQ(CheckPointRail::checkpointCounterRail, 0) << "a burnt train did not get through";
}

TEST_F(Rail, DamagePastOneHundredBurnsOnceAndTheTextShowsIt) {
    UIText* text = nullptr;
    build(2);
    engine.buildScene([&] {
        SceneObject& o = engine.createObject("TrainDamage");
        text = o.addComponent<UIText>();
        o.addComponent<TrainHealth>()->textTrain = text;
    });
    dismissInstructions();
    // The second frame matters: a train clears the damage as it starts, which would wipe out the
    // 40 set next.
    frames(2);
    TrainHealth::trainHealthVar = 40;
    frames(1);
    EXPECT_EQ(text->text, "Current Train Damage 40%");
    TrainHealth::trainHealthVar = 105;  // a rocket at 95
    frames(1);
    EXPECT_EQ(DeathCounterForOilVehicles::deathCounterOil, 1);
    // The next train starts in these frames; were the 105 still standing, it would burn too and
    // the count would reach 2.
    frames(3);
    EXPECT_EQ(DeathCounterForOilVehicles::deathCounterOil, 1);
}

// Three trains are sent, whether they burn or get through: burn, escape,
// burn, and then the checkpoint is quiet.
TEST_F(Rail, ExactlyTheAuthoredNumberOfTrainsIsSent) {
    build(3, {&express});
    dismissInstructions();
    frames(2);
    TrainHealth::trainHealthVar = 100;
    frames(2);
    EXPECT_EQ(CheckPointRail::SpawnCounter, 2);
    // The third train leaves at about 5.75 s and has run only some 3.25 s by the end, so just one
    // has got through.
    seconds(9.f);  // the express gets through after 5.75 s
    EXPECT_EQ(CheckPointRail::checkpointCounterRail, 1);
    EXPECT_EQ(CheckPointRail::SpawnCounter, 3);
    frames(1);
    TrainHealth::trainHealthVar = 100;
    frames(2);
    // Longer than the ten seconds a wreck stays, so the empty list below covers both wrecks and
    // the train that escaped.
    seconds(12.f);
    EXPECT_EQ(CheckPointRail::SpawnCounter, 3);
    EXPECT_TRUE(trains().empty());
    EXPECT_EQ(DeathCounterForOilVehicles::deathCounterOil, 2);
}

TEST_F(Rail, APlainCheckpointCountsAndRemovesEnemiesVehiclesAndTrains) {
    // A leftover count that the checkpoint must clear when it starts.
    Checkpoint::checkpointCounter = 7;
    engine.buildScene([&] {
        SceneObject& gate = engine.createObject("Gate");
        auto* box = gate.addComponent<BoxCollider>();
        box->size = {10, 10, 10};
        box->isTrigger = true;
        gate.addComponent<Checkpoint>();
    });
    frames(1);
    EXPECT_EQ(Checkpoint::checkpointCounter, 0);
    std::vector<Ref<SceneObject>> arrivals;
    engine.buildScene([&] {
        for (const char* tag : {"Enemy", "Vehicle", "Rail", "Jeep"}) {
            // No position is set, so the arrivals stand at the origin inside the gate's box and
            // touch it without moving.
            SceneObject& o = engine.createObject(std::string(tag) + "Arrival");
            o.setTag(tag);
            o.addComponent<BoxCollider>()->size = {1, 1, 1};
            o.addComponent<RigidBody>()->isKinematic = true;
            arrivals.emplace_back(&o);
        }
    });
    frames(3);
    EXPECT_EQ(Checkpoint::checkpointCounter, 3);
    EXPECT_FALSE(arrivals[0]);
    EXPECT_FALSE(arrivals[1]);
    EXPECT_FALSE(arrivals[2]);
    EXPECT_TRUE(arrivals[3]) << "other tags pass unseen";
    // The message carries the running count, so the 3 is logged once, by the last of the three
    // counted arrivals.
    EXPECT_EQ(log.count("CheckPointCounter3"), 1);
}

}  // namespace
