// Hand grenades: the count and the button, the throw with its arm rig and
// held grenade, and the blast on the road that wrecks jeeps and kills the
// soldiers it touches.
#include "WeaponsScene.h"
#include "damage/DamageManager.h"
#include "foundation/HitCounter.h"
#include "platform/ui/UIText.h"
#include "weapons/BombBlast.h"
#include "weapons/BumbPlayerAnim.h"
#include "weapons/BumbThrough.h"
#include "weapons/GrenadeActiveFalse.h"
#include "weapons/SwichGun.h"

using namespace weapons_test;
using game::BombBlast;
using game::BumbPlayerAnim;
using game::BumbThrough;
using game::GrenadeActiveFalse;
using game::Gun;
using game::HitCounter;
using game::SwichGun;

namespace {

// Counts the trigger contacts its object hears.
class TriggerCount : public Component {
public:
    // Compared with the number of "DestroyJeep" log lines, so this has to sit on the same object
    // as the BombBlast to hear the same contacts.
    int count = 0;
    void onTriggerEnter(Collider&) override { ++count; }
};

// Fixture for the grenade scenes. The pointers are null until makeThrower fills them from the
// constructor, so a test body can use them freely but the template set-up cannot.
struct Grenades : WeaponsScene {
    SceneObject& grenadeTemplate = engine.createTemplate("Grenade");
    SceneObject& explosionTemplate = engine.createTemplate("Explosion");
    SceneObject& smokeTemplate = engine.createTemplate("Explosion2");
    SceneObject& wreckTemplate = engine.createTemplate("JeepWreck");
    BumbThrough* thrower = nullptr;
    SceneObject* button = nullptr;
    UIText* countText = nullptr;
    SceneObject* rifleRig = nullptr;
    SceneObject* launcherRig = nullptr;
    SceneObject* arm = nullptr;
    SceneObject* handGrenade = nullptr;
    Animation* armClips = nullptr;

    // Reach of the trigger sphere. The scenes are laid out around it: a grenade that lands near
    // {0, 0.2, 10} has a box at x = 1.5 inside its blast, while one at x = 12 or z = 25 is well
    // outside.
    static constexpr float kBlastRadius = 3.f;

    // The grenade template has to be finished before makeThrower hands it to the thrower. The
    // single frame at the end runs before a test body starts, which is why the first test can read
    // "4/4" straight away.
    Grenades() {
        physics.setGravity({0, -9.81f, 0});
        makeGrenadeTemplate();
        engine.buildScene([&] { makeThrower(); });
        frames(1);
    }

    // The order of the two spheres matters: the tests fetch the blast sphere as element 1 of
    // getComponents, so the solid sphere of radius 0.1 has to be added first.
    void makeGrenadeTemplate() {
        grenadeTemplate.setTag("Bomb");
        auto* body = grenadeTemplate.addComponent<RigidBody>();
        body->mass = 1.f;
        grenadeTemplate.addComponent<SphereCollider>()->radius = 0.1f;
        auto* blast = grenadeTemplate.addComponent<SphereCollider>();
        blast->radius = kBlastRadius;
        blast->isTrigger = true;
        // Off while the grenade flies, so that passing near something is not yet a blast contact.
        // The landing tests check that it comes on with the explosion.
        blast->setEnabled(false);
        grenadeTemplate.addComponent<AudioSource>()->playOnAwake = false;
        auto* bomb = grenadeTemplate.addComponent<BombBlast>();
        bomb->explosion = explosionTemplate;
        bomb->explosion2 = smokeTemplate;
        bomb->explosionSound = sound("boom");
        bomb->jeepClone = wreckTemplate.transform();
        // Part of the template so that each spawned grenade carries its own count, starting from
        // zero.
        grenadeTemplate.addComponent<TriggerCount>();
    }

    // The two weapon rigs start in opposite states, rifle up and launcher down. That lets a test
    // tell a throw that restores the rig that was up from one that simply raises both.
    void makeThrower() {
        SceneObject& player = engine.createObject("Thrower");
        player.transform().setPosition({0, 1.5f, 0});
        player.addComponent<AudioSource>()->playOnAwake = false;
        button = &engine.createObject("GrenadeButton");
        countText = engine.createObject("GrenadeText").addComponent<UIText>();
        rifleRig = &engine.createObject("RifleRig", &player);
        launcherRig = &engine.createObject("LauncherRig", &player);
        launcherRig->setActive(false);

        arm = &engine.createObject("ArmRig", &player);
        // The arm starts down because its coming up is how the tests see a throw begin, and how
        // they see a refused press.
        arm->setActive(false);
        handGrenade = &engine.createObject("HandGrenade", arm);
        SceneObject& armModel = engine.createObject("ArmModel", arm);
        armClips = armModel.addComponent<Animation>();
        // With automatic play off, a running clip shows that the arm's own script started it.
        armClips->playAutomatically = false;
        // Authored as a loop and only half a second long, so a test can see the wrap mode change
        // to Once and see the clip run out well within a throw of 1.8 seconds.
        auto throwClip = clip("Throw", 0.5f, WrapMode::Loop);
        armClips->clips = {throwClip};
        // Sits on the arm and not on the hand grenade it switches, so its own object is still
        // active after the hand grenade has gone off.
        arm->addComponent<GrenadeActiveFalse>()->grenade = handGrenade;

        thrower = player.addComponent<BumbThrough>();
        thrower->grenadeBtn = button;
        thrower->grenadeText = countText;
        thrower->cannonball = grenadeTemplate;
        thrower->bumbThrougSound = sound("throw");
        thrower->players = {rifleRig, launcherRig};
        thrower->playerGrenade = arm;

        auto* armAnim = arm->addComponent<BumbPlayerAnim>();
        armAnim->bumbThroughAnim = throwClip;
        armAnim->model = armModel.transform();
        armAnim->bumbThrough = thrower;
    }

    // The box is 0.2 high and centred on `at`, so its top lies 0.1 above at.y, and it reaches 20
    // units to each side: z from -10 to 30 by default. A tag other than "Road" also changes the
    // object's name to "Rock".
    SceneObject& road(Vec3 at = {0, 0, 10}, const std::string& tag = "Road") {
        SceneObject& o = engine.createObject(tag == "Road" ? "Road" : "Rock");
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>()->size = {40, 0.2f, 40};
        return o;
    }
    // A kinematic body is not moved by gravity or by being hit, so the object stays at the place
    // given. With sides of 1, a box at y = 0.6 has its underside at 0.1, level with the top of the
    // default road.
    SceneObject& kinematic(const std::string& name, const std::string& tag, Vec3 at) {
        SceneObject& o = engine.createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>()->size = {1, 1, 1};
        o.addComponent<RigidBody>()->isKinematic = true;
        return o;
    }
    // A grenade dropped from 1 m over `at`.
    SceneObject& drop(Vec3 at) { return *engine.spawn(grenadeTemplate, at + Vec3(0, 1, 0), Quat::identity()); }
    // A fresh search by name on each call, so exploded grenades drop out of the result. The
    // "(Clone)" ending keeps the template itself from being counted.
    std::vector<SceneObject*> grenades() const { return named("Grenade(Clone)"); }
};

// There is no road here, so thrown grenades do not explode and their number adds up to the number
// of throws. The 2.5 second waits outlast the 1.8 seconds a throw takes, which keeps the throws
// from overlapping.
TEST_F(Grenades, EachPressTakesOneGrenadeUntilNoneAreLeft) {
    EXPECT_EQ(countText->text, "4/4");
    EXPECT_EQ(thrower->startingCount(), 4);
    for (const char* text : {"3/4", "2/4", "1/4", "0/4"}) {
        thrower->bumb();
        frames(1);
        EXPECT_EQ(countText->text, text);
        seconds(2.5f);
    }
    EXPECT_EQ(grenades().size(), 4u);
    // The true result says that the operation exists, not that a grenade was thrown. The refusal
    // has to be read from the arm, the grenades and the text.
    EXPECT_TRUE(thrower->callOperation("bumb"));
    frames(1);
    EXPECT_FALSE(arm->activeSelf()) << "no grenades left: the press does nothing";
    seconds(2.5f);
    EXPECT_EQ(grenades().size(), 4u);
    EXPECT_EQ(countText->text, "0/4");
}

// Both conditions are static flags, so the cases set them directly and need no rifle. The four
// rows are all the combinations, and the button shows only when both flags are false.
TEST_F(Grenades, TheButtonHidesWhileTheScopeOrTheLauncherIsUp) {
    struct Case {
        bool zooming, launcher, shown;
    };
    const Case cases[] = {{false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}};
    for (const auto& c : cases) {
        Gun::staticIsZooming = c.zooming;
        SwichGun::isLancherActive = c.launcher;
        frames(1);
        EXPECT_EQ(button->activeSelf(), c.shown) << c.zooming << c.launcher;
    }
}

// Uses a real rifle to show the order within a frame: the button still sees the scope up in the
// frame in which the rifle lowers it, and so returns one frame later.
TEST_F(Grenades, TheButtonReturnsTheFrameAfterTheScopeDrops) {
    Rig r = rig();
    Gun& g = rifle(r);
    frames(1);
    g.Zoom();
    frames(2);
    EXPECT_FALSE(button->activeSelf());
    g.Zoom();
    frames(1);  // the rifle drops its scope in this frame
    EXPECT_FALSE(button->activeSelf());
    frames(1);
    EXPECT_TRUE(button->activeSelf());
}

// The release is bracketed: nothing at 1.75 seconds, one grenade at 1.8. A release that comes too
// early therefore fails just as a late one does.
TEST_F(Grenades, AThrowLowersTheWeaponAndReleasesTheGrenadeAfterOnePointEightSeconds) {
    sounds.clear();
    double pressed = now();
    thrower->bumb();
    // No frame runs between the press and these checks, so the rigs must be swapped within the
    // call to bumb itself.
    EXPECT_TRUE(arm->activeSelf());
    EXPECT_TRUE(thrower->bumbAnim);
    EXPECT_FALSE(rifleRig->activeSelf());
    EXPECT_FALSE(launcherRig->activeSelf());

    while (now() < pressed + 1.75) frames(1);
    EXPECT_TRUE(grenades().empty());
    while (now() < pressed + 1.8) frames(1);
    ASSERT_EQ(grenades().size(), 1u);
    SceneObject* grenade = grenades()[0];
    EXPECT_EQ(thrower->lastProjectile(), grenade);
    // Checked in the frame of the release, before the flight has carried the grenade away from the
    // thrower's own position.
    expectNear(grenade->transform().position(), Vec3(0, 1.5f, 0));
    EXPECT_EQ(grenade->transform().rotation(), Quat::identity());
    EXPECT_FALSE(thrower->bumbAnim);
    EXPECT_FALSE(arm->activeSelf());
    EXPECT_TRUE(rifleRig->activeSelf()) << "the rig that was up comes back";
    EXPECT_FALSE(launcherRig->activeSelf());

    auto voices = named("One shot audio");
    ASSERT_EQ(voices.size(), 1u);
    expectNear(voices[0]->transform().position(), Vec3(0, 1.5f, 0));
    frames(1);
    EXPECT_EQ(played("throw"), 2) << "once at the spot, once more on the thrower";

    // A few physics steps turn the throw into a velocity. Gravity adds about 0.05 x 9.81 = 0.5
    // downwards in that time, so only the forward and sideways parts are checked.
    seconds(0.05f);
    Vec3 v = grenade->getComponent<RigidBody>()->velocity();
    EXPECT_GT(v.z, 15.f) << "thrown along the thrower's forward axis";
    EXPECT_NEAR(v.x, 0.f, 1e-3f);
}

TEST_F(Grenades, ASecondThrowDuringTheFirstFindsNoWeaponToBringBack) {
    thrower->bumb();
    seconds(0.5f);
    thrower->bumb();
    seconds(1.4f);  // the first grenade is out
    EXPECT_EQ(grenades().size(), 1u);
    EXPECT_TRUE(rifleRig->activeSelf());
    EXPECT_FALSE(arm->activeSelf());
    EXPECT_FALSE(thrower->bumbAnim);
    seconds(0.5f);  // and the second
    EXPECT_EQ(grenades().size(), 2u);
    EXPECT_TRUE(rifleRig->activeSelf());
    EXPECT_FALSE(launcherRig->activeSelf());
    EXPECT_EQ(thrower->bumbCount, 2);
}

TEST_F(Grenades, TheArmPlaysItsThrowClipOnceOverForAsLongAsTheThrowRuns) {
    EXPECT_EQ(armClips->state("Throw")->wrapMode, WrapMode::Loop) << "as authored until the arm first comes up";
    thrower->bumb();
    frames(2);
    EXPECT_EQ(armClips->state("Throw")->wrapMode, WrapMode::Once);
    EXPECT_TRUE(armClips->IsPlaying("Throw"));
    // A clip set to Once stops at its end, so one still playing after more than 0.5 seconds must
    // have been started again. About 0.63 seconds have passed, which puts the second run some 0.13
    // seconds in, a normalized time near a quarter.
    seconds(0.6f);  // the half-second clip ended and started again
    EXPECT_TRUE(armClips->IsPlaying("Throw"));
    EXPECT_LT(armClips->state("Throw")->normalizedTime(), 0.5f);
}

// A change can only be seen on a frame, so the upper bound of 1.32 leaves room for one whole frame
// of 1/64 second after 1.3. The arm stays up until the release at 1.8 seconds.
TEST_F(Grenades, TheHandGrenadeShowsForTheFirstOnePointThreeSecondsOfAThrow) {
    thrower->bumb();
    EXPECT_TRUE(handGrenade->activeSelf());
    double pressed = now();
    while (now() < pressed + 1.25) frames(1);
    EXPECT_TRUE(handGrenade->activeSelf());
    while (now() < pressed + 1.32) frames(1);
    EXPECT_FALSE(handGrenade->activeSelf());
    EXPECT_TRUE(arm->activeSelf()) << "the arm is still throwing";
}

// Raising the arm by hand hides the hand grenade without a throw, so no release comes in to lower
// the arm while Activate is being timed.
TEST_F(Grenades, ActivateBringsTheHandGrenadeBackOnePointThreeSecondsLater) {
    arm->setActive(true);
    seconds(1.4f);
    ASSERT_FALSE(handGrenade->activeSelf());
    auto* hand = arm->getComponent<GrenadeActiveFalse>();
    double called = now();
    EXPECT_TRUE(hand->callOperation("Activate"));
    while (now() < called + 1.25) frames(1);
    EXPECT_FALSE(handGrenade->activeSelf());
    while (now() < called + 1.32) frames(1);
    EXPECT_TRUE(handGrenade->activeSelf());
}

// Follows one grenade from landing to removal. After the last wait it has been destroyed, so `g`,
// `bomb` and `body` must not be used beyond that point.
TEST_F(Grenades, AGrenadeThatLandsOnTheRoadStopsExplodesAndIsGoneASecondLater) {
    road();
    sounds.clear();
    SceneObject& g = drop({0, 0, 10});
    auto* bomb = g.getComponent<BombBlast>();
    auto* body = g.getComponent<RigidBody>();
    // The grenade's centre falls from 1 to about 0.2, which takes roughly 0.4 seconds or 26
    // frames. The cap of 200 turns a grenade that does not go off into a failed assertion instead
    // of an endless loop.
    for (int i = 0; i < 200 && !bomb->exploded(); ++i) frames(1);
    ASSERT_TRUE(bomb->exploded());
    double landed = now();
    Vec3 at = g.transform().position();

    auto spheres = g.getComponents<SphereCollider>();
    EXPECT_TRUE(spheres[1]->enabled()) << "the blast sphere is on";
    // Freezing the body keeps the blast sphere centred on the landing spot, which the position
    // check ten frames later relies on.
    EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezeAll);
    ASSERT_EQ(named("Explosion(Clone)").size(), 1u);
    ASSERT_EQ(named("Explosion2(Clone)").size(), 1u);
    expectNear(named("Explosion(Clone)")[0]->transform().position(), at);
    EXPECT_EQ(named("Explosion2(Clone)")[0]->transform().rotation(), Quat::identity());
    ASSERT_EQ(named("One shot audio").size(), 1u);

    frames(10);
    expectNear(g.transform().position(), at, 1e-3f);
    while (now() < landed + 0.95) frames(1);
    EXPECT_EQ(grenades().size(), 1u);
    seconds(0.1f);
    EXPECT_TRUE(grenades().empty());
    EXPECT_EQ(played("boom"), 2);
}

// The same fall onto the same box with only the tag changed, so it is the tag and not the contact
// that sets the grenade off. Four seconds would cover the fall and the one second an exploded
// grenade lasts.
TEST_F(Grenades, AGrenadeThatNeverTouchesTheRoadNeitherExplodesNorDisappears) {
    road({0, 0, 10}, "Untagged");
    SceneObject& g = drop({0, 0, 10});
    seconds(4.f);
    EXPECT_FALSE(g.getComponent<BombBlast>()->exploded());
    EXPECT_FALSE(g.getComponents<SphereCollider>()[1]->enabled());
    EXPECT_EQ(grenades().size(), 1u);
    EXPECT_TRUE(named("Explosion(Clone)").empty());
}

// The grenade comes down in the gap between two jeeps whose boxes start 1 unit to either side of
// it. The crate is as near as they are but lacks the tag, and the far jeep has the tag but lies
// out of reach.
TEST_F(Grenades, TheBlastWrecksEveryJeepInsideItOnceAndLogsEveryContact) {
    road();
    SceneObject& jeep = kinematic("Jeep", "Jeep", {1.5f, 0.6f, 10});
    // A second jeep built of two colliders leaves one wreck too.
    SceneObject& truck = kinematic("Jeep2", "Jeep", {-1.5f, 0.6f, 10});
    // Two colliders on one object can report two contacts, which must still lead to one wreck.
    truck.addComponent<BoxCollider>()->center = {0, 0.5f, 0};
    SceneObject& crate = kinematic("Crate", "Untagged", {0, 0.6f, 11.5f});
    SceneObject& farJeep = kinematic("FarJeep", "Jeep", {12, 0.6f, 10});
    Vec3 jeepAt = jeep.transform().position();
    // A Ref turns false once its object is destroyed, so it can still be asked after the blast,
    // when the plain references to the jeeps no longer may be used.
    Ref<SceneObject> jeepLeft = jeep, truckLeft = truck, crateLeft = crate, farLeft = farJeep;

    SceneObject& g = drop({0, 0, 10});
    auto* contacts = g.getComponent<TriggerCount>();
    for (int i = 0; i < 200 && !g.getComponent<BombBlast>()->exploded(); ++i) frames(1);
    // Long enough for the jeeps to go, yet short of the second after which the grenade itself is
    // removed, so `contacts` can still be read below.
    seconds(0.5f);

    EXPECT_FALSE(jeepLeft);
    EXPECT_FALSE(truckLeft);
    EXPECT_TRUE(crateLeft);
    EXPECT_TRUE(farLeft);
    auto wrecks = named("JeepWreck(Clone)");
    ASSERT_EQ(wrecks.size(), 2u);
    bool wreckWhereTheJeepStood = false;
    for (SceneObject* w : wrecks) {
        // The order in which wrecks appear is not assumed: it is enough that one of them stands at
        // the place saved before the blast.
        wreckWhereTheJeepStood |= (w->transform().position() - jeepAt).length() < 1e-4f;
        EXPECT_EQ(w->transform().rotation(), Quat::identity());
    }
    EXPECT_TRUE(wreckWhereTheJeepStood);
    // One contact for each object makes 4, one for each collider makes 5, and both pass. The log
    // is then compared with the counter and not with a fixed number.
    EXPECT_GE(contacts->count, 4) << "road, two jeeps (three colliders) and the crate";
    EXPECT_EQ(log.count("DestroyJeep"), contacts->count);
}

TEST_F(Grenades, AJeepInTheBlastGoesAfterATenthOfASecond) {
    road();
    SceneObject& jeep = kinematic("Jeep", "Jeep", {1.5f, 0.6f, 10});
    Ref<SceneObject> watch = jeep;
    SceneObject& g = drop({0, 0, 10});
    auto* bomb = g.getComponent<BombBlast>();
    for (int i = 0; i < 200 && !bomb->exploded(); ++i) frames(1);
    int waited = 0;
    // The blast sphere has only just come on, so its contacts may be heard some frames later.
    // Stopping at the first frame with a wreck gives the start of the interval to measure.
    while (!named("JeepWreck(Clone)").size() && waited < 20) {
        frames(1);
        ++waited;
    }
    ASSERT_FALSE(named("JeepWreck(Clone)").empty());
    double wrecked = now();
    EXPECT_TRUE(watch) << "the jeep lingers a moment";
    while (watch && now() < wrecked + 0.3) frames(1);
    EXPECT_FALSE(watch);
    // Both ends of the interval are seen only on frames, hence a tolerance of two frames, about
    // 0.03 seconds.
    EXPECT_NEAR(now() - wrecked, 0.1, 2 * kFrame);
}

TEST_F(Grenades, SoldiersTouchedByTheBlastDieAndCountAsHits) {
    road();
    // The return type is written out because a deduced one would drop the reference and return a
    // SceneObject by value.
    auto soldier = [&](const std::string& name, Vec3 at) -> SceneObject& {
        SceneObject& s = kinematic(name, "Enemy", at);
        s.addComponent<game::DamageManager>();
        return s;
    };
    // Seen from the landing point the soldiers stand about 1, 2.2 and 15 units away, so the first
    // two are within the radius of 3 and the third is not.
    SceneObject& near1 = soldier("Soldier1", {1, 0.6f, 10});
    SceneObject& near2 = soldier("Soldier2", {-2, 0.6f, 9});
    SceneObject& far = soldier("Soldier3", {0, 0.6f, 25});
    HitCounter::deathHitCounter = 0;
    SceneObject& g = drop({0, 0, 10});
    for (int i = 0; i < 200 && !g.getComponent<BombBlast>()->exploded(); ++i) frames(1);
    seconds(0.5f);
    // Dead soldiers are switched off and not destroyed, so the plain references may still be used
    // here.
    EXPECT_FALSE(near1.activeSelf());
    EXPECT_FALSE(near2.activeSelf());
    EXPECT_TRUE(far.activeSelf());
    EXPECT_EQ(HitCounter::deathHitCounter, 2);
}

}  // namespace
