// Ray casts, sphere casts and overlaps, including compound bodies whose
// colliders sit on child bones.
#include "PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace physics_test {
namespace {

// A soldier: body on the root, torso box on "Spine1", head capsule on "Head".
struct Soldier {
    // Carries the only body. The colliders on the bones below belong to it, so a hit on either of
    // them names this object's body.
    SceneObject* root;
    SceneObject* spine;
    SceneObject* head;
    BoxCollider* torso;
    CapsuleCollider* skull;
};

struct RaycastTest : PhysicsScene {
    // The offsets add up along the chain: the spine is 1.2 m above the root and the head 0.5 m
    // above the spine, at 1.7 m. The torso spans 0.9 to 1.5 m and the skull 1.55 to 1.85 m, so
    // rays at 1.2 and 1.7 m each meet just one of them.
    Soldier soldierAt(Vec3 position) {
        Soldier s{};
        s.root = &object("Soldier", position);
        // Kinematic, so gravity leaves the soldier where a test puts it.
        s.root->addComponent<RigidBody>()->isKinematic = true;
        s.spine = &object("Spine1", {0, 1.2f, 0}, s.root);
        s.torso = s.spine->addComponent<BoxCollider>();
        s.torso->size = {0.5f, 0.6f, 0.3f};
        s.head = &object("Head", {0, 0.5f, 0}, s.spine);
        s.skull = s.head->addComponent<CapsuleCollider>();
        s.skull->radius = 0.12f;
        s.skull->height = 0.3f;
        return s;
    }
};

TEST_F(RaycastTest, RayIntoASoldierReturnsTheChildColliderHitFirst) {
    Soldier s = soldierAt({0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 1.2f, 0}, Vec3::forward(), 100, hit));
    EXPECT_EQ(hit.collider, s.torso);
    // The hit names the bone that holds the collider, while the body comes from the root above it.
    EXPECT_EQ(hit.object()->name(), "Spine1");
    EXPECT_EQ(hit.body, s.root->getComponent<RigidBody>());
    EXPECT_NEAR(hit.distance, 10.f - 0.15f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.85f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);

    ASSERT_TRUE(world.raycast({0, 1.7f, 0}, Vec3::forward(), 100, hit));
    EXPECT_EQ(hit.collider, s.skull);
    EXPECT_NEAR(hit.distance, 10.f - 0.12f, 1e-3f);

    // From above the head goes first, then the torso below it.
    std::vector<RaycastHit> all = world.raycastAll({0, 5, 10}, Vec3::down(), 10);
    // Nearest first: the skull's top at 1.85 m is 3.15 m below the start, the torso's top at 1.5 m
    // is 3.5 m below.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, s.skull);
    EXPECT_EQ(all[1].collider, s.torso);
    EXPECT_LT(all[0].distance, all[1].distance);
}

TEST_F(RaycastTest, CompoundFollowsAnimatedChildBones) {
    Soldier s = soldierAt({0, 0, 10});
    // Lets the physics world take in the first pose, so that the lean has to reach colliders it
    // already knows.
    steps(1);
    s.head->transform().setLocalPosition({0.6f, 0.5f, 0});  // the head leans aside
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0.6f, 1.7f, 0}, Vec3::forward(), 100, hit));
    EXPECT_EQ(hit.collider, s.skull);
    // The old place of the head must be empty. At 1.7 m the ray also clears the torso, which ends
    // at 1.5 m.
    EXPECT_FALSE(world.raycast({0, 1.7f, 0}, Vec3::forward(), 100, hit));
}

// Physics brings over only what moved since it last looked: every way of
// moving must still reach it, through parents too, with or without a step
// in between.
TEST_F(RaycastTest, CollidersAreHitWhereverTheirParentsMovedThem) {
    SceneObject& post = object("Post", {0, 0, 10});
    SceneObject& sign = box("Sign", {0, 0, 0}, {1, 1, 0.2f});
    // With false the sign keeps its local position instead of its world one: local zero puts it on
    // the post at z = 10.
    sign.transform().setParent(&post.transform(), false);
    Soldier s = soldierAt({0, 0, 20});
    SceneObject& squad = object("Squad", {0, 0, 0});
    s.root->transform().setParent(&squad.transform());
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 0, 0}, Vec3::forward(), 50, hit));
    EXPECT_EQ(hit.object(), &sign);
    steps(1);

    post.transform().setPosition({5, 0, 10});  // the static sign goes with its post
    engine.step(0.001f);                       // a frame without a fixed step
    ASSERT_TRUE(world.raycast({0, 1.2f, 0}, Vec3::forward(), 50, hit));
    EXPECT_EQ(hit.collider, s.torso) << "the sign has gone from in front of the soldier";
    ASSERT_TRUE(world.raycast({5, 0, 0}, Vec3::forward(), 50, hit));
    EXPECT_EQ(hit.object(), &sign);

    squad.transform().setPosition({-3, 0, 0});  // the kinematic soldier goes with its squad
    steps(1);
    // Written as a pair because another hit would be allowed; the hit is looked at only if the ray
    // found something, since a miss need not fill it in.
    EXPECT_FALSE(world.raycast({0, 1.2f, 0}, Vec3::forward(), 50, hit) && hit.collider == s.torso);
    ASSERT_TRUE(world.raycast({-3, 1.2f, 0}, Vec3::forward(), 50, hit));
    EXPECT_EQ(hit.collider, s.torso);

    // The soldier is 20 m ahead of the squad, which stands at x = -3. A quarter turn swings him to
    // its right, to x = -3 + 20 = 17, and his 0.3 m depth now lies along x.
    squad.transform().rotate({0, 90, 0});  // turns the soldier round the squad's origin to x = 17
    s.spine->transform().setLocalPosition({0, 1.6f, 0});
    steps(1);
    ASSERT_TRUE(world.raycast({0, 1.6f, 0}, Vec3::right(), 50, hit));
    EXPECT_EQ(hit.collider, s.torso);
    EXPECT_NEAR(hit.point.x, 17.f - 0.15f, 0.02f);
    // Only the spine was raised, to 1.6 m. The head keeps its local 0.5 m and so has to turn up at
    // 2.1 m.
    ASSERT_TRUE(world.raycast({0, 2.1f, 0}, Vec3::right(), 50, hit));
    EXPECT_EQ(hit.collider, s.skull) << "the head rides on the raised spine";
}

TEST_F(RaycastTest, RotatedAndScaledObjectsAreHitWhereTheyAre) {
    SceneObject& plank = box("Plank", {0, 0, 5}, {4, 0.2f, 0.2f});
    plank.transform().setEulerAngles({0, 0, 90});  // standing upright
    // The scale works along the plank's own axis, which the turn has set upright: 4 m * 2 reaches
    // 4 m up and down. That is why 3.5 hits and 4.5 misses, and why nothing is left at x = 1.
    plank.transform().setLocalScale({2, 1, 1});    // 8 m tall
    RaycastHit hit;
    EXPECT_TRUE(world.raycast({0, 3.5f, 0}, Vec3::forward(), 10, hit));
    EXPECT_FALSE(world.raycast({0, 4.5f, 0}, Vec3::forward(), 10, hit));
    EXPECT_FALSE(world.raycast({1.f, 0, 0}, Vec3::forward(), 10, hit));
}

TEST_F(RaycastTest, MaxDistanceTriggersAndDirectionLength) {
    box("Wall", {0, 0, 10}, {4, 4, 1});
    SceneObject& zone = object("Zone", {0, 0, 5});
    auto* sphere = zone.addComponent<SphereCollider>();
    sphere->isTrigger = true;
    RaycastHit hit;
    // The wall's near face is at 9.5 m, just out of reach. The zone lies on the way but is a
    // trigger, which queries skip unless asked.
    EXPECT_FALSE(world.raycast({0, 0, 0}, Vec3::forward(), 9, hit));
    ASSERT_TRUE(world.raycast({0, 0, 0}, Vec3{0, 0, 20}, 50, hit));  // any direction length
    EXPECT_EQ(hit.object()->name(), "Wall");
    // The distance is in metres, not in lengths of the direction, though that vector is 20 long.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    ASSERT_TRUE(world.raycast({0, 0, 0}, Vec3::forward(), 50, hit, true));
    EXPECT_EQ(hit.collider, sphere);
    EXPECT_EQ(world.raycastAll({0, 0, 0}, Vec3::forward(), 50).size(), 1u);
    EXPECT_EQ(world.raycastAll({0, 0, 0}, Vec3::forward(), 50, true).size(), 2u);
    // A zero direction points nowhere and gives no hit.
    EXPECT_FALSE(world.raycast({0, 0, 0}, Vec3{}, 50, hit));
    EXPECT_TRUE(world.linecast({0, 0, 0}, {0, 0, 20}, hit));
    EXPECT_FALSE(world.linecast({0, 0, 0}, {0, 0, 9}, hit));
    EXPECT_FALSE(world.raycast({0, 0, 10}, Vec3::down(), 1, hit));  // from inside the wall
}

TEST_F(RaycastTest, CollidersAddedDisabledOrChangedThisFrameAreSeenByQueries) {
    SceneObject& crate = box("Crate", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    // No step runs in this test, so each query has to pick up the latest changes by itself.
    EXPECT_TRUE(world.raycast({0, 0, 0}, Vec3::forward(), 10, hit));
    crate.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(world.raycast({0, 0, 0}, Vec3::forward(), 10, hit));
    // Switched on again so that the last miss can only come from the inactive object, not from the
    // collider.
    crate.getComponent<BoxCollider>()->setEnabled(true);
    crate.setActive(false);
    EXPECT_FALSE(world.raycast({0, 0, 0}, Vec3::forward(), 10, hit));
}

TEST_F(RaycastTest, SphereCastAndOverlapSphereFindNearbyColliders) {
    SceneObject& near = box("Near", {0.4f, 0, 5}, {0.2f, 0.2f, 0.2f});
    box("Far", {0, 0, 30}, {1, 1, 1});
    Soldier s = soldierAt({3, 0, 0});
    RaycastHit hit;
    EXPECT_FALSE(world.raycast({0, 0, 0}, Vec3::forward(), 20, hit));  // the thin ray slips by
    ASSERT_TRUE(world.sphereCast({0, 0, 0}, 0.5f, Vec3::forward(), 20, hit));
    EXPECT_EQ(hit.object(), &near);
    // The distance is how far the sphere's centre travels. It touches the box's near edge, 0.3 m
    // aside at z = 4.9, when it is sqrt(0.25 - 0.09) = 0.4 m short of it: 4.9 - 0.4 = 4.5.
    EXPECT_NEAR(hit.distance, 5.f - 0.1f - 0.5f * std::sqrt(1.f - 0.3f * 0.3f / 0.25f), 0.05f);

    // The centre at 1.4 m lies inside the torso, and the skull begins 0.15 m above it, so both are
    // within reach.
    std::vector<Collider*> found = world.overlapSphere({3, 1.4f, 0}, 0.5f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], s.torso);
    EXPECT_EQ(found[1], s.skull);
    EXPECT_TRUE(world.overlapSphere({0, 10, 0}, 1).empty());
}

// The broadphase keeps a running body's box a little ahead of it; queries
// there must still miss, since only the shapes themselves are hit.
TEST_F(RaycastTest, QueriesJustAheadOfARunningSoldierMissIt) {
    Soldier s = soldierAt({0, 0, 10});
    RaycastHit hit;
    for (int step = 1; step <= 8; ++step) {
        const float x = 0.1f * static_cast<float>(step);
        s.root->transform().setPosition({x, 0, 10});
        steps(1);
        const float face = x + 0.25f;  // the torso's leading side
        for (float ahead : {0.03f, 0.08f, 0.15f}) {
            SCOPED_TRACE("step " + std::to_string(step) + ", " + std::to_string(ahead) + " m ahead");
            EXPECT_FALSE(world.raycast({face + ahead, 1.2f, 0}, Vec3::forward(), 20, hit));
            EXPECT_TRUE(world.raycastAll({face + ahead, 1.2f, 0}, Vec3::forward(), 20).empty());
            EXPECT_FALSE(world.sphereCast({face + ahead + 0.01f, 1.2f, 0}, 0.01f, Vec3::forward(), 20, hit));
            EXPECT_TRUE(world.overlapSphere({face + ahead + 0.01f, 1.2f, 10}, 0.01f).empty());
        }
        ASSERT_TRUE(world.raycast({face - 0.05f, 1.2f, 0}, Vec3::forward(), 20, hit));
        EXPECT_EQ(hit.collider, s.torso);
    }
}

// Each kind of collider, standing alone and as a soldier's hit box: its
// shape grown or moved after it was placed is what queries see from the
// next step on (fields are read as the world is brought up to date).
TEST_F(RaycastTest, ShapesChangedAfterTheyWerePlacedAreSeenByQueries) {
    struct Case {
        const char* kind;
        std::function<Collider*(SceneObject&)> add;    // a collider reaching 0.5 m to each side
        std::function<void(Collider&)> reachFurther;   // now reaching past 1.5 m to the right
    };
    const std::vector<Case> cases = {
        {"box", [](SceneObject& o) { return o.addComponent<BoxCollider>(); },
         [](Collider& c) { static_cast<BoxCollider&>(c).center = {1.5f, 0, 0}; }},
        {"sphere", [](SceneObject& o) { return o.addComponent<SphereCollider>(); },
         [](Collider& c) { static_cast<SphereCollider&>(c).radius = 2.f; }},
        {"capsule",
         [](SceneObject& o) {
             auto* capsule = o.addComponent<CapsuleCollider>();
             capsule->height = 1.f;
             return capsule;
         },
         [](Collider& c) {
             auto& capsule = static_cast<CapsuleCollider&>(c);
             capsule.direction = 0;  // lies along x
             capsule.height = 4.f;
         }},
    };
    float z = 5;
    for (const Case& test : cases)
        for (bool onSoldier : {false, true}) {
            SCOPED_TRACE(std::string(test.kind) + (onSoldier ? " on a soldier" : " alone"));
            z += 5;
            SceneObject* holder = &object(test.kind, {0, 0, z});
            if (onSoldier) {
                holder->addComponent<RigidBody>()->isKinematic = true;
                holder = &object("Bone", {0, 0, 0}, holder);
            }
            Collider* collider = test.add(*holder);
            steps(1);
            RaycastHit hit;
            const Vec3 right{1.2f, 0, 0};
            EXPECT_FALSE(world.raycast(right + Vec3{0, 0, z - 3}, Vec3::forward(), 6, hit));
            test.reachFurther(*collider);
            steps(1);
            ASSERT_TRUE(world.raycast(right + Vec3{0, 0, z - 3}, Vec3::forward(), 6, hit));
            EXPECT_EQ(hit.collider, collider);
        }
}

TEST_F(RaycastTest, BoundsAndClosestPointFollowTheCollider) {
    SceneObject& o = object("Barrel", {1, 2, 3});
    auto* capsule = o.addComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 3;
    capsule->direction = 2;
    // The offset lifts the centre from y = 2 to y = 3. Direction 2 lays the capsule along z, so
    // half its height, 1.5 m, shows in z and its radius in x and y.
    capsule->center = {0, 1, 0};
    Bounds b = capsule->bounds();
    EXPECT_NEAR(b.center.y, 3.f, 1e-5f);
    EXPECT_NEAR(b.extents.z, 1.5f, 1e-5f);
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f);
    Vec3 p = capsule->closestPoint({1, 10, 3});
    // The point is straight above, so the nearest surface is the centre's height plus the radius,
    // 3 + 0.5.
    EXPECT_NEAR(p.y, 3.5f, 1e-4f);
    EXPECT_EQ(capsule->closestPoint({1, 3, 3.5f}), (Vec3{1, 3, 3.5f}));  // inside
}

// Hit boxes of two soldiers enabled in turn (one of each, then the next):
// each body's bounds must still take in every moved box, or a ray through
// the far-flung arm would miss it.
TEST_F(RaycastTest, ArmsOfSoldiersBuiltInTurnAreHitWhereverTheySwing) {
    SceneObject& a = object("SoldierA", {0, 0, 10});
    SceneObject& b = object("SoldierB", {6, 0, 10});
    for (SceneObject* root : {&a, &b}) root->addComponent<RigidBody>()->isKinematic = true;
    std::vector<SceneObject*> arms;
    for (int part = 0; part < 3; ++part)
        for (SceneObject* root : {&a, &b}) {
            SceneObject& arm = object("Arm" + std::to_string(part), {0, 1.f + 0.4f * static_cast<float>(part), 0}, root);
            arm.addComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
            arms.push_back(&arm);
        }
    steps(1);
    RaycastHit hit;
    for (int swing = 1; swing <= 3; ++swing) {
        // Every arm reaches further out along x each step, the last the furthest.
        for (size_t i = 0; i < arms.size(); ++i)
            arms[i]->transform().setLocalPosition({static_cast<float>(swing) * (i + 2 >= arms.size() ? 2.f : 0.5f),
                                                   1.f + 0.4f * static_cast<float>(i / 2), 0});
        steps(1);
        for (size_t i = arms.size() - 2; i < arms.size(); ++i) {
            Vec3 arm = arms[i]->transform().position();
            ASSERT_TRUE(world.raycast({arm.x, arm.y, 0}, Vec3::forward(), 20, hit)) << "swing " << swing;
            EXPECT_EQ(&hit.collider->object(), arms[i]);
        }
    }
}

// Walking soldiers whose bones are posed every frame and whose world poses
// nobody reads between the checks (as in a headless crowd): their hit boxes
// are still where their bones put them, through turns, bobs and scalings in
// the chain, of the body and of what carries it; two soldiers built alike
// but posed apart each keep their own.
struct PosedSoldier {
    SceneObject* root;
    SceneObject* model;
    SceneObject* hips;
    SceneObject* spine;
    SceneObject* arm;
    SphereCollider* hand;
};

TEST_F(RaycastTest, HitBoxesFollowTheirBonesWhileNothingElseLooksAtThem) {
    SceneObject& squad = object("Squad", {0, 0, 0});
    auto soldier = [&](float x) {
        PosedSoldier s{};
        s.root = &object("Soldier", {x, 0, 0}, &squad);
        s.root->addComponent<RigidBody>()->isKinematic = true;
        s.model = &object("Model", {0, 0, 0}, s.root);
        s.model->transform().setLocalEulerAngles({0, 30, 0});
        s.hips = &object("Hips", {0, 0.9f, 0}, s.model);
        s.hips->addComponent<BoxCollider>()->size = {0.4f, 0.3f, 0.3f};
        s.spine = &object("Spine", {0, 0.2f, 0}, s.hips);
        s.arm = &object("Arm", {0.3f, 0.5f, 0}, s.spine);
        s.hand = s.arm->addComponent<SphereCollider>();
        s.hand->radius = 0.1f;
        s.hand->center = {0, -0.25f, 0};
        return s;
    };
    const PosedSoldier soldiers[] = {soldier(0), soldier(3)};
    steps(1);

    // Three rays through where each hand should be, one along each axis.
    auto expectHandsInPlace = [&](const char* when) {
        for (const PosedSoldier& s : soldiers) {
            Vec3 centre = s.arm->transform().transformPoint(s.hand->center);
            Vec3 scale = s.arm->transform().lossyScale();
            float radius = s.hand->radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
            for (Vec3 along : {Vec3::right(), Vec3::up(), Vec3::forward()}) {
                RaycastHit hit;
                ASSERT_TRUE(world.raycast(centre - along * 5.f, along, 10, hit)) << when;
                EXPECT_EQ(hit.collider, s.hand) << when;
                EXPECT_NEAR(hit.distance, 5.f - radius, 2e-3f) << when;
            }
        }
    };
    auto walk = [&](int frames, int from) {
        for (int k = from; k < from + frames; ++k) {
            const float f = static_cast<float>(k);
            for (int i = 0; i < 2; ++i) {
                const PosedSoldier& s = soldiers[i];
                const float apart = i == 0 ? 1.f : -2.f;  // the second swings the other way, further
                s.root->transform().setLocalPosition({3.f * static_cast<float>(i), 0, 0.05f * f});
                s.hips->transform().setLocalPosition({0, 0.9f + 0.03f * static_cast<float>(k % 2), 0});
                s.spine->transform().setLocalEulerAngles({10.f + apart * f, 0, 0});
                s.arm->transform().setLocalEulerAngles({0, 0, 45.f + 3.f * apart * f});
            }
            steps(1);
        }
    };
    walk(20, 0);
    expectHandsInPlace("walking");
    squad.transform().setLocalScale({1.5f, 1.5f, 1.5f});  // what carries the soldiers grows
    walk(5, 20);
    expectHandsInPlace("after the squad grew");
    walk(3, 25);
    soldiers[0].model->transform().setLocalScale({1.2f, 1, 0.8f});  // a scaling inside the chain
    walk(3, 28);
    expectHandsInPlace("after the model was scaled");
    soldiers[1].root->transform().setLocalScale({0.5f, 0.5f, 0.5f});  // and of a body, without a step between
    engine.step(0.001f);
    expectHandsInPlace("after the body shrank");
}

// Colliders that come and go leave room the next ones reuse: a newcomer in
// a place another left starts afresh, and the ones that stayed keep theirs.
TEST_F(RaycastTest, CollidersMadeAfterOthersWentAwayStartAfresh) {
    std::vector<SceneObject*> crates;
    for (int i = 0; i < 6; ++i) crates.push_back(&box("Crate" + std::to_string(i), {static_cast<float>(i) * 3, 0, 10}, {1, 1, 1}));
    steps(1);
    for (int i : {1, 4}) engine.destroy(crates[static_cast<size_t>(i)]);
    steps(1);
    SceneObject& ball = object("Ball", {3, 0, 20});
    ball.addComponent<SphereCollider>()->radius = 0.5f;
    RigidBody& cart = kinematicBox("Cart", {12, 0, 20});
    steps(1);
    EXPECT_EQ(world.colliderCount(), 6u);
    EXPECT_EQ(world.bodyCount(), 1u);
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({3, 0, 0}, Vec3::forward(), 30, hit));
    EXPECT_EQ(hit.object(), &ball);
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
    EXPECT_EQ(hit.body, nullptr);
    ASSERT_TRUE(world.raycast({12, 0, 0}, Vec3::forward(), 30, hit));
    EXPECT_EQ(hit.object(), &cart.object());
    EXPECT_EQ(hit.body, &cart);
    cart.object().transform().setPosition({12, 5, 20});
    steps(1);
    EXPECT_FALSE(world.raycast({12, 0, 0}, Vec3::forward(), 30, hit));
    for (int i : {0, 2, 3, 5}) {
        ASSERT_TRUE(world.raycast({static_cast<float>(i) * 3, 0, 0}, Vec3::forward(), 30, hit));
        EXPECT_EQ(hit.object(), crates[static_cast<size_t>(i)]);
    }
}

TEST(PhysicsWorldLateStart, WorldAddedAfterTheSceneTakesItsColliders) {
    Engine engine;
    SceneObject& wall = engine.createObject("Wall");
    wall.transform().setPosition({0, 0, 5});
    wall.addComponent<BoxCollider>();
    SceneObject& hidden = engine.createObject("Hidden");
    hidden.addComponent<BoxCollider>();
    hidden.setActive(false);
    // Added last on purpose: the world has to collect the colliders that are already there, and
    // leave out the one on the inactive object.
    auto& world = engine.addSystem<PhysicsWorld>(engine);
    EXPECT_EQ(world.colliderCount(), 1u);
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 0, 0}, Vec3::forward(), 10, hit));
    EXPECT_EQ(hit.object(), &wall);
}

}  // namespace
}  // namespace physics_test
