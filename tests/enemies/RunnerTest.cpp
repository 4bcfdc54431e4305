// Free runners: their decisions, the run over the ground on the character
// controller, the idle stand, and that they never leave the terrain.
#include <gtest/gtest.h>

#include "damage/Hit_Body.h"
#include "enemies/EnemyScene.h"

namespace enemy_test {
namespace {

// Drives runners through fixed steps and compares their position, animation and Enemy fields with
// what their state calls for. runner() hands back a Walker that holds the root object, the
// controller and the animation. An Enemy draws its own target and thinking time in its first step,
// so tests that need a certain behaviour let that step pass and then overwrite state,
// targetPosition or timethink. State 0 runs towards the target and state 1 stands still.
struct RunnerTest : EnemyScene {};

TEST_F(RunnerTest, ItDrawsATargetOnTheMapAndRunsAtItAtItsSpeed) {
    ground();
    Walker w = runner("Runner", {0, 0, 0});
    Enemy* e = w.root->getComponent<Enemy>();
    // One step is enough for the runner to fill in its references and draw its first target, both
    // checked below.
    steps(1);
    EXPECT_EQ(e->Myself.get(), &w.root->transform()) << "an empty Myself is the runner";
    EXPECT_EQ(e->characterController.get(), w.controller);
    EXPECT_GE(e->timethink, 99);
    EXPECT_LT(e->timethink, 500);
    EXPECT_GE(e->targetPosition.x, -200.f);
    EXPECT_LT(e->targetPosition.x, 200.f);
    // A number equal to its own floor has no fraction, so the draw gives whole metres from -200 up
    // to 199.
    EXPECT_EQ(e->targetPosition.x, std::floor(e->targetPosition.x)) << "whole numbers";
    // Run for it: force the running state with a far target.
    e->state = 0;
    e->targetPosition = {0, 0, 150};
    // Far above the drawn range of 99 to 499, so that the runner does not decide anew and drop the
    // forced state during the run.
    e->timethink = 1000;
    runFor(3.0, kStep);
    // Three seconds at 3 m/s make 9 m; the 1 m of slack covers the slower start while the
    // direction still turns.
    EXPECT_NEAR(w.position().z, 3 * 3.f, 1.0f) << "3 m/s once the direction has turned";
    EXPECT_NEAR(w.position().x, 0.f, 0.2f);
    EXPECT_TRUE(e->isGrounded);
    EXPECT_TRUE(w.anim->IsPlaying("Run"));
    EXPECT_NEAR(w.root->transform().eulerAngles().y, 0.f, 1.f) << "turned to face its target";

    e->state = 1;
    Vec3 stood = w.position();
    runFor(1.0, kStep);
    EXPECT_NEAR(Vec3::distance(w.position(), stood), 0.f, 0.05f) << "idle: it stands";
    // Compared exactly: standing sets the direction to zero and does not merely let it fade.
    EXPECT_EQ(e->moveDirection, Vec3{});
    EXPECT_TRUE(w.anim->IsPlaying("Idle"));
}

TEST_F(RunnerTest, RunnersNeverLeaveTheTerrainTheyWander) {
    ground(210.f, 0.f);
    // bumps over the whole map so they run up and down
    {
        // The grid has 65 x 65 = 4225 heights, stored row by row along z. Resolution and heights
        // have to be changed together, or the index z * n + x would no longer fit the data.
        int n = 65;
        std::vector<float> h(size_t(n * n));
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) h[size_t(z * n + x)] = 0.5f + 0.5f * std::sin(x * 0.5f) * std::cos(z * 0.4f);
        terrain->size = {420, 12, 420};
        terrain->resolution = n;
        terrain->heights = h;
    }
    std::vector<Walker> runners;
    for (int i = 0; i < 6; ++i) {
        // Spreads the six along a diagonal, from (-150, 100) for the first to (150, -100) for the
        // last, all well inside the edges at 210.
        Vec3 at{-150.f + 60.f * float(i), 0, 100.f - 40.f * float(i)};
        // Starts them 5 cm above the surface at their own spot, so that no runner begins inside a
        // bump.
        at.y = terrain->sampleHeight(at) + 0.05f;
        runners.push_back(runner("Runner" + std::to_string(i), at));
    }
    float travelled = 0;
    std::vector<Vec3> last;
    for (auto& r : runners) last.push_back(r.position());
    // 4500 steps, checked one by one, so a runner that crosses the edge and comes back is caught
    // too.
    for (int frame = 0; frame < 50 * 90; ++frame) {
        steps(1);
        for (size_t i = 0; i < runners.size(); ++i) {
            Vec3 p = runners[i].position();
            ASSERT_GT(p.x, -210.f) << "runner " << i << " frame " << frame;
            ASSERT_LT(p.x, 210.f);
            ASSERT_GT(p.z, -210.f);
            ASSERT_LT(p.z, 210.f);
            float surface = terrain->sampleHeight(p);
            ASSERT_NEAR(p.y, surface, 0.6f) << "runner " << i << " keeps to the ground, frame " << frame;
            // Adds up the path step by step, so a runner that returns to its start still counts as
            // having moved.
            travelled += Vec3::distance(p, last[i]);
            last[i] = p;
        }
    }
    // The 240 m are for all six together; one that idles for long does not fail the test.
    EXPECT_GT(travelled, 6 * 40.f) << "they did run about";
}

TEST_F(RunnerTest, GroundCheckingNeedsAColliderAndOtherwiseAsksTheControllerThenARay) {
    ground();
    Walker w = runner("Runner", {0, 0, 0});
    Enemy* e = w.root->getComponent<Enemy>();
    steps(2);
    EXPECT_TRUE(e->GroundChecking());
    // high in the air: neither the controller nor the short ray finds ground
    w.root->transform().setPosition({0, 30, 0});
    // The transform was set directly, so a tiny move lets the controller look for ground at the
    // new height before it is asked.
    w.controller->move({0.01f, 0, 0});
    EXPECT_FALSE(e->GroundChecking());
    // and it falls, ever faster
    e->state = 1;
    e->timethink = 1000;
    steps(10);
    EXPECT_LT(e->fallvelocity, 0.f);
    EXPECT_LT(w.position().y, 30.f);

    SceneObject& bare = object("Bare");
    Enemy* lone = nullptr;
    // An Enemy with neither collider nor controller has to answer false, not stumble over the
    // absent parts.
    engine.buildScene([&] { lone = bare.addComponent<Enemy>(); });
    EXPECT_FALSE(lone->GroundChecking()) << "no collider, no ground";
}

}  // namespace
}  // namespace enemy_test

namespace enemy_test {
namespace {

TEST_F(RunnerTest, ABulletPassesThroughTheRunnersCapsuleToItsBodyParts) {
    ground();
    Walker w = runner("Runner", {0, 0, 30});
    Enemy* e = w.root->getComponent<Enemy>();
    Hit_Body* chest = nullptr;
    engine.buildScene([&] {
        SceneObject& part = object("Chest", {0, 1.2f, 0}, w.root);
        part.addComponent<BoxCollider>()->size = {0.4f, 0.5f, 0.3f};
        chest = part.addComponent<Hit_Body>();
    });
    // The first step has to come before the forced state, otherwise the runner's own first
    // decision would replace it.
    steps(1);
    e->state = 1;  // standing
    e->timethink = 1000;
    steps(1);
    // Read after the steps, so the shot is aimed at where the chest really is. It starts 25 m away
    // on the -z side and flies along +z.
    Vec3 at = chest->transform().position();
    Ref<KitBullet> bullet = &fire(at - Vec3{0, 0, 25}, at);
    // Ends as soon as the bullet is gone, with 30 steps as the limit so that a miss cannot loop
    // forever.
    for (int i = 0; i < 30 && bullet; ++i) steps(1);
    EXPECT_FALSE(bullet);
    EXPECT_EQ(chest->i, 1) << "the capsule is no target; the part inside it is";
}

}  // namespace
}  // namespace enemy_test
