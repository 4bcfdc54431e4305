// Trigger and collision reports: who hears them, how often, and when not.
#include <algorithm>

#include "PhysicsScene.h"

namespace physics_test {
namespace {

using ContactTest = PhysicsScene;

// Takes a copy, so the log itself keeps its order. Used where the tests care who was heard but not
// in which order.
std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The ContactLog is part of the template, so each spawned copy brings a log of its own and the
// tests read it from the copy, not from here.
SceneObject& blastTemplate(Engine& engine, float radius) {
    SceneObject& blast = engine.createTemplate("Blast");
    auto* sphere = blast.addComponent<SphereCollider>();
    sphere->radius = radius;
    sphere->isTrigger = true;
    blast.addComponent<ContactLog>();
    return blast;
}

TEST_F(ContactTest, TriggerSpawnedOverThreeKinematicBodiesReportsEachOnce) {
    std::vector<ContactLog*> targets;
    for (const char* name : {"A", "B", "C"}) {
        // Read before the push, so the size is 0, 1, 2 and x becomes -1, 0, 1. The boxes stand at
        // -1.5, 0 and 1.5, all well inside the 3 m blast.
        float x = static_cast<float>(targets.size()) - 1.f;
        targets.push_back(&logOf(kinematicBox(name, {x * 1.5f, 0, 0}).object()));
    }
    SceneObject* blast = engine.spawn(blastTemplate(engine, 3), {0, 0, 0}, Quat::identity());
    // Ten steps with the overlap unchanged: a trigger that reported again while touching would
    // leave more than one entry per name.
    steps(10);
    EXPECT_EQ(sorted(blast->getComponent<ContactLog>()->triggers), (std::vector<std::string>{"A", "B", "C"}));
    for (ContactLog* t : targets) EXPECT_EQ(t->triggers, std::vector<std::string>{"Blast(Clone)"});
    EXPECT_TRUE(blast->getComponent<ContactLog>()->collisions.empty());
}

TEST_F(ContactTest, EachSpawnedCopyHasItsOwnTriggerAndDestroyedCopiesLeaveTheWorld) {
    ContactLog& left = logOf(kinematicBox("Left", {-10, 0, 0}).object());
    ContactLog& right = logOf(kinematicBox("Right", {10, 0, 0}).object());
    SceneObject& templ = blastTemplate(engine, 1);
    // Counted after the template is made, so the later differences come from the spawned copies
    // alone, whatever the template itself adds.
    size_t before = world.colliderCount();
    SceneObject* a = engine.spawn(templ, {-10, 0, 0}, Quat::identity());
    SceneObject* b = engine.spawn(templ, {10, 0, 0}, Quat::identity());
    steps(2);
    EXPECT_EQ(world.colliderCount(), before + 2);
    EXPECT_EQ(left.triggers, std::vector<std::string>{"Blast(Clone)"});
    EXPECT_EQ(right.triggers, std::vector<std::string>{"Blast(Clone)"});
    EXPECT_EQ(a->getComponent<ContactLog>()->triggers, std::vector<std::string>{"Left"});
    EXPECT_EQ(b->getComponent<ContactLog>()->triggers, std::vector<std::string>{"Right"});

    engine.destroy(a);
    RaycastHit hit;
    EXPECT_TRUE(world.raycast({-10, 5, 0}, Vec3::down(), 10, hit, true));  // gone only at the end of the frame
    // The copy's sphere has its top at y = 1 and the box inside it at y = 0.25, so a ray from
    // above meets the copy first. Once the copy is gone, the same ray gets through to "Left".
    EXPECT_EQ(hit.object(), a);
    steps(1);
    EXPECT_EQ(world.colliderCount(), before + 1);
    EXPECT_TRUE(world.raycast({-10, 5, 0}, Vec3::down(), 10, hit, true));
    EXPECT_EQ(hit.object()->name(), "Left");
}

TEST_F(ContactTest, ReportsReachTheColliderObjectAndTheBodyObject) {
    box("Road", {0, -0.5f, 0}, {20, 1, 20}, "Road");
    SceneObject& jeep = object("Jeep", {0, 1, 0});
    jeep.addComponent<RigidBody>();
    // The position is local to the jeep: 1 - 0.5 puts the wheel at y = 0.5, its underside 0.2 m
    // above the road. The jeep has the body but no collider, the wheel the collider but no body,
    // so one landing has to reach two objects.
    SceneObject& wheel = object("Wheel", {0, -0.5f, 0}, &jeep);
    wheel.addComponent<SphereCollider>()->radius = 0.3f;
    ContactLog& jeepLog = logOf(jeep);
    ContactLog& wheelLog = logOf(wheel);
    steps(60);
    EXPECT_EQ(jeepLog.collisions, std::vector<std::string>{"Road"});
    EXPECT_EQ(wheelLog.collisions, std::vector<std::string>{"Road"});
    EXPECT_EQ(jeepLog.reports.front().collider->object().name(), "Road");
}

TEST_F(ContactTest, TouchThatEndsAndBeginsAgainIsReportedAgain) {
    SceneObject& gate = object("Gate", {0, 0, 0});
    auto* zone = gate.addComponent<BoxCollider>();
    zone->isTrigger = true;
    ContactLog& gateLog = logOf(gate);
    RigidBody& train = kinematicBox("Train", {0, 0, 0});
    steps(3);
    train.transform().setPosition({10, 0, 0});
    // The steps in between let the world see the two apart. Without them the train would be back
    // before any step ran, and there would be no second beginning to report.
    steps(5);
    train.transform().setPosition({0, 0, 0});
    steps(5);
    // Exactly two entries also means that the steps spent touching added nothing.
    EXPECT_EQ(gateLog.triggers, (std::vector<std::string>{"Train", "Train"}));
}

TEST_F(ContactTest, TriggerWithoutBodiesOnEitherSideStaysSilent) {
    SceneObject& zone = object("Zone", {0, 0, 0});
    zone.addComponent<SphereCollider>()->isTrigger = true;
    ContactLog& zoneLog = logOf(zone);
    // The rock sits right in the zone but has only a collider. One RigidBody on either side would
    // make this pair report, as it does in the other trigger tests.
    SceneObject& rock = box("Rock", {0, 0, 0}, {1, 1, 1});
    ContactLog& rockLog = logOf(rock);
    steps(5);
    EXPECT_TRUE(zoneLog.triggers.empty());
    EXPECT_TRUE(rockLog.triggers.empty());
}

TEST_F(ContactTest, KinematicBodiesMakeNoCollisionsWithStaticOnes) {
    box("Wall", {0, 0, 0}, {2, 2, 2});
    // The wall fills x from -1 to 1, so the tank starts deep inside it. The overlap is certain,
    // and the silence comes from the pairing of kinematic with static.
    RigidBody& tank = kinematicBox("Tank", {0.5f, 0, 0});
    ContactLog& tankLog = logOf(tank.object());
    steps(5);
    EXPECT_TRUE(tankLog.collisions.empty());
}

// Deactivates whatever it touches first.
class Crusher : public Component {
public:
    void onTriggerEnter(Collider& other) override { other.object().setActive(false); }
};

TEST_F(ContactTest, ObjectDeactivatedByAnEarlierReportHearsNothing) {
    // The soldier's log stays empty only if the crusher hears the contact first and the soldier is
    // checked for being active just before its own turn, not when the contact was gathered.
    SceneObject& crusher = object("Crusher", {0, 0, 0});
    crusher.addComponent<SphereCollider>()->isTrigger = true;
    crusher.addComponent<Crusher>();
    RigidBody& soldier = kinematicBox("Soldier", {0, 0, 0});
    ContactLog& soldierLog = logOf(soldier.object());
    steps(3);
    EXPECT_FALSE(soldier.object().activeInHierarchy());
    EXPECT_TRUE(soldierLog.triggers.empty());
}

// Switches its own object off when anything touches it (a soldier dying).
class Dies : public Component {
public:
    void onTriggerEnter(Collider&) override { object().setActive(false); }
};

TEST_F(ContactTest, TheOtherSideHearsAContactAfterTheFirstSwitchedItselfOff) {
    // The soldiers stand before the grenade lands, as in a level.
    const Vec3 places[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    int n = 0;
    // All four stand 1 m from the centre, well inside the 3 m sphere, so they touch in the same
    // step and each switches itself off while reports are still being handed out.
    for (Vec3 at : places) {
        RigidBody& soldier = kinematicBox("Soldier" + std::to_string(n++), at);
        soldier.object().addComponent<Dies>();
    }
    SceneObject& blast = object("Blast", {0, 0, 0});
    blast.addComponent<SphereCollider>()->radius = 3;
    blast.getComponent<SphereCollider>()->isTrigger = true;
    ContactLog& blastLog = logOf(blast);
    steps(3);
    std::vector<std::string> heard = blastLog.triggers;
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"Soldier0", "Soldier1", "Soldier2", "Soldier3"}))
        << "every soldier's contact reaches the blast, whichever side heard first";
    // The lookup by name no longer returns the soldiers once they are inactive, which shows that
    // each of them heard its contact as well.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(engine.find("Soldier" + std::to_string(i)));
}

TEST_F(ContactTest, ObjectDestroyedBeforeTheStepMakesNoContacts) {
    SceneObject& zone = object("Checkpoint", {0, 0, 0});
    zone.addComponent<BoxCollider>()->isTrigger = true;
    ContactLog& zoneLog = logOf(zone);
    RigidBody& enemy = kinematicBox("Enemy", {0, 0, 0});
    // The object lives on until the end of the frame and a ray could still find it, but the step
    // in that same frame must already leave it out of the contacts.
    engine.destroy(&enemy.object());
    steps(3);
    EXPECT_TRUE(zoneLog.triggers.empty());
}

TEST_F(ContactTest, DisabledListenersAndListenersWithoutTheHookAreSkipped) {
    SceneObject& zone = object("Zone", {0, 0, 0});
    zone.addComponent<SphereCollider>()->isTrigger = true;
    ContactLog& off = logOf(zone);
    // Only the log is switched off. The zone's collider stays in the world, so the visitor still
    // hears the contact from its own side.
    off.setEnabled(false);
    RigidBody& visitor = kinematicBox("Visitor", {0, 0, 0});
    ContactLog& on = logOf(visitor.object());
    steps(3);
    EXPECT_TRUE(off.triggers.empty());
    EXPECT_EQ(on.triggers, std::vector<std::string>{"Zone"});
}

// Throws on every contact: the engine's guard reports it and the step goes on.
class Faulty : public Component {
public:
    void onTriggerEnter(Collider&) override { throw std::runtime_error("broken listener"); }
};

TEST_F(ContactTest, AThrowingListenerDoesNotStopTheOthers) {
    SceneObject& zone = object("Zone", {0, 0, 0});
    zone.addComponent<SphereCollider>()->isTrigger = true;
    // Added before the log on the same object, so the exception comes from the listener ahead of
    // the one that must still hear.
    auto* faulty = zone.addComponent<Faulty>();
    ContactLog& after = logOf(zone);
    kinematicBox("Visitor", {0, 0, 0});
    steps(2);
    EXPECT_TRUE(faulty->errorReported());
    EXPECT_EQ(after.triggers, std::vector<std::string>{"Visitor"});
}

TEST_F(ContactTest, BlastSphereEnabledOnLandingReachesTheSoldiersRoot) {
    // A grenade: its blast sphere is switched on when it hits the road.
    box("Road", {0, -0.5f, 0}, {20, 1, 20}, "Road");
    SceneObject& soldier = object("Soldier", {1, 0, 0});
    // Frozen rather than kinematic: gravity would otherwise pull the body down, and the soldier
    // has to stand still until the blast.
    soldier.addComponent<RigidBody>()->freezeAll();
    SceneObject& spine = object("Spine1", {0, 1, 0}, &soldier);
    spine.addComponent<BoxCollider>()->size = {0.4f, 0.6f, 0.3f};
    // The log sits on the root, while the only collider is on the spine. The report has to climb
    // from the collider's object to the body's object.
    ContactLog& soldierLog = logOf(soldier);

    RigidBody& grenade = ball("Grenade", {0, 0.3f, 0}, 0.1f);
    grenade.object().setTag("Bomb");
    // A second sphere on the grenade. The first, 0.1 m in radius, is solid and lands on the road;
    // this one only senses, and must do nothing while disabled.
    auto* blast = grenade.object().addComponent<SphereCollider>();
    blast->radius = 3;
    blast->isTrigger = true;
    blast->setEnabled(false);
    // The underside starts 0.2 m above the road and needs about 0.2 s to land; twenty steps are
    // 0.4 s.
    steps(20);
    EXPECT_TRUE(soldierLog.triggers.empty());
    blast->setEnabled(true);
    grenade.freezeAll();
    steps(2);
    EXPECT_EQ(soldierLog.triggers, std::vector<std::string>{"Grenade"});
}

TEST_F(ContactTest, CapsuleWithRadiusZeroMakesNoContacts) {
    box("Road", {0, -0.5f, 0}, {20, 1, 20}, "Road");
    SceneObject& limb = object("Limb", {0, 2, 0});
    auto* capsule = limb.addComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    // The height is just twice the radius, so the capsule is a plain ball of 0.5 m and the 0.2 m
    // probe lies wholly inside it.
    capsule->height = 1.f;
    capsule->direction = 0;
    ContactLog& limbLog = logOf(limb);

    // A trigger on a body overlapping it is heard while the radius is set.
    RigidBody& probe = kinematicBox("Probe", {0, 2, 0}, {0.2f, 0.2f, 0.2f});
    probe.object().getComponent<BoxCollider>()->isTrigger = true;
    steps(2);
    EXPECT_EQ(limbLog.triggers, std::vector<std::string>{"Probe"});
    RaycastHit hit;
    // The probe is a trigger in the same place and is skipped by default, so the ray reports the
    // limb.
    ASSERT_TRUE(world.raycast({0, 2, -5}, Vec3::forward(), 10, hit));
    EXPECT_EQ(hit.object(), &limb);

    capsule->radius = 0;
    // The probe has to leave for a few steps, so that the old contact is over and a return could
    // count as a new one.
    probe.transform().setPosition({0, 10, 0});
    steps(5);
    probe.transform().setPosition({0, 2, 0});
    RigidBody& rock = ball("Rock", {0, 3, 0}, 0.2f);
    ContactLog& rockLog = logOf(rock.object());
    // 1.6 s, while the rock needs about 0.75 s to fall the 2.8 m to the road, straight through the
    // place of the limb.
    steps(80);
    EXPECT_EQ(limbLog.triggers, std::vector<std::string>{"Probe"});  // nothing new
    EXPECT_EQ(rockLog.collisions, std::vector<std::string>{"Road"});  // fell straight through
    EXPECT_FALSE(world.raycast({0, 2, -5}, Vec3::forward(), 10, hit));

    // Only the field changes and the probe stays put. The shape comes back around it, and that
    // counts as a new touch.
    capsule->radius = 0.5f;
    steps(2);
    EXPECT_EQ(limbLog.triggers, (std::vector<std::string>{"Probe", "Probe"}));
}

TEST_F(ContactTest, FastRocketTriggerHitsAThinTargetBetweenTwoSteps) {
    RigidBody& target = kinematicBox("Tank", {0, 0, 10}, {2, 2, 0.2f});
    ContactLog& targetLog = logOf(target.object());
    SceneObject& rocket = object("Rocket", {0, 0, 0});
    auto* body = rocket.addComponent<RigidBody>();
    body->useGravity = false;
    auto* fuse = rocket.addComponent<SphereCollider>();
    fuse->radius = 0.2f;
    fuse->isTrigger = true;
    ContactLog& rocketLog = logOf(rocket);
    body->setVelocity({0, 0, 170});  // 3.4 m per step: never overlapping the tank at a step
    steps(6);
    // Six steps of 3.4 m end near z = 20, so the target was passed and did not hold the trigger
    // back.
    EXPECT_GT(rocket.transform().position().z, 15.f);
    EXPECT_EQ(rocketLog.triggers, std::vector<std::string>{"Tank"});
    EXPECT_EQ(targetLog.triggers, std::vector<std::string>{"Rocket"});
}

TEST_F(ContactTest, FastGrenadeDoesNotFallThroughTheRoad) {
    box("Road", {0, -0.05f, 0}, {20, 0.1f, 20}, "Road");
    RigidBody& grenade = ball("Grenade", {0, 3, 0}, 0.08f);
    ContactLog& log = logOf(grenade.object());
    // 1.2 m per step takes the ball from 3 to about 1.8, 0.6 and then -0.6. A look at the end of
    // each step alone would find it above the 0.1 m road and then below it.
    grenade.setVelocity({0, -60, 0});
    steps(30);
    EXPECT_GT(grenade.transform().position().y, 0.f);
    EXPECT_EQ(log.collisions, std::vector<std::string>{"Road"});
}

// A thrown grenade whose collider sits above its pivot, skimming a thin road:
// the fast-motion guard must sweep the collider's path, not the pivot's, or
// the grenade hangs over the road without ever touching it.
TEST_F(ContactTest, AFastBodyWithAnOffCentreColliderLandsAndReportsTheContact) {
    box("Road", {0, -0.05f, 0}, {8, 0.1f, 820}, "Road");
    // The sphere's underside starts at 1.2 + 0.045 - 0.05 = 1.195 m and reaches the road after
    // about a quarter of a second, some 5 m along.
    SceneObject& o = object("Grenade", {0, 1.2f, 0});
    auto* sphere = o.addComponent<SphereCollider>();
    sphere->radius = 0.05f;
    sphere->center = {0, 0.045f, 0};
    RigidBody& grenade = *o.addComponent<RigidBody>();
    ContactLog& log = logOf(o);
    grenade.setVelocity(Vec3(0, -4, 21));
    steps(60);
    EXPECT_EQ(log.collisions, std::vector<std::string>{"Road"});
    // The throw starts at about 21.4 m/s and gravity adds to that, so a speed below 21 means the
    // road has slowed the grenade.
    EXPECT_LT(grenade.velocity().length(), 21.f);
}

}  // namespace
}  // namespace physics_test
