// Tanks and convoys: tank fire on its timer, the tank drive to its marker,
// gliding vehicles with their wheels, convoy vehicles, the mission 3 van
// timer, the spinners and the soldiers who ride a vehicle and drop off.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "enemies/MarineTroopHitDownToRun.h"
#include "enemies/Register.h"
#include "enemies/infantry/Patrol.h"
#include "enemies/vehicles/ActiveVan.h"
#include "enemies/vehicles/DeathCounterForOilVehicles.h"
#include "enemies/vehicles/LerpObject.h"
#include "enemies/vehicles/LerpOilVehicles.h"
#include "enemies/vehicles/TankAI.h"
#include "enemies/vehicles/TranslateTanks.h"
#include "enemies/vehicles/WheelRotaeDynamic.h"
#include "enemies/vehicles/WheelRotate.h"
#include "enemies/vehicles/WheelRotate2.h"
#include "enemies/vehicles/WingRotate.h"
#include "foundation/Register.h"
#include "missions/GamePlay.h"
#include "missions/Register.h"
#include "missions/controllers/Mission3Level1Gameplay.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

using namespace platform;
using game::GamePlay;

namespace {

// A power of two is exact in binary, so summed frame times do not drift and whole seconds are
// whole frame counts: 20 s is 1280 frames.
constexpr float kFrame = 1.f / 64.f;

// The engine is declared first because both systems are built on it, and the recording backend is
// taken from the audio system after that. The constructor body runs last, registers the components
// of three modules and resets the statics, so a test starts with known values whatever ran before
// it.
struct Vehicles : ::testing::Test {
    Engine engine{EngineConfig{5, Screen{1280, 720}}};
    AnimationSystem& animation = engine.addSystem<AnimationSystem>(engine);
    AudioSystem& audio = engine.addSystem<AudioSystem>(engine);
    RecordingAudioBackend& sounds = *audio.recording();

    Vehicles() {
        game::registerFoundation(ComponentRegistry::instance());
        game::registerEnemies(ComponentRegistry::instance());
        game::registerMissions(ComponentRegistry::instance());
        Engine::resetStatics();
    }

    void frames(int n) { engine.runFrames(n, kFrame); }
    // Adding one half rounds to the nearest frame: 9.9 s is 633.6 frames and runs 634, and 0.2 s
    // is 12.8 and runs 13.
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

    SceneObject& object(const std::string& name, Vec3 at = {}, const std::string& tag = "Untagged") {
        SceneObject& o = engine.createObject(name);
        o.transform().setPosition(at);
        o.setTag(tag);
        return o;
    }

    // A silent clip of 100 samples, under 5 ms long. Only its name matters, since the recorded
    // sounds are looked up by it.
    static std::shared_ptr<AudioClip> sound(const std::string& name) {
        auto c = std::make_shared<AudioClip>(22050, std::vector<int16_t>(100, 0));
        c->name = name;
        return c;
    }
};

// ---- tanks ---------------------------------------------------------------

TEST_F(Vehicles, ATankFiresOnItsFirstFrameAndThenEverySevenSeconds) {
    GamePlay::playerHealth = 1000;
    game::TankAI* tank = nullptr;
    SceneObject& shell = engine.createTemplate("Shell");
    // The fields are filled in inside the build, before any frame runs, so the tank is complete
    // when it fires on its first frame.
    engine.buildScene([&] {
        SceneObject& o = object("Tank", {0, 0, 100}, "Tank");
        // Not played on awake, so that the recorded sounds come from shots alone.
        o.addComponent<AudioSource>()->playOnAwake = false;
        tank = o.addComponent<game::TankAI>();
        tank->rocket = shell;
        tank->bumbThrougSound = sound("cannon");
        tank->healthDecrease = 25;
    });
    frames(1);
    EXPECT_FLOAT_EQ(GamePlay::playerHealth, 975);
    EXPECT_TRUE(tank->projectile);
    // One frame has already run, so this completes exactly 20 s. Shots at 0, 7 and 14 s take 3 *
    // 25 from 1000 and leave 925, and the next is due at 21 s.
    seconds(20.f - kFrame);
    EXPECT_FLOAT_EQ(GamePlay::playerHealth, 925) << "three shots in 20 s: at 0, 7 and 14";
    EXPECT_EQ(sounds.playedClip("cannon").size(), 6u) << "each shot: the new object and the tank's own source";
}

TEST_F(Vehicles, TheTankReloadsInGameTimeButAReadyTankFiresEvenWhilePaused) {
    GamePlay::playerHealth = 1000;
    game::TankAI* tank = nullptr;
    engine.buildScene([&] {
        // No rocket and no sound are set on this tank, and the shot still costs health.
        tank = object("Tank").addComponent<game::TankAI>();
        tank->healthDecrease = 10;
    });
    frames(1);
    // The first shot has started the reload. With game time at a standstill the reload cannot end,
    // so 30 s of frames leave the health at 990.
    engine.time().setTimeScale(0);
    seconds(30.f);
    EXPECT_FLOAT_EQ(GamePlay::playerHealth, 990) << "reloading tank waits while paused";
    // Sets the ready flag by hand, in place of a finished reload. The shot itself does not look at
    // the time scale, so health drops to 980 during the pause.
    tank->through = true;
    frames(1);
    EXPECT_FLOAT_EQ(GamePlay::playerHealth, 980) << "a ready tank fires on its next frame";
    engine.time().setTimeScale(1);
}

TEST_F(Vehicles, ATankDrivesBackwardsToWithinAMetreOfItsMarker) {
    game::TranslateTanks* drive = nullptr;
    SceneObject* tank = nullptr;
    engine.buildScene([&] {
        tank = &object("Tank", {0, 0, 100});
        // The drive goes along the tank's backward axis, so the yaw of 180 is what points it at
        // the marker. Unturned, it would drive away from it.
        tank->transform().setEulerAngles({0, 180, 0});  // backward axis: +z
        SceneObject& marker = object("Marker", {0, 0, 130});
        drive = object("Rig").addComponent<game::TranslateTanks>();
        drive->other = tank;
        drive->cube = marker;
        drive->speed = 3;
    });
    // 5 s at 3 units a second is 15 units, from 100 to 115.
    seconds(5.f);
    EXPECT_NEAR(tank->transform().position().z, 115.f, 0.1f);
    // Reaching 129 takes 29 units, a little under 10 s, so 25 s in total is ample. One frame moves
    // the tank 3/64, about 0.05, so it stops just past 129 and well short of 130.
    seconds(20.f);
    float z = tank->transform().position().z;
    EXPECT_GE(z, 129.f);
    EXPECT_LE(z, 130.f);
    seconds(1.f);
    EXPECT_EQ(tank->transform().position().z, z) << "arrived: it stands";
}

TEST_F(Vehicles, ATankWhoseMarkerIsWithinAMetreNeverMoves) {
    SceneObject* tank = nullptr;
    engine.buildScene([&] {
        tank = &object("Tank", {0, 0, 10});
        auto* drive = object("Rig").addComponent<game::TranslateTanks>();
        drive->other = tank;
        // The marker is off by 0.5 on two axes, a distance of about 0.71 and so within the limit
        // of 1. The exact comparison below holds because not even one step is taken.
        drive->cube = &object("Marker", {0.5f, 0, 10.5f});
    });
    seconds(2.f);
    EXPECT_EQ(tank->transform().position().z, 10.f);
}

// ---- gliding vehicles --------------------------------------------------------

struct Glide : Vehicles {
    game::LerpObject* truck = nullptr;
    std::vector<game::WheelRotate*> wheels;
    game::WheelRotate2* farWheel = nullptr;

    // The truck gets its two destinations but no wheels by field. The wheels hang under it and
    // carry the tags "Wheel" and "Wheel2", and they are tagged before the truck component is
    // added. Call this once per test, since it appends to the list of wheels.
    void build(Vec3 from = {0, 0, 10}) {
        engine.buildScene([&] {
            SceneObject& stop = object("Stop", {0, 0, 0});
            SceneObject& beyond = object("Beyond", {0, 0, -20});
            SceneObject& o = object("Truck", from, "Vehicle");
            for (int i = 0; i < 2; ++i)
                wheels.push_back(engine.createObject("Wheel" + std::to_string(i), &o).addComponent<game::WheelRotate>());
            for (auto* w : wheels) w->object().setTag("Wheel");
            SceneObject& far = engine.createObject("FarWheel", &o);
            far.setTag("Wheel2");
            farWheel = far.addComponent<game::WheelRotate2>();
            truck = o.addComponent<game::LerpObject>();
            truck->destination = stop.transform();
            truck->destination2 = beyond.transform();
        });
    }
};

// 10 m from its stop: factor 200. After the first frame it is
// d = 10 (1 - dt/2) away, and each wheel in turn adds 200 d to the running sum.
TEST_F(Glide, TheWheelsTurnWithTheDistanceLeftAndTheSumKeepsGrowing) {
    build();
    frames(1);
    EXPECT_FLOAT_EQ(truck->totalDistance, 10);
    EXPECT_FLOAT_EQ(truck->factor, 200);
    // With a frame of 1/64 s this is 10 * (1 - 1/128) = 9.921875. The three wheels then get about
    // -1984, -3969 and -5953, so a wheel's speed depends on its place in the order.
    float d = 10.f * (1.f - kFrame * 0.5f);
    EXPECT_NEAR(truck->transform().position().z, d, 1e-4f);
    EXPECT_NEAR(wheels[0]->speed, -200 * d, 0.05f);
    EXPECT_NEAR(wheels[1]->speed, -400 * d, 0.05f);
    EXPECT_NEAR(farWheel->speed, -600 * d, 0.05f);
    float before = farWheel->speed;
    // The second frame adds three more shares to the same sum. The far wheel therefore turns
    // faster, with a more negative speed, although the truck is closer to its stop.
    frames(1);
    EXPECT_LT(farWheel->speed, before) << "the sum is never reset";
}

TEST_F(Glide, ArrivingStopsTheWheelsAndCreepingAwayStartsThemAgain) {
    build();
    // The loop below gives up after 640 frames, or 10 s, so a truck that does not arrive fails the
    // test instead of hanging it.
    int frame = 0;
    while (!truck->isClose && frame < 64 * 10) frames(1), ++frame;
    // 10 e^(-t/2) < 0.5 from t = 6 s on.
    EXPECT_NEAR(frame * kFrame, 6.f, 0.05f);
    EXPECT_EQ(wheels[0]->speed, 0);
    EXPECT_EQ(farWheel->speed, 0);
    // The sum survives the arrival even though the wheels were set to 0. Once the truck moves
    // again the shares are added on top of it, which is why the wheels end up faster than before.
    float sum = truck->factor2;
    // The truck is about 0.5 short of the stop and 20.5 from the point beyond. One second at 10 %
    // closes nearly 2 of that and takes it to about z = -1.45, past the -0.5 checked below.
    seconds(1.f);  // creeping toward the point beyond, 10 % a second
    EXPECT_TRUE(truck->isClose) << "never cleared";
    EXPECT_LT(wheels[0]->speed, -sum) << "turning again, faster than before";
    EXPECT_LT(truck->transform().position().z, -0.5f);
}

TEST_F(Glide, ASpinnerTurnsItsObjectByItsSpeed) {
    SceneObject* rotor = nullptr;
    SceneObject* wheel = nullptr;
    SceneObject* back = nullptr;
    SceneObject* free = nullptr;
    engine.buildScene([&] {
        rotor = &object("Rotor");
        rotor->addComponent<game::WingRotate>()->speed = 64;
        wheel = &object("Wheel");
        wheel->addComponent<game::WheelRotate>()->speed = 64;
        back = &object("Back");
        back->addComponent<game::WheelRotate2>()->speed = 64;
        free = &object("Free");
        auto* d = free->addComponent<game::WheelRotaeDynamic>();
        // Two axes are set to 0 so that the turn is about z alone and can be read back as a single
        // angle.
        d->x = 0;
        d->y = 0;
        d->z = 128;
    });
    frames(1);  // 1/64 s: one degree at 64 a second
    EXPECT_NEAR(rotor->transform().localEulerAngles().y, 1.f, 1e-3f);
    EXPECT_NEAR(wheel->transform().localEulerAngles().x, 1.f, 1e-3f);
    // This wheel turns the opposite way for the same positive speed. One degree backwards reads as
    // 359, because the angles come back in the range from 0 to 360.
    EXPECT_NEAR(back->transform().localEulerAngles().x, 359.f, 1e-3f);
    EXPECT_NEAR(free->transform().localEulerAngles().z, 2.f, 1e-3f);
}

TEST_F(Vehicles, AConvoyVehicleClosesAShareOfTheGapEachFrame) {
    SceneObject* tanker = nullptr;
    engine.buildScene([&] {
        SceneObject& end = object("End", {0, 0, 100});
        tanker = &object("Tanker", {0, 0, 0}, "Vehicle");
        auto* glide = tanker->addComponent<game::LerpOilVehicles>();
        glide->destination = end.transform();
        glide->speed = 0.5f;
    });
    frames(1);
    // The first frame closes 0.5/64 of the 100 units, about 0.78. Each step takes a share of what
    // is left, so the vehicle slows down and after 20 s is still a few thousandths short, which is
    // why the end is checked as a range.
    EXPECT_NEAR(tanker->transform().position().z, 100 * 0.5f * kFrame, 1e-3f);
    seconds(20.f);
    EXPECT_LT(tanker->transform().position().z, 100.f);
    EXPECT_GT(tanker->transform().position().z, 99.f);
}

TEST_F(Vehicles, AConvoyCounterResetsWhenItStarts) {
    // A leftover from an earlier level, as a static keeps its value between scenes. The counter
    // component has to clear it when it starts.
    game::DeathCounterForOilVehicles::deathCounterOil = 6;
    engine.buildScene([&] { object("Counter").addComponent<game::DeathCounterForOilVehicles>(); });
    frames(1);
    EXPECT_EQ(game::DeathCounterForOilVehicles::deathCounterOil, 0);
}

// ---- the mission 3 van timer ---------------------------------------------

struct Vans : Vehicles, ::testing::WithParamInterface<const char*> {};

TEST_P(Vans, VansAtTenAndTwentySecondsAndTheHelicopterOnlyInLevelThree) {
    const std::string scene = GetParam();
    // The scene is empty and is needed only for its name, which decides whether the helicopter
    // comes.
    engine.scenes().add(scene, [](std::string&) { return SceneBuild([](Engine&) {}); });
    engine.startScene(scene);
    SceneObject *van = nullptr, *van2 = nullptr, *heli = nullptr;
    engine.buildScene([&] {
        van = &object("Van");
        van2 = &object("Van2");
        heli = &object("Heli");
        // All three start inactive, so an active one can only have been switched on by the timer.
        for (auto* o : {van, van2, heli}) o->setActive(false);
        auto* timer = object("Convoy").addComponent<game::ActiveVan>();
        timer->vanObj = van;
        timer->vanObj2 = van2;
        timer->HeliObj = heli;
    });
    game::Mission3Level1Gameplay::isInstruction2 = true;
    // 30 s is longer than the latest delay of 20 s, so nothing appearing means that the timers
    // have not started, not that they are still running.
    seconds(30.f);
    EXPECT_FALSE(van->activeSelf()) << "nothing while the instructions are up";

    // A single frame without the instructions is enough to start the timers.
    game::Mission3Level1Gameplay::isInstruction2 = false;
    frames(1);
    game::Mission3Level1Gameplay::isInstruction2 = true;  // shown again: the timers run on
    // With the frame above this makes 635 frames, or 9.92 s, just short of the first van. The next
    // 13 frames bring it to 10.125 s.
    seconds(9.9f);
    EXPECT_FALSE(van->activeSelf());
    seconds(0.2f);
    EXPECT_TRUE(van->activeSelf());
    // Now at 15.125 s: late enough for the helicopter, which only the level three scene gets, and
    // too early for the second van. The last 5 s reach 20.125 s.
    seconds(5.f);
    EXPECT_EQ(heli->activeSelf(), scene == "Mission3Level3");
    EXPECT_FALSE(van2->activeSelf());
    seconds(5.f);
    EXPECT_TRUE(van2->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Scenes, Vans, ::testing::Values("Mission3Level1", "Mission3Level3"));

// ---- riders --------------------------------------------------------------

TEST_F(Vehicles, ARiderDropsAtItsPointWhenTheVehicleArrivesAndAttacks) {
    game::LerpObject* truck = nullptr;
    game::MarineTroopHitDownToRun* attack = nullptr;
    SceneObject* rider = nullptr;
    Animation* clips = nullptr;
    engine.buildScene([&] {
        SceneObject& stop = object("Stop", {0, 0, 0});
        SceneObject& drop = object("Drop", {3, 0, 0});
        SceneObject& o = object("Truck", {0, 0, 5}, "Vehicle");
        truck = o.addComponent<game::LerpObject>();
        truck->destination = stop.transform();
        // The same stop twice, so the truck does not creep on after arriving.
        truck->destination2 = stop.transform();
        rider = &engine.createObject("Rider", &o);
        rider->transform().setLocalPosition({0, 2, 0});
        SceneObject& model = engine.createObject("Model", rider);
        clips = model.addComponent<Animation>();
        clips->playAutomatically = true;
        // The clip lasts 1 s and is set to play once. If it is still playing after 2 s, the patrol
        // must have made it loop.
        auto run = std::make_shared<AnimationClip>("Run", 1.f, WrapMode::Once);
        clips->clip = run;
        clips->clips = {run};
        attack = rider->addComponent<game::MarineTroopHitDownToRun>();
        attack->setEnabled(false);
        auto* patrol = rider->addComponent<game::Patrol>();
        // The patrol watches this truck's isClose for the moment to drop. Until then the rider
        // simply moves along as the truck's child.
        patrol->reached = truck;
        patrol->destinationCube = drop;
        patrol->marineAttack = attack;
        patrol->moveAnim = run;
        patrol->model = model.transform();
    });
    // The gap shrinks as 5 e^(-t/2), so after 2 s about 1.8 is left and the rider is still on
    // board. It falls below 0.5 at about 4.6 s, well before the 8 s reached by the next wait.
    seconds(2.f);
    EXPECT_TRUE(clips->IsPlaying("Run")) << "the ride clip loops";
    EXPECT_FALSE(attack->enabled());
    seconds(6.f);
    ASSERT_TRUE(truck->isClose);
    EXPECT_FALSE(clips->IsPlaying("Run"));
    EXPECT_TRUE(attack->enabled());
    // The truck stays at x = 0, so x = 3 can only come from placing the rider at its drop point.
    EXPECT_NEAR(rider->transform().position().x, 3.f, 1e-4f);
}

}  // namespace
