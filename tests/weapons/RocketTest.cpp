// The rocket launcher: counting and re-arming per model, the seated rocket,
// the crosshair, and what a rocket does to what it strikes: tanks, convoy
// vehicles, trains, towers, helicopters and the road, and the blast zone it
// leaves behind.
#include "WeaponsScene.h"
#include "enemies/vehicles/DeathCounterForOilVehicles.h"
#include "foundation/HitCounter.h"
#include "missions/rail/TrainHealth.h"
#include "platform/ui/UIText.h"
#include "weapons/AfterRocketBlast.h"
#include "weapons/RocketLancherBlast.h"
#include "weapons/RocketLauncherThrough.h"
#include "weapons/SwichGun.h"

using namespace weapons_test;
using game::AfterRocketBlast;
using game::DeathCounterForOilVehicles;
using game::HitCounter;
using game::RocketLancherBlast;
using game::RocketLauncherThrough;
using game::SwichGun;
using game::TrainHealth;

namespace {

// The three templates form a chain: the launcher spawns the rocket, and the rocket's blast
// component points to the explosion and the zone. The references are set while the zone is still
// bare, which works because copies are spawned later, in the tests.
struct Rockets : WeaponsScene {
    SceneObject& rocketTemplate = engine.createTemplate("Rocket");
    SceneObject& explosionTemplate = engine.createTemplate("Explosion");
    SceneObject& zoneTemplate = engine.createTemplate("BlastZone");
    std::shared_ptr<Texture> crosshair = texture("RocketCrosshair", 64, 48);
    UIText* ammo = nullptr;

    // Vehicles and soldiers placed within this distance of a burst are inside the zone.
    static constexpr float kZoneRadius = 4.f;
    // A push of 5000 N over one 0.02 s step: a 1 kg rocket leaves at 100 m/s.
    static constexpr float kForce = 5000.f;

    Rockets() {
        makeRocketTemplate();
        makeZoneTemplate();
        engine.buildScene([&] { ammo = engine.createObject("RocketAmmo").addComponent<UIText>(); });
    }

    void makeRocketTemplate() {
        rocketTemplate.setTag("Rocket");
        auto* body = rocketTemplate.addComponent<RigidBody>();
        body->mass = 1.f;
        // With no gravity the rocket keeps to the launcher's line, so targets can stand at height
        // 0 and flight times are distance over speed.
        body->useGravity = false;
        auto* trigger = rocketTemplate.addComponent<SphereCollider>();
        trigger->radius = 0.3f;
        // As a trigger the rocket reports an overlap instead of bouncing off, which lets it pass
        // through a tank. It moves 2 m per 0.02 s step, less than the 3 m depth of the usual
        // target, so it does not skip over one.
        trigger->isTrigger = true;
        rocketTemplate.addComponent<AudioSource>()->playOnAwake = false;
        auto* blast = rocketTemplate.addComponent<RocketLancherBlast>();
        blast->explosion = explosionTemplate;
        blast->explosionSound = sound("explosion");
        blast->deathSound = sound("death");
        blast->afterDestroyeObj = zoneTemplate;
    }

    void makeZoneTemplate() {
        auto* body = zoneTemplate.addComponent<RigidBody>();
        // A kinematic body keeps the zone where it was spawned while it still takes part in
        // trigger events.
        body->isKinematic = true;
        auto* sphere = zoneTemplate.addComponent<SphereCollider>();
        sphere->radius = kZoneRadius;
        sphere->isTrigger = true;
        zoneTemplate.addComponent<AfterRocketBlast>();
    }

    // A launcher model named `name` at the origin, aiming down +z.
    RocketLauncherThrough& launcher(const std::string& name = "Hands+RPG", int rockets = 3) {
        RocketLauncherThrough* l = nullptr;
        engine.buildScene([&] {
            SceneObject& o = engine.createObject(name);
            o.addComponent<AudioSource>()->playOnAwake = false;
            auto* anim = o.addComponent<Animation>();
            // Nothing plays by itself, so a clip found playing was started by the launcher. Both
            // clips loop and so are still running when a test looks some frames later.
            anim->playAutomatically = false;
            anim->clips = {clip("Reload", 1.f, WrapMode::Loop), clip("Idle", 1.f, WrapMode::Loop)};
            SceneObject& seated = engine.createObject("SeatedRocket", &o);
            SceneObject& tube = engine.createObject("Tube", &o);
            // Rockets start here, 1 m ahead of the origin. A 3 m deep target centred at z 20 has
            // its face at 18.5 and is reached after 17.5 m, or 0.175 s.
            tube.transform().setLocalPosition({0, 0, 1});
            l = o.addComponent<RocketLauncherThrough>();
            l->ammoText = ammo;
            l->CrosshairImg = crosshair;
            l->cannonball = rocketTemplate;
            l->bumbThrougSound = sound("launch");
            l->reloadSound = sound("reload");
            l->rocketActive = seated;
            l->rocketActiveCube = tube;
            l->reloadAnim = anim->clips[0];
            l->idleAnim = anim->clips[1];
            l->model = o.transform();
            l->force = kForce;
            l->RocketLancherCount = rockets;
        });
        // The launcher needs one frame to start; after it the ammo text already reads as full.
        frames(1);
        return *l;
    }

    // A solid box with a kinematic body, as targets are authored.
    SceneObject& target(const std::string& name, const std::string& tag, Vec3 at, Vec3 size = {3, 3, 3}) {
        SceneObject* o = nullptr;
        engine.buildScene([&] {
            o = &engine.createObject(name);
            o->setTag(tag);
            o->transform().setPosition(at);
            o->addComponent<BoxCollider>()->size = size;
            // Kinematic targets are not pushed or dropped, so the distances in the tests hold.
            o->addComponent<RigidBody>()->isKinematic = true;
        });
        return *o;
    }

    // This is just a request in a static flag, which the launcher takes up and clears in its next
    // frame. Nothing is launched until a frame runs, and two calls before that frame make one
    // request.
    void fire() { SwichGun::shoot = true; }
    Animation& clipsOf(RocketLauncherThrough& l) { return *l.getComponent<Animation>(); }
    bool gone(SceneObject* o) const { return o == nullptr; }
    // Spawned copies go by the template's name plus "(Clone)", so callers pass that full form.
    int count(const std::string& name) const { return static_cast<int>(named(name).size()); }
};

// The hand-worked case. Down the launcher's line stand a tank (z 20), a
// convoy vehicle (z 40) with a soldier beside it inside the blast zone's
// reach, and a train part (z 60). Rocket 1 goes through the tank (destroyed
// at once, one explosion, flies on), bursts on the vehicle (explosion, death
// and explosion sounds, a blast zone) and is removed; the zone destroys the
// vehicle and counts it. The soldier is no business of rockets. Rocket 2,
// fired once the zone is gone, bursts on the train: 10 % train damage, a
// zone that finds no vehicle. Tanks are not counted as convoy vehicles.
TEST_F(Rockets, ABlastThroughATankAVehicleATrainAndASoldier) {
    // The three counters are static and outlive a scene, so they start from zero here.
    TrainHealth::trainHealthVar = 0;
    DeathCounterForOilVehicles::deathCounterOil = 0;
    HitCounter::deathHitCounter = 0;
    RocketLauncherThrough& l = launcher();
    // A Ref turns false once its object is destroyed, which is how the tests see what a rocket
    // removed.
    Ref<SceneObject> tank = &target("Tank", "Tank", {0, 0, 20});
    Ref<SceneObject> vehicle = &target("OilTanker", "Vehicle", {0, 0, 40});
    Ref<SceneObject> soldier = &target("Soldier", "Enemy", {2.5f, 0, 40}, {0.6f, 1.8f, 0.6f});
    Ref<SceneObject> train = &target("Wagon", "Rail", {0, 0, 60});

    fire();
    seconds(0.6f);  // 100 m/s: the vehicle's face is 37.5 m out
    EXPECT_FALSE(tank) << "the tank falls at the first touch";
    EXPECT_FALSE(vehicle) << "the blast zone took the vehicle";
    EXPECT_TRUE(soldier);
    EXPECT_TRUE(train);
    EXPECT_EQ(count("Rocket(Clone)"), 0) << "removed where it burst";
    EXPECT_EQ(count("Explosion(Clone)"), 2) << "one at the tank, one at the vehicle";
    EXPECT_EQ(count("BlastZone(Clone)"), 0) << "spent on the vehicle";
    EXPECT_EQ(DeathCounterForOilVehicles::deathCounterOil, 1);
    EXPECT_EQ(TrainHealth::trainHealthVar, 0);
    EXPECT_EQ(HitCounter::deathHitCounter, 0);
    EXPECT_EQ(log.count("DestroyEnemy"), 2) << "the rocket's burst and the zone's catch";
    EXPECT_EQ(played("death"), 2) << "at the vehicle: the new object and the rocket's own source";
    EXPECT_EQ(played("explosion"), 4) << "at the tank and at the vehicle";

    // This model takes 2 s to re-arm, and a request made earlier would be dropped.
    seconds(2.f);  // re-armed
    fire();
    // The train's face is 57.5 m from the tube, so the rocket bursts at about 0.575 s and the zone
    // is some 0.2 s old here. One more second takes it past its lifetime.
    seconds(0.8f);
    EXPECT_TRUE(train) << "a train burns by its damage, not by the rocket";
    EXPECT_EQ(TrainHealth::trainHealthVar, 10);
    // Explosions stay in the scene, so the count runs on: two from the first rocket and one from
    // this one.
    EXPECT_EQ(count("Explosion(Clone)"), 3);
    EXPECT_EQ(count("BlastZone(Clone)"), 1) << "the train's zone waits out its second";
    EXPECT_EQ(DeathCounterForOilVehicles::deathCounterOil, 1);
    seconds(1.f);
    EXPECT_EQ(count("BlastZone(Clone)"), 0);
    EXPECT_TRUE(soldier);
    EXPECT_EQ(l.RocketLancherCount, 1);
}

TEST_F(Rockets, ARocketGoesThroughOneTankIntoTheNext) {
    launcher();
    Ref<SceneObject> first = &target("Tank1", "Tank", {0, 0, 20});
    Ref<SceneObject> second = &target("Tank2", "Tank", {0, 0, 35});
    fire();
    // In half a second the rocket covers about 50 m, well past the second tank's face at z 33.5.
    seconds(0.5f);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(count("Rocket(Clone)"), 1) << "nothing tagged to stop it: it flies on";
    EXPECT_EQ(count("BlastZone(Clone)"), 0);
}

// The counts are those left in the scene when the test looks, not all that were ever made: a zone
// already spent counts as 0. Explosion objects and explosion sounds are separate, since the Heli
// case has two sounds and no object.
struct TagCase {
    const char* tag;
    bool targetDestroyed;
    int explosions;
    int zones;
    int explosionSounds;
};

class RocketOn : public Rockets, public ::testing::WithParamInterface<TagCase> {};

TEST_P(RocketOn, WhatTheRocketDoesDependsOnTheTag) {
    const TagCase& c = GetParam();
    launcher();
    Ref<SceneObject> hit = &target("Target", c.tag, {0, 0, 20});
    fire();
    // The hit comes at about 0.175 s, so a zone with nothing to catch is far from its one-second
    // end and still counts.
    seconds(0.35f);
    EXPECT_EQ(!hit, c.targetDestroyed);
    EXPECT_EQ(count("Explosion(Clone)"), c.explosions);
    EXPECT_EQ(count("BlastZone(Clone)"), c.zones);
    EXPECT_EQ(played("explosion"), c.explosionSounds);
    EXPECT_EQ(count("Rocket(Clone)"), 0);
}

// Each sound plays twice: on the new "One shot audio" object and on the
// rocket. On the road the zone is spent at once on the road itself.
INSTANTIATE_TEST_SUITE_P(Tags, RocketOn,
                         ::testing::Values(TagCase{"Road", false, 1, 0, 2}, TagCase{"Tower", false, 1, 0, 2},
                                           TagCase{"Heli", true, 0, 0, 2}, TagCase{"Heli2", false, 1, 0, 2},
                                           TagCase{"Rail", false, 1, 1, 2}),
                         [](const auto& tagCase) { return std::string(tagCase.param.tag); });

TEST_F(Rockets, AnUntaggedObjectDoesNotStopTheRocket) {
    launcher();
    target("Rock", "Untagged", {0, 0, 20});
    fire();
    // The rock is reached after 0.175 s; the rest of the time shows that the rocket came out on
    // the other side.
    seconds(0.5f);
    EXPECT_EQ(count("Rocket(Clone)"), 1);
    EXPECT_EQ(count("Explosion(Clone)"), 0);
}

TEST_F(Rockets, ABlastZoneThatTouchesTheRoadFirstIsSpentForNothing) {
    DeathCounterForOilVehicles::deathCounterOil = 0;
    // The road's top is at -0.5 + 0.2 = -0.3, well inside the reach of a zone at the origin.
    target("Road", "Road", {0, -0.5f, 0}, {20, 0.4f, 20});
    frames(1);
    Ref<SceneObject> zone = engine.spawn(zoneTemplate, {0, 0, 0}, Quat::identity());
    frames(2);
    EXPECT_FALSE(zone);
    // The van stands right where the zone was, so it survives only because the road has already
    // used the zone up.
    Ref<SceneObject> van = &target("Van", "Vehicle", {0, 0, 0});
    frames(2);
    EXPECT_TRUE(van);
    EXPECT_EQ(DeathCounterForOilVehicles::deathCounterOil, 0);
}

TEST_F(Rockets, ABlastZoneCatchesOnlyTheFirstVehicleAndLastsOneSecond) {
    DeathCounterForOilVehicles::deathCounterOil = 0;
    Ref<SceneObject> zone = engine.spawn(zoneTemplate, {0, 0, 0}, Quat::identity());
    frames(1);
    // Both vans stand 1 m from the centre, inside the radius of 4. Which one is caught depends on
    // the order of contacts, so the check adds up the losses instead of naming a van.
    Ref<SceneObject> a = &target("VanA", "Vehicle", {1, 0, 0});
    Ref<SceneObject> b = &target("VanB", "Vehicle", {-1, 0, 0});
    frames(2);
    EXPECT_EQ(int(!a) + int(!b), 1) << "one caught, the other untouched";
    EXPECT_EQ(DeathCounterForOilVehicles::deathCounterOil, 1);
    EXPECT_FALSE(zone);

    // The second zone is placed 50 m away so that the surviving van cannot spend it. It is still
    // there at 0.9 s and gone by 1.1 s.
    Ref<SceneObject> idle = engine.spawn(zoneTemplate, {50, 0, 0}, Quat::identity());
    seconds(0.9f);
    EXPECT_TRUE(idle);
    seconds(0.2f);
    EXPECT_FALSE(idle) << "gone after its second";
}

// Three requests 2 s apart on the "Hands+RPG" model and a fourth.
TEST_F(Rockets, ThreeRocketsThenOnlyTheIdleClip) {
    RocketLauncherThrough& l = launcher("Hands+RPG");
    Animation& anim = clipsOf(l);
    EXPECT_EQ(ammo->text, "3/3");
    EXPECT_TRUE(l.rocketActive->activeSelf());
    struct Step {
        const char* text;
        bool reloadClip;
        bool idleClip;
        bool seatedWhenArmed;
    };
    // The clip depends on what is left after the shot: Reload while rockets remain, Idle at 0. The
    // seated rocket comes back just after the first shot, with two left; with one left it stays
    // hidden although the launcher is armed.
    const Step steps[] = {{"2/3", true, false, true}, {"1/3", true, false, false}, {"0/3", false, true, false}};
    int launched = 0;
    for (const Step& s : steps) {
        // The clips loop, so one from the step before would still be playing and hide which clip
        // this shot starts.
        anim.Stop();
        fire();
        frames(2);
        EXPECT_EQ(ammo->text, s.text);
        EXPECT_EQ(anim.IsPlaying("Reload"), s.reloadClip) << s.text;
        EXPECT_EQ(anim.IsPlaying("Idle"), s.idleClip) << s.text;
        EXPECT_FALSE(l.rocketActive->activeSelf()) << "hidden while re-arming";
        // There is nothing to hit, so earlier rockets are still flying and the count equals the
        // shots so far.
        EXPECT_EQ(++launched, count("Rocket(Clone)"));
        seconds(2.f);
        EXPECT_TRUE(l.rocketActiveFlag);
        EXPECT_EQ(l.rocketActive->activeSelf(), s.seatedWhenArmed) << s.text;
    }
    anim.Stop();
    // The launcher is armed but empty: the request is still used up, the idle clip plays, and
    // neither the rocket count nor the text changes.
    fire();
    frames(1);
    EXPECT_FALSE(SwichGun::shoot);
    EXPECT_TRUE(anim.IsPlaying("Idle"));
    EXPECT_EQ(count("Rocket(Clone)"), 3);
    EXPECT_EQ(ammo->text, "0/3");
}

TEST_F(Rockets, EachModelReArmsAfterItsOwnDelay) {
    struct Case {
        const char* name;
        float delay;
    };
    // The object's name decides the delay. The -1 is this test's mark for a name that does not
    // re-arm, checked over 10 s. Five rockets keep the supply from running out.
    for (Case c : {Case{"Hands+RPG", 2.f}, Case{"arms@rpg", 0.5f}, Case{"WeaponAnim", 2.f}, Case{"RPG7", -1.f}}) {
        RocketLauncherThrough& l = launcher(c.name, 5);
        fire();
        frames(1);
        EXPECT_FALSE(l.rocketActiveFlag) << c.name;
        if (c.delay < 0) {
            seconds(10.f);
            EXPECT_FALSE(l.rocketActiveFlag) << c.name << " never re-arms";
        } else {
            // Looking 0.1 s before and 0.1 s after the delay pins it down from both sides.
            seconds(c.delay - 0.1f);
            EXPECT_FALSE(l.rocketActiveFlag) << c.name;
            seconds(0.2f);
            EXPECT_TRUE(l.rocketActiveFlag) << c.name;
        }
        // The request flag is shared, so an old launcher left in the scene could take the next
        // model's shot.
        engine.destroy(&l.object());
        frames(1);
    }
}

TEST_F(Rockets, ARequestWhileReArmingIsDroppedNotKept) {
    RocketLauncherThrough& l = launcher("arms@rpg");
    fire();
    frames(1);
    // This model re-arms after 0.5 s, so the second request falls inside the wait. The flag is
    // cleared all the same, and the following second would show a late launch if the request had
    // been kept.
    seconds(0.3f);
    fire();
    frames(1);
    EXPECT_FALSE(SwichGun::shoot);
    seconds(1.f);
    EXPECT_EQ(count("Rocket(Clone)"), 1);
    EXPECT_EQ(l.RocketLancherCount, 2);
}

TEST_F(Rockets, PuttingTheLauncherAwayMidReloadLeavesItUnarmed) {
    RocketLauncherThrough& l = launcher("Hands+RPG");
    fire();
    frames(1);
    // The 3 s away are longer than the 2 s delay, so re-arming neither goes on while the object is
    // off nor is made up for on its return.
    l.object().setActive(false);
    seconds(3.f);
    l.object().setActive(true);
    frames(1);
    EXPECT_FALSE(l.rocketActiveFlag);
}

TEST_F(Rockets, TheCrosshairShowsCentredUnlessTheLevelIsOverOrTheModelIsTheArms) {
    launcher("Hands+RPG");
    frames(1);
    auto shown = laidUnder(crosshair);
    ASSERT_EQ(shown.size(), 1u);
    // Half of 64 by 48 off the middle of the screen puts the corner at 608, 336.
    expectNear(shown.front().rect, Rect{640 - 32, 360 - 24, 64, 48});
    HitCounter::isClearOrOver = true;
    frames(1);
    EXPECT_TRUE(laidUnder(crosshair).empty());
    HitCounter::isClearOrOver = false;

    // The first launcher must go, or its crosshair would still be laid out and hide that the arms
    // model draws none.
    engine.destroy(engine.find("Hands+RPG"));
    frames(1);
    launcher("arms@rpg");
    frames(1);
    EXPECT_TRUE(laidUnder(crosshair).empty());
}

}  // namespace
