// Helicopters worked out by hand: a rig 80 units from its marker at 3 units a
// second needs 10 seconds to come within 50 of it; the attack opens 2 seconds
// after its activator starts and takes 1 health a frame; soldiers on board
// drop 2 seconds after arrival; parachutists land only on roads; wrecks stop
// only on terrain.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/MarineTroopHitDownToRun.h"
#include "enemies/Register.h"
#include "enemies/air/ActivateHeliEnemy.h"
#include "enemies/air/HeliCopterAI.h"
#include "enemies/air/HeliCopterAIActivation.h"
#include "enemies/air/HeliDamageTrigger.h"
#include "enemies/air/HeliRotor.h"
#include "enemies/air/SpawnHeliEnemy.h"
#include "enemies/air/TranslateHeli.h"
#include "enemies/air/waitAndOpenAttackHeli.h"
#include "enemies/infantry/EnemyRunPoint.h"
#include "enemies/vehicles/LerpObject.h"
#include "missions/hud/GamePlay.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace {

using namespace platform;
using namespace game;

// One engine step in seconds, so frames(60) is one second of game time and frames(120) is two.
constexpr float kFrame = 1.f / 60.f;

// Shared rig for the tests below. An engine with a fixed seed starts an empty scene, and each test
// builds its objects in code and steps the engine by hand. `log` comes before `engine`, so it is
// destroyed after it; `physics` comes last because its initializer needs the engine.
struct HeliScene : ::testing::Test {
    LogCapture log;
    Engine engine{EngineConfig{5, Screen{1280, 720}}};
    PhysicsWorld& physics = engine.addSystem<PhysicsWorld>(engine);

    void SetUp() override {
        registerEnemies(ComponentRegistry::instance());
        Engine::resetStatics();
        // The builder adds nothing, so what a test finds in the scene is what it created itself.
        engine.scenes().add("Air", [](std::string&) { return SceneBuild([](Engine&) {}); });
        ASSERT_TRUE(engine.startScene("Air"));
    }
    // A new, empty scene, as after a level load.
    void fresh() {
        // Same order as in SetUp, statics first and then the scene, so each round of a loop over
        // cases starts alike. Pointers to objects of the earlier scene must not be used after this
        // call.
        Engine::resetStatics();
        ASSERT_TRUE(engine.startScene("Air"));
    }
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.step(dt);
    }
    double now() { return engine.time().time(); }
    // Takes a point on the game clock, not a duration, and returns at once if that point has
    // passed. The 1e-9 keeps rounding in the summed frame times from costing an extra frame.
    void runUntil(double t) {
        while (now() < t - 1e-9) engine.step(kFrame);
    }

    // A rig flying `heli` towards a marker `distance` units behind it.
    TranslateHeli& rig(SceneObject& heli, float distance) {
        // Set the helicopter's position and rotation before calling this, because the marker is
        // placed from them once. Example: at x = 10 with forward along +x and distance 80, the
        // marker lands at x = -70. The flight component sits on an object of its own and moves
        // `other` towards `cube`.
        SceneObject& marker = engine.createObject("Marker");
        marker.transform().setPosition(heli.transform().position() - heli.transform().forward() * distance);
        auto* flight = engine.createObject("Rig").addComponent<TranslateHeli>();
        flight->other = &heli;
        flight->cube = &marker;
        return *flight;
    }
    // A slab one unit thick centred on `y`, so its top lies at y + 0.5. The tag is what the
    // landing and wreck components tell grounds apart by.
    SceneObject& ground(const std::string& tag, float y) {
        SceneObject& g = engine.createObject("Ground" + tag);
        g.setTag(tag);
        g.transform().setPosition({0, y, 0});
        g.addComponent<BoxCollider>()->size = {200, 1, 200};
        return g;
    }
};

TEST_F(HeliScene, FliesBackwardsUntilWithinFiftyOfItsMarker) {
    SceneObject& heli = engine.createObject("Heli");
    heli.transform().setPosition({10, 40, 300});
    heli.transform().setRotation(Quat::euler(0, 90, 0));  // its back looks along -x
    TranslateHeli& flight = rig(heli, 80);

    runUntil(9.9);
    EXPECT_FALSE(flight.heliReached);
    // One frame of flight covers 3 / 60 = 0.05 units, so the tolerance of 0.1 allows for two
    // frames. At 9.9 s x is about -19.7, just short of the stop at -20.
    EXPECT_NEAR(heli.transform().position().x, 10 - 3 * 9.9f, 0.1f);
    runUntil(10.1);
    EXPECT_TRUE(flight.heliReached);
    Vec3 hover = heli.transform().position();
    EXPECT_NEAR(hover.x, 10 - 30.f, 0.1f);
    EXPECT_NEAR(hover.y, 40.f, 1e-3f);
    EXPECT_NEAR(hover.z, 300.f, 1e-3f);
    // Two more seconds would carry a moving helicopter 6 units further, so this shows that arrival
    // ends the flight for good.
    frames(120);
    EXPECT_TRUE(flight.heliReached);
    EXPECT_NEAR((heli.transform().position() - hover).length(), 0.f, 1e-4f);
}

TEST_F(HeliScene, ARigStartingWithinReachNeverMoves) {
    SceneObject& heli = engine.createObject("Heli");
    heli.transform().setPosition({0, 30, 0});
    // 49 is just inside the limit of 50. With no rotation the flight would run along z, and a
    // single frame of it (0.05) would already break the 1e-5 tolerance below.
    TranslateHeli& flight = rig(heli, 49);
    frames(1);
    EXPECT_TRUE(flight.heliReached);
    frames(60);
    EXPECT_NEAR(heli.transform().position().z, 0.f, 1e-5f);
}

TEST_F(HeliScene, AttackOpensAfterTwoSecondsAndDrainsAHealthAFrame) {
    struct Case {
        float fps;
        int framesToEmpty;
    } cases[] = {{60, 1000}, {30, 1000}};
    // Both rates expect the same 1000 frames, which pins the drain to frames rather than seconds.
    for (const Case& c : cases) {
        fresh();
        SceneObject& heli = engine.createObject("Heli");
        auto* attack = heli.addComponent<HeliCopterAI>();
        // The attack has to start disabled, since an enabled one drains from its first frame.
        // Switching it on is the activator's job.
        attack->setEnabled(false);
        heli.addComponent<HeliCopterAIActivation>()->heliAI = attack;
        GamePlay::playerHealth = 1000;
        float dt = 1.f / c.fps;
        // Measured from here because the clock need not read zero after fresh(). The loop stops at
        // 1.95 s so that at 30 frames a second, where it can overshoot by 0.033 s, it still ends
        // before 2 s.
        double start = now();
        while (now() < start + 1.95) engine.step(dt);
        EXPECT_FALSE(attack->enabled());
        EXPECT_EQ(GamePlay::playerHealth, 1000.f);
        while (!attack->enabled()) engine.step(dt);
        double opened = now();
        EXPECT_NEAR(opened - start, 2.0, dt + 1e-6);
        // The step that enabled the attack may already have taken one health, so the check on the
        // count allows a difference of one.
        int n = 0;
        while (GamePlay::playerHealth > 0) {
            engine.step(dt);
            ++n;
        }
        // Counted in frames: about 16.7 s at 60 frames a second, twice that at 30.
        EXPECT_NEAR(n, c.framesToEmpty, 1) << c.fps;
        EXPECT_NEAR(now() - opened, c.framesToEmpty / c.fps, 2 * dt) << c.fps;
    }
}

TEST_F(HeliScene, APausedGameIsNotDrained) {
    SceneObject& heli = engine.createObject("Heli");
    heli.addComponent<HeliCopterAI>();  // enabled from the start: drains from its first frame
    GamePlay::playerHealth = 1000;
    frames(10);
    EXPECT_EQ(GamePlay::playerHealth, 990.f);
    engine.time().setTimeScale(0);
    frames(10);
    EXPECT_EQ(GamePlay::playerHealth, 990.f) << "game time stopped";
    engine.time().setTimeScale(1);
    // The time scale is back at 1 here, so the flag alone must hold the drain. The two pauses are
    // separate conditions, and the attack has to respect both.
    GamePlay::isPause = true;
    frames(10);
    EXPECT_EQ(GamePlay::playerHealth, 990.f) << "the HUD's pause dialog up";
    GamePlay::isPause = false;
    frames(10);
    // Of the 40 frames stepped, 20 were paused, so 1000 has dropped by 20.
    EXPECT_EQ(GamePlay::playerHealth, 980.f) << "resumed";
}

TEST_F(HeliScene, SoldiersOnBoardDropTwoSecondsAfterArrival) {
    SceneObject& heli = engine.createObject("Heli");
    heli.transform().setPosition({0, 30, 0});
    // The rig counts as arrived at 50 units, so 56 leaves 6 units to fly.
    TranslateHeli& flight = rig(heli, 56);  // 2 s of flight at 3 units a second
    SceneObject& soldier = engine.createObject("Marine", &heli);
    auto* run = soldier.addComponent<EnemyRunPoint>();
    // The soldier starts with running off and the parachute showing; the drop swaps both.
    run->setEnabled(false);
    SceneObject& chute = engine.createObject("Parachute", &soldier);
    auto* drop = soldier.addComponent<ActivateHeliEnemy>();
    drop->heliTranslate = &flight;
    drop->marine = run;
    drop->peraShoot = &chute;

    while (!flight.heliReached) frames(1);
    double arrived = now();
    EXPECT_NEAR(arrived, 2.0, 0.05);
    runUntil(arrived + 1.95);
    EXPECT_FALSE(run->enabled());
    EXPECT_TRUE(chute.activeSelf());
    runUntil(arrived + 2.05);
    EXPECT_TRUE(run->enabled());
    EXPECT_FALSE(chute.activeSelf());

    run->setEnabled(false);  // switched off again: back on a frame later
    chute.setActive(true);
    frames(1);
    EXPECT_TRUE(run->enabled());
    EXPECT_FALSE(chute.activeSelf());
}

TEST_F(HeliScene, ParachutistsAreReleasedOnlyByARoad) {
    for (const char* tag : {"Road", "terrain"}) {
        fresh();
        ground(tag, 0);
        SceneObject& soldier = engine.createObject("Paratrooper");
        soldier.transform().setPosition({0, 4, 0});
        soldier.addComponent<RigidBody>();
        soldier.addComponent<CapsuleCollider>();
        auto* troop = soldier.addComponent<MarineTroopHitDownToRun>();
        troop->setEnabled(false);
        SceneObject& chute = engine.createObject("Chute", &soldier);
        auto* landing = soldier.addComponent<waitAndOpenAttackHeli>();
        landing->marine = troop;
        landing->perashot = &chute;
        // Two seconds, ample for a fall of less than 4 units, so the soldier is down in both
        // rounds and the tag alone decides the outcome.
        frames(120);
        bool road = std::string(tag) == "Road";
        EXPECT_EQ(troop->enabled(), road) << tag;
        EXPECT_EQ(chute.activeSelf(), !road) << tag;
    }
}

TEST_F(HeliScene, WrecksComeToRestOnlyOnTerrain) {
    for (const char* tag : {"terrain", "Road"}) {
        fresh();
        ground(tag, 0);
        SceneObject& wreck = engine.createObject("Wreck");
        wreck.transform().setPosition({0, 6, 0});
        auto* body = wreck.addComponent<RigidBody>();
        auto* shell = wreck.addComponent<BoxCollider>();
        shell->size = {2, 2, 6};
        // A trigger gets no push from the ground, so the wreck would sink straight through. What
        // halts it is the damage component freezing the body on contact.
        shell->isTrigger = true;
        wreck.addComponent<HeliDamageTrigger>();
        SceneObject& rotor = engine.createObject("Rotor", &wreck);
        auto* spin = rotor.addComponent<HeliRotor>();
        // The rotor watches this body, which is how freezing the wreck also stops the blades.
        spin->body = body;
        frames(5);
        Quat before = rotor.transform().localRotation();
        frames(1);
        EXPECT_GT(Quat::angle(before, rotor.transform().localRotation()), 1.f);  // turning in flight

        frames(120);
        float y = wreck.transform().position().y;
        frames(60);
        bool terrain = std::string(tag) == "terrain";
        if (terrain) {
            EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezeAll);
            EXPECT_NEAR(wreck.transform().position().y, y, 1e-3f);
            // With ordinary gravity, a wreck still falling after these 2.1 seconds would be at
            // about -15, so -3 clearly separates a stop from a fall.
            EXPECT_GT(y, -3.f);  // it stopped where it touched down
            Quat still = rotor.transform().localRotation();
            frames(1);
            EXPECT_LT(Quat::angle(still, rotor.transform().localRotation()), 1e-3f);
        } else {
            EXPECT_EQ(body->constraints, RigidbodyConstraints::None);
            EXPECT_LT(wreck.transform().position().y, y - 1.f);  // still falling
        }
    }
}

// ---- helicopter-borne waves ---------------------------------------------------

struct WaveScene : HeliScene {
    LerpObject* truck = nullptr;
    SpawnHeliEnemy* spawner = nullptr;
    std::vector<SceneObject*> templates;

    // Sets up a van with a single stop (both destinations are the same) and a spawner that waits
    // for it. Template i stands at x = i, z = 50. The van needs no real flight here, because tests
    // set `isClose` themselves to fake its arrival.
    void build(int templateCount, int total) {
        SceneObject& stop = engine.createObject("Stop");
        stop.transform().setPosition({0, 0, 10});
        SceneObject& van = engine.createObject("Van");
        truck = van.addComponent<LerpObject>();
        truck->destination = &stop.transform();
        truck->destination2 = &stop.transform();
        spawner = engine.createObject("Waves").addComponent<SpawnHeliEnemy>();
        spawner->lerpObj = truck;
        spawner->totalSpawn = total;
        for (int i = 0; i < templateCount; ++i) {
            SceneObject& t = engine.createTemplate("Trooper" + std::to_string(i));
            t.transform().setPosition({float(i), 0, 50});
            templates.push_back(&t);
            spawner->enemy.push_back(&t);
        }
    }
    // Spawned copies carry "(Clone)" in their names, which keeps the van, the stop and the
    // templates out of the count.
    int copies() {
        int n = 0;
        for (SceneObject* o : engine.sceneObjects())
            if (o->name().find("(Clone)") != std::string::npos) ++n;
        return n;
    }
};

TEST_F(WaveScene, WavesStartOnArrivalAndStopAtTheTotal) {
    // Three templates and a total of 5 give a full wave of 3 and then one cut short at 2.
    build(3, 5);
    frames(30);
    EXPECT_EQ(copies(), 0);  // the vehicle is still on its way
    EXPECT_TRUE(spawner->isStart);
    truck->isClose = true;   // it has arrived
    frames(2);
    // The start flag drops once the first wave is out, so a vehicle that stays close does not
    // start the waves again.
    EXPECT_FALSE(spawner->isStart);
    EXPECT_EQ(copies(), 3);
    EXPECT_EQ(SpawnHeliEnemy::SpawnCounter, 3);
    // The next wave is due 5 to 10 seconds after the first. The 11 second limit in the loop ends
    // the wait if none comes, and the checks below then fail.
    double first = now();
    while (copies() == 3 && now() < first + 11) frames(1);
    EXPECT_GE(now() - first, 5.0 - 1e-6);
    EXPECT_LE(now() - first, 10.0 + 2 * kFrame);
    EXPECT_EQ(copies(), 5);  // the first two templates again
    EXPECT_EQ(engine.find("Trooper0(Clone)")->transform().position().z, 50.f);
    // Waves are scheduled under two names, so both must be clear once the total is reached. The 25
    // seconds that follow are more than two of the longest gaps.
    EXPECT_FALSE(spawner->isInvoking("SpawnEnemy"));
    EXPECT_FALSE(spawner->isInvoking("SpawnEnemy2"));
    runUntil(now() + 25);
    EXPECT_EQ(copies(), 5);
}

TEST_F(WaveScene, NothingWithAZeroTotalAndEmptyWavesWithoutTemplates) {
    build(2, 0);
    truck->isClose = true;
    frames(2);
    EXPECT_EQ(copies(), 0);
    EXPECT_FALSE(spawner->isInvoking("SpawnEnemy2"));

    fresh();
    build(0, 4);
    truck->isClose = true;
    // 31 seconds spans three of the longest gaps. Waves without templates add nothing to the
    // count, so the total of 4 is never reached and the schedule keeps running.
    runUntil(now() + 31);
    EXPECT_EQ(copies(), 0);
    // Which of the two calls is pending depends on the moment, so either one will do.
    EXPECT_TRUE(spawner->isInvoking("SpawnEnemy") || spawner->isInvoking("SpawnEnemy2"));
}

}  // namespace
