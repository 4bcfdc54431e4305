// The rifle bullet: flight, ray casts along each frame's path, the push on
// the struck body, particles, and the report to the hit receivers.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "KitScene.h"
#include "platform/core/Log.h"
#include "platform/kit/HitReceiver.h"
#include "platform/kit/KitBullet.h"

namespace kit_test {
namespace {

// Notes what each OnHit call brings, as the game's receivers read it.
class HitLog : public HitReceiver {
public:
    // Values are copied out during the call, because the hit and the bullet arrive as references
    // and the bullet is removed once spent, before a test gets to read the log.
    struct Seen {
        Vec3 point, normal;
        float distance;
        std::string collider;
        bool body;
        Vec3 launch, direction;
        int damage, hitForce;
    };
    std::vector<Seen> seen;
    void OnHit(const RaycastHit& hit, KitBullet& b) override {
        // The initialisers fill Seen by position, so their order must match its fields. A hit
        // without an object is logged under an empty name instead of being dereferenced.
        seen.push_back({hit.point, hit.normal, hit.distance, hit.object() ? hit.object()->name() : "", hit.body != nullptr,
                        b.launchPoint(), b.flightDirection(), b.damage, b.hitForce});
    }
};

class ThrowingReceiver : public HitReceiver {
public:
    // Throws on each call, so a test can check that the exception stays inside the bullet's round
    // of receivers and reaches the log.
    void OnHit(const RaycastHit&, KitBullet&) override { throw std::runtime_error("broken receiver"); }
};

struct KitBulletTest : KitScene {
    // A bullet that starts flying at the next frame from `from` along `direction`.
    KitBullet& fire(Vec3 from, Vec3 direction, float speed = 400.f) {
        // The bullet does not move until the next engine step, so a caller may still set its
        // fields through the returned reference. That reference must not be used once the bullet
        // has been removed; tests that look later hold a Ref.
        SceneObject& b = object("Bullet", from);
        b.transform().setRotation(Quat::lookRotation(direction));
        auto* bullet = b.addComponent<KitBullet>();
        bullet->speed = speed;
        return *bullet;
    }
    // A thin wall standing across the z axis at `z`, with a receiver.
    HitLog& wall(float z, float thickness = 0.02f, const std::string& name = "Wall") {
        // The box is centred on z, so the bullet meets its near face half a thickness earlier: a
        // 0.02 wall at 50 is struck at 49.99. The receiver sits on the same object as the
        // collider.
        return *box(name, {0, 0, z}, {4, 4, thickness}).addComponent<HitLog>();
    }
    void flyFor(float seconds, float dt) {
        // Rounds up so that the flight is not cut short: 0.5 s at 5 fps is 2.5 frames and runs as
        // 3.
        int n = int(std::ceil(seconds / dt));
        frames(n, dt);
    }
};

// "The kit bullet flies, ray-casts, pushes the struck rigid body and calls
// OnHit on the hit receiver of the struck collider" - at whatever frame rate
// the device runs.
TEST_F(KitBulletTest, AThinBoxAcrossThePathIsHitAtAnyFrameRate) {
    // At 5 fps a 400 m/s bullet covers 80 m in one frame and at 240 fps about 1.7 m. Both are far
    // more than the plate's 0.02, so testing positions alone could step over it; the cast along
    // the path must find it.
    for (float fps : {5.f, 10.f, 24.f, 30.f, 60.f, 144.f, 240.f}) {
        SCOPED_TRACE("fps " + std::to_string(fps));
        HitLog& target = wall(50.f, 0.02f, "Plate");
        Ref<SceneObject> bullet = &fire({0, 0, 0}, Vec3::forward()).object();
        flyFor(0.5f, 1.f / fps);
        ASSERT_EQ(target.seen.size(), 1u);
        EXPECT_NEAR(target.seen[0].point.z, 49.99f, 1e-3f);
        EXPECT_NEAR(target.seen[0].distance, 49.99f, 1e-3f);
        EXPECT_FALSE(bullet) << "a spent bullet is removed";
        // The plate has to go before the next rate is tried, or the next bullet could strike the
        // old one and leave the new log empty.
        engine.destroy(&target.object());
        frames(1);
    }
}

TEST_F(KitBulletTest, OnHitGetsTheLaunchPointTheFlightDirectionAndTheDistanceFlown) {
    // As the rifle launches it: a copy spawned at the view's centre, then
    // turned to the aim direction before its first frame.
    SceneObject& original = engine.createTemplate("Bullet");
    auto* proto = original.addComponent<KitBullet>();
    proto->damage = 35;
    proto->hitForce = 120;
    const Vec3 launch{1, 2, 3};
    const Vec3 aim = Vec3{1, 0, 1}.normalized();
    HitLog& target = *box("Torso", launch + aim * 30.f, {1, 1, 1}).addComponent<HitLog>();
    // Turned to face the shot, so the near face is square to the flight: it lies 30 - 0.5 = 29.5
    // from the launch and its normal is exactly -aim.
    target.object().transform().setRotation(Quat::lookRotation(aim));

    // Spawned unturned on purpose: a bullet that fixed its direction at spawn would fly along +z
    // and miss the torso.
    SceneObject* copy = engine.spawn(original, launch, Quat::identity());
    ASSERT_TRUE(copy);
    copy->transform().setRotation(Quat::lookRotation(aim));
    frames(10);

    ASSERT_EQ(target.seen.size(), 1u);
    const HitLog::Seen& s = target.seen[0];
    expectNear(s.launch, launch, 1e-4f, "launch point");
    expectNear(s.direction, aim, 1e-4f, "flight direction");
    expectNear(s.point, launch + aim * 29.5f, 1e-3f, "hit point on the near face");
    expectNear(s.normal, -aim, 1e-3f, "surface normal");
    // The distance counts from the launch, not from the start of the last frame's ray. At about
    // 6.67 m a frame the hit falls in the fifth frame, whose own ray is only some 2.8 m long at
    // that point.
    EXPECT_NEAR(s.distance, Vec3::distance(launch, s.point), 1e-3f);
    EXPECT_EQ(s.collider, "Torso");
    EXPECT_EQ(s.damage, 35);
    EXPECT_EQ(s.hitForce, 120);
}

TEST_F(KitBulletTest, PushesTheStruckBodyAlongItsFlightScaledByItsHitForce) {
    struct Case {
        float mass;
        int hitForce;
    };
    // Against the first case, four times the mass must give a quarter of the speed, and three
    // times the force three times the speed.
    for (const Case c : {Case{1.f, 100}, Case{4.f, 100}, Case{1.f, 300}}) {
        SCOPED_TRACE("mass " + std::to_string(c.mass) + " hit force " + std::to_string(c.hitForce));
        SceneObject& crate = box("Crate", {0, 0, 20}, {1, 1, 1});
        auto* body = crate.addComponent<RigidBody>();
        body->mass = c.mass;
        // Without gravity the bullet's push is the only thing expected to set the crate moving.
        body->useGravity = false;
        auto& log = *crate.addComponent<HitLog>();
        fire({0, 0, 0}, Vec3::forward()).hitForce = c.hitForce;
        // The near face at 19.5 is reached in the third frame; the others leave time for a physics
        // step to turn the force into velocity.
        frames(6);
        ASSERT_EQ(log.seen.size(), 1u);
        EXPECT_TRUE(log.seen[0].body);
        // A force for one physics step: velocity change = F dt / m.
        float expected = float(c.hitForce) * engine.time().fixedDeltaTime() / c.mass;
        EXPECT_NEAR(body->velocity().z, expected, expected * 0.05f);
        EXPECT_NEAR(body->velocity().x, 0.f, 1e-3f);
        engine.destroy(&crate);
        frames(1);
    }
}

TEST_F(KitBulletTest, PassesThroughTheShootersOwnColliders) {
    SceneObject& player = object("Player", {0, 0, 0});
    player.setTag("Player");
    // The bullet starts behind the player at z = -1 and must cross both this box and the capsule
    // on the root. Each of the two objects has its own log, so a hit on either would show.
    auto& ownBody = *box("Body", {0, 0, 2}, {1, 2, 1}, &player).addComponent<HitLog>();
    auto& ownRig = *player.addComponent<HitLog>();
    player.addComponent<CapsuleCollider>();
    HitLog& target = wall(10.f);
    fire({0, 0, -1}, Vec3::forward());
    frames(5);
    EXPECT_TRUE(ownBody.seen.empty());
    EXPECT_TRUE(ownRig.seen.empty());
    ASSERT_EQ(target.seen.size(), 1u);
    // From z = -1 to the wall's face at 9.99 is 10.99: passing the shooter's colliders does not
    // restart the count.
    EXPECT_NEAR(target.seen[0].distance, 10.99f, 1e-3f);
}

TEST_F(KitBulletTest, StopsAtTheFirstColliderAndSkipsTriggers) {
    SceneObject& zone = object("Zone", {0, 0, 5});
    // Kept inactive while it is built, so the collider first becomes active with its final size
    // and already as a trigger.
    zone.setActive(false);
    auto* trigger = zone.addComponent<BoxCollider>();
    trigger->size = {4, 4, 1};
    trigger->isTrigger = true;
    auto& inZone = *zone.addComponent<HitLog>();
    zone.setActive(true);
    HitLog& front = wall(10.f, 0.02f, "Front");
    HitLog& back = wall(12.f, 0.02f, "Back");
    // One frame covers about 16.7 m here, so a single cast has the trigger and both walls in reach
    // and must pick the nearest solid one.
    fire({0, 0, 0}, Vec3::forward(), 1000.f);  // both walls lie within one frame's path
    frames(3);
    EXPECT_TRUE(inZone.seen.empty());
    EXPECT_EQ(front.seen.size(), 1u);
    EXPECT_TRUE(back.seen.empty());
}

TEST_F(KitBulletTest, CallsEveryEnabledReceiverOfTheStruckObjectOnly) {
    SceneObject& soldier = object("Soldier", {0, 0, 0});
    SceneObject& spine = box("Spine1", {0, 0, 10}, {1, 1, 1}, &soldier);
    auto& first = *spine.addComponent<HitLog>();
    // Added between the two logs, so the second log's entry shows that the calls went on after the
    // exception.
    auto& broken = *spine.addComponent<ThrowingReceiver>();
    auto& second = *spine.addComponent<HitLog>();
    auto& off = *spine.addComponent<HitLog>();
    off.setEnabled(false);
    auto& onRoot = *soldier.addComponent<HitLog>();
    // The head spans y 0.85 to 1.15, clear of the bullet's line at y = 0, so a call here could
    // come only from passing the spine's hit on to its children.
    auto& onChild = *box("Head", {0, 1, 0}, {0.3f, 0.3f, 0.3f}, &spine).addComponent<HitLog>();
    // Has to exist before the frames run, to catch what is logged during the hit.
    LogCapture log;
    fire({0, 0, 0}, Vec3::forward());
    frames(5);
    EXPECT_EQ(first.seen.size(), 1u);
    EXPECT_EQ(second.seen.size(), 1u) << "a broken receiver does not stop the others";
    EXPECT_TRUE(log.contains("broken receiver"));
    EXPECT_TRUE(broken.errorReported());
    EXPECT_TRUE(off.seen.empty());
    EXPECT_TRUE(onRoot.seen.empty());
    EXPECT_TRUE(onChild.seen.empty());
}

TEST_F(KitBulletTest, SpawnsTheReceiversParticlesBeforeItCallsIt) {
    SceneObject& blood = engine.createTemplate("Blood");
    SceneObject& spray = engine.createTemplate("Spray");
    SceneObject& dust = engine.createTemplate("Dust");  // the bullet's own, for walls

    // Notes which particles exist when it is called.
    class ParticleWitness : public HitReceiver {
    public:
        Engine* engine = nullptr;
        bool sawBlood = false, sawSpray = false;
        void OnHit(const RaycastHit&, KitBullet&) override {
            // Looked up inside the call, since a check after the frame could not tell which came
            // first. Spawned copies carry the "(Clone)" suffix, which keeps them apart from their
            // templates.
            sawBlood = engine->find("Blood(Clone)") != nullptr;
            sawSpray = engine->find("Spray(Clone)") != nullptr;
        }
    };
    auto& witness = *box("Torso", {0, 0, 10}, {1, 1, 1}).addComponent<ParticleWitness>();
    witness.engine = &engine;
    witness.hitParticle = &blood;
    witness.flowParticle = &spray;
    witness.hitParticleLifeTime = 2.f;
    witness.flowParticleLifeTime = 1.f;
    KitBullet& bullet = fire({0, 0, 0}, Vec3::forward());
    bullet.hitParticle = &dust;
    frames(3);

    EXPECT_TRUE(witness.sawBlood);
    EXPECT_TRUE(witness.sawSpray);
    EXPECT_EQ(engine.find("Dust(Clone)"), nullptr) << "the receiver's particles replace the bullet's own";
    SceneObject* hit = engine.find("Blood(Clone)");
    SceneObject* flow = engine.find("Spray(Clone)");
    ASSERT_TRUE(hit && flow);
    expectNear(hit->transform().position(), {0, 0, 9.5f}, 1e-3f, "hit particles at the hit point");
    expectNear(hit->transform().forward(), {0, 0, -1}, 1e-3f, "out of the surface");
    expectNear(flow->transform().position(), {0, 0, 9.5f}, 1e-3f, "flow particles on the bullet");
    expectNear(flow->transform().forward(), {0, 0, 1}, 1e-3f, "along the flight");

    // Brings the time since the hit to just over 1 s, past the spray's lifetime but short of the
    // blood's 2 s; the next run of frames passes that too.
    frames(int(1.1f / kFrame));
    EXPECT_EQ(engine.find("Spray(Clone)"), nullptr) << "flow particles last their lifetime";
    EXPECT_NE(engine.find("Blood(Clone)"), nullptr);
    frames(int(1.f / kFrame));
    EXPECT_EQ(engine.find("Blood(Clone)"), nullptr);
}

TEST_F(KitBulletTest, UsesItsOwnParticlesWhereNoReceiverBringsAny) {
    SceneObject& dust = engine.createTemplate("Dust");
    box("Ground", {0, 0, 10}, {4, 4, 1});  // no receiver at all
    KitBullet& bullet = fire({0, 0, 0}, Vec3::forward());
    bullet.hitParticle = &dust;
    bullet.particleLifeTime = 0.5f;
    frames(3);
    SceneObject* puff = engine.find("Dust(Clone)");
    ASSERT_TRUE(puff);
    expectNear(puff->transform().position(), {0, 0, 9.5f}, 1e-3f);
    frames(int(0.6f / kFrame));
    EXPECT_EQ(engine.find("Dust(Clone)"), nullptr);
}

TEST_F(KitBulletTest, AnUnspentBulletIsRemovedAfterItsLifeTime) {
    Ref<SceneObject> bullet = &fire({0, 0, 0}, Vec3::up(), 10.f).object();
    // Fired upwards, where nothing stands to be hit. The two runs bracket the limit: still there
    // at about 1.9 s, gone by about 2.1 s.
    bullet->getComponent<KitBullet>()->lifeTime = 2.f;
    frames(int(1.9f / kFrame));
    EXPECT_TRUE(bullet);
    frames(int(0.2f / kFrame));
    EXPECT_FALSE(bullet);
}

TEST_F(KitBulletTest, AnUnspentBulletIsRemovedBeyondItsRange) {
    KitBullet& b = fire({0, 0, 0}, Vec3::up(), 100.f);
    b.maxDistance = 50.f;
    // Taken while the bullet is alive; after its removal the Ref tests false, whereas b would
    // dangle.
    Ref<SceneObject> bullet = &b.object();
    frames(25);  // 41.7 m
    EXPECT_TRUE(bullet);
    frames(8);   // 55 m
    EXPECT_FALSE(bullet);
}

TEST_F(KitBulletTest, FliesStraightUnlessGivenADrop) {
    KitBullet& straight = fire({0, 0, 0}, Vec3::forward(), 100.f);
    KitBullet& dropping = fire({0, 10, 0}, Vec3::forward(), 100.f);
    dropping.gravity = 10.f;
    frames(60);  // one second of flight
    expectNear(straight.transform().position(), {0, 0, 100}, 0.01f, "straight");
    expectNear(straight.flightDirection(), Vec3::forward(), 1e-5f);
    // z = v t, y = y0 - g t^2 / 2, whatever the frame length
    expectNear(dropping.transform().position(), {0, 5, 100}, 0.05f, "dropped");
    // After one second the fall speed is 10 against 100 forwards, which gives the slope of the
    // expected direction.
    expectNear(dropping.flightDirection(), Vec3{0, -10, 100}.normalized(), 1e-3f, "turned along its path");
}

TEST_F(KitBulletTest, ADroppingBulletHitsWhereItsArcMeetsTheTarget) {
    for (float fps : {10.f, 60.f, 200.f}) {
        SCOPED_TRACE("fps " + std::to_string(fps));
        // The board reaches from y = -20 to 20, so a bullet with a wrong drop still hits it and
        // the height of the hit shows the error.
        HitLog& target = *box("Board", {0, 0, 100}, {1, 40, 0.05f}).addComponent<HitLog>();
        fire({0, 10, 0}, Vec3::forward(), 100.f).gravity = 10.f;
        flyFor(1.5f, 1.f / fps);
        ASSERT_EQ(target.seen.size(), 1u);
        // The board is reached after about 1 s, a drop of 5 from y = 10. The tolerance rules out
        // adding up speed times frame length: at 10 fps, updating the speed first would drop 5.5
        // and updating it last 4.5.
        EXPECT_NEAR(target.seen[0].point.y, 5.f, 0.1f);
        engine.destroy(&target.object());
        frames(1);
    }
}

}  // namespace
}  // namespace kit_test
