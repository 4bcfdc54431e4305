// The character controller: walking, falling, walls, steps and triggers.
#include <cmath>

#include "PhysicsScene.h"

namespace physics_test {
namespace {

// Drives a character controller through a headless engine, frame by frame, and checks where it
// ends up and what it reports. A small component turns a heading and a fall speed into one move a
// frame, so the tests set a heading, run some 1/60 s frames and read the controller's state. The
// fixture lays the ground first, and a runner has to be placed before its position is asked for.
// The last test moves a controller in an engine without physics.
constexpr float kFrame = 1.f / 60.f;

// Walks like the game's free runner: a heading, plus a fall speed that grows
// while airborne.
class Walker : public Component {
public:
    Vec3 heading{};
    float speed = 3;
    float fall = 0;
    bool wasGrounded = false;
    void onFrame() override {
        auto* cc = getComponent<CharacterController>();
        float dt = time().deltaTime();
        cc->move(Vec3{heading.x * speed, fall, heading.z * speed} * dt);
        // The -1 keeps pressing a standing controller down, so the next move meets the ground
        // again. In the air each 1/60 s frame adds about 0.16 m/s, which counts from the next move
        // on.
        fall = cc->isGrounded() ? -1.f : fall - 9.81f * dt;
        wasGrounded = cc->isGrounded();
    }
};

struct ControllerTest : PhysicsScene {
    CharacterController* controller = nullptr;
    Walker* walker = nullptr;

    // The top lies at y = 0 and reaches 5 m each way from the origin.
    void SetUp() override { box("Ground", {0, -0.5f, 0}, {10, 1, 10}); }
    SceneObject& runnerAt(Vec3 position) {
        SceneObject& o = object("Runner", position);
        controller = o.addComponent<CharacterController>();
        walker = o.addComponent<Walker>();
        return o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    Vec3 where() const { return controller->transform().position(); }
};

TEST_F(ControllerTest, WalksFallsAndReportsGrounded) {
    runnerAt({0, 3, 0});
    frames(2);
    EXPECT_FALSE(controller->isGrounded());
    frames(60);
    EXPECT_TRUE(controller->isGrounded());
    float standing = 1.f + controller->skinWidth;  // capsule bottom a skin above the ground
    EXPECT_NEAR(where().y, standing, 0.02f);

    walker->heading = Vec3::right();
    frames(30);
    EXPECT_NEAR(where().x, 1.5f, 0.06f);
    EXPECT_NEAR(where().y, standing, 0.02f);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(controller->velocity().x, 3.f, 0.05f);

    frames(120);  // off the edge at x = 5
    EXPECT_FALSE(controller->isGrounded());
    EXPECT_LT(where().y, -1.f);
    EXPECT_LT(controller->velocity().y, -3.f);
}

TEST_F(ControllerTest, WallStopsItAndItSlidesAlong) {
    box("Wall", {2.5f, 1, 0}, {1, 4, 20});
    runnerAt({0, 1.1f, 0});
    // Each axis gets 3 * 0.707 = 2.12 m/s, so in one second x would pass the wall's near face at x
    // = 2, while z has nothing in its way.
    walker->heading = Vec3{1, 0, 1}.normalized();
    frames(60);
    Vec3 p = where();
    EXPECT_NEAR(p.x, 2.f - controller->radius - controller->skinWidth, 0.03f);
    EXPECT_NEAR(p.z, 3.f * std::sqrt(0.5f), 0.1f);  // kept its pace along the wall
    EXPECT_NE(controller->collisionFlags() & kCollidedSides, 0u);
    EXPECT_TRUE(controller->isGrounded());
}

TEST_F(ControllerTest, ClimbsLowStepsButNotHighOnes) {
    box("Kerb", {2, 0.1f, -2}, {2, 0.2f, 2});    // 0.2 m: below the step offset
    box("Ledge", {2, 0.3f, 2}, {2, 0.6f, 2});    // 0.6 m: too tall
    SceneObject& runner = runnerAt({0, 1.1f, -2});
    walker->heading = Vec3::right();
    frames(60);
    EXPECT_GT(where().x, 1.5f);
    EXPECT_NEAR(where().y, 1.2f + controller->skinWidth, 0.03f);

    // The heading still points right; only the lane changes, to the ledge with its face at x = 1.
    runner.transform().setPosition({0, 1.1f, 2});
    frames(60);
    EXPECT_LT(where().x, 1.f - controller->radius);
    EXPECT_LT(where().y, 1.2f);
}

TEST_F(ControllerTest, TriggersHearTheControllerAndRaysHitIt) {
    SceneObject& gate = object("Checkpoint", {3, 1, 0});
    auto* zone = gate.addComponent<BoxCollider>();
    zone->size = {1, 2, 4};
    zone->isTrigger = true;
    ContactLog& gateLog = logOf(gate);
    SceneObject& runner = runnerAt({0, 1.1f, 0});
    ContactLog& runnerLog = logOf(runner);
    walker->heading = Vec3::right();
    frames(70);
    // One entry, though the runner stays inside for many frames. Neither object has a RigidBody:
    // the controller is enough for both sides to hear.
    EXPECT_EQ(gateLog.triggers, std::vector<std::string>{"Runner"});
    EXPECT_EQ(runnerLog.triggers, std::vector<std::string>{"Checkpoint"});
    RaycastHit hit;
    ASSERT_TRUE(world.raycast(where() + Vec3{0, 0, -5}, Vec3::forward(), 10, hit));
    EXPECT_EQ(hit.collider, controller);
}

TEST(ControllerWithoutWorld, MovesFreely) {
    Engine engine;
    SceneObject& o = engine.createObject("Runner");
    auto* cc = o.addComponent<CharacterController>();
    EXPECT_EQ(cc->move({1, -2, 3}), kCollidedNone);
    EXPECT_EQ(o.transform().position(), (Vec3{1, -2, 3}));
    EXPECT_FALSE(cc->isGrounded());
}

}  // namespace
}  // namespace physics_test
