// Bodies under gravity, forces, constraints, move requests and time scale.
#include <cmath>

#include "PhysicsScene.h"
#include "support/TestEngine.h"

namespace physics_test {
namespace {

// Puts bodies into small scenes, pushes, freezes or moves them, runs the engine by 0.02 s steps
// and compares speed and place with values worked out by hand. Forces and move requests only wait
// when they are made; the next fixed step applies them, so a test has to step before it reads the
// result. Frames shorter than a step are used where requests must pile up. Other tests cover
// contact reports, sleeping bodies and two runs that must come out equal.
constexpr float kG = 9.81f;

using RigidBodyTest = PhysicsScene;

TEST_F(RigidBodyTest, PushedBodyFliesUnderGravityAndReportsOneLandingOnTheRoad) {
    SceneObject& road = box("Road", {0, -0.5f, 0}, {40, 1, 40}, "Road");
    RigidBody& shell = ball("Shell", {0, 2, 0});
    ContactLog& shellLog = logOf(shell.object());
    ContactLog& roadLog = logOf(road);

    shell.addForce({100, 0, 0});  // one step of 100 N on 1 kg: 2 m/s
    steps(1);
    EXPECT_NEAR(shell.velocity().x, 2.f, 1e-4f);

    steps(14);  // 0.3 s of flight
    // Counts the step that applied the force too. By then the shell has dropped 0.5 * 9.81 * 0.09
    // = 0.44 m; the tolerance leaves room for speed that changes step by step.
    float t = 15 * kStep;
    Vec3 p = shell.transform().position();
    EXPECT_NEAR(p.x, 2.f * t, 0.05f);
    EXPECT_NEAR(p.y, 2.f - 0.5f * kG * t * t, 0.05f);
    EXPECT_TRUE(shellLog.collisions.empty());

    steps(100);  // lands and rests
    // The road's top is at y = 0, so the shell rests with its centre one radius up.
    EXPECT_NEAR(shell.transform().position().y, 0.25f, 0.05f);
    ASSERT_EQ(shellLog.collisions, std::vector<std::string>{"Road"});
    EXPECT_EQ(roadLog.collisions, std::vector<std::string>{"Shell"});
    const Collision& hit = shellLog.reports.front();
    EXPECT_TRUE(hit.object->compareTag("Road"));
    EXPECT_EQ(hit.body, nullptr);  // the road is static
    EXPECT_GT(hit.normal.y, 0.9f);  // from the road up towards the shell
    // A fall of 1.75 m gives almost 6 m/s. The value has to be the speed before the contact
    // stopped the shell, or it would be near zero.
    EXPECT_LT(hit.relativeVelocity.y, -4.f);  // falling at impact
    // Each side gets the normal as seen from itself, so the two reports of one contact point
    // opposite ways.
    EXPECT_NEAR(roadLog.reports.front().normal.y, -hit.normal.y, 1e-5f);
    EXPECT_EQ(roadLog.reports.front().body, &shell);
}

TEST_F(RigidBodyTest, FrozenBodyStaysUnderGravityButFollowsMoveRequests) {
    RigidBody& soldier = ball("Soldier", {0, 5, 0});
    soldier.freezeAll();
    // The impulse must be dropped, not stored. At 50 m/s upwards it would otherwise lift the body
    // after the release, and the last check expects a fall.
    soldier.addForce({50, 50, 0}, ForceMode::Impulse);
    steps(50);
    EXPECT_EQ(soldier.transform().position(), (Vec3{0, 5, 0}));
    EXPECT_EQ(soldier.velocity(), Vec3{});

    soldier.movePosition({3, 5, 1});
    EXPECT_EQ(soldier.transform().position(), (Vec3{0, 5, 0}));  // not before the step
    steps(1);
    EXPECT_EQ(soldier.transform().position(), (Vec3{3, 5, 1}));
    // The request is used up by one step. The body neither drifts on nor springs back afterwards.
    steps(20);
    EXPECT_EQ(soldier.transform().position(), (Vec3{3, 5, 1}));

    soldier.releaseConstraints();
    // 0.2 s of free fall is about 0.2 m, enough to pass 4.9.
    steps(10);
    EXPECT_LT(soldier.transform().position().y, 4.9f);
}

TEST_F(RigidBodyTest, LaterMoveRequestInAFrameReplacesTheEarlierOne) {
    RigidBody& body = ball("Runner", {0, 1, 0});
    body.useGravity = false;
    // Frames of 1/60 s: the first has no fixed step, so both requests wait.
    body.movePosition({5, 1, 0});
    engine.step(1.f / 60.f);
    body.movePosition({0, 1, 7});
    body.moveRotation(Quat::euler(0, 90, 0));
    // 2/60 s have now gone by, more than 0.02 s, so the first fixed step runs and finds only the
    // later position. The rotation is asked for separately and does not replace it.
    engine.step(1.f / 60.f);
    engine.step(1.f / 60.f);
    EXPECT_EQ(body.transform().position(), (Vec3{0, 1, 7}));
    EXPECT_NEAR(body.transform().eulerAngles().y, 90.f, 0.01f);
}

TEST_F(RigidBodyTest, GravityOffKeepsHeightAndGravityOnFalls) {
    RigidBody& body = ball("Floater", {0, 3, 0});
    body.useGravity = false;
    steps(100);
    // Compared exactly: without gravity not even rounding may creep into the height.
    EXPECT_EQ(body.transform().position().y, 3.f);
    body.useGravity = true;
    steps(10);
    EXPECT_LT(body.transform().position().y, 2.9f);
    EXPECT_LT(body.velocity().y, -1.f);
}

TEST_F(RigidBodyTest, FrozenAxesKeepTheirValueWhileOthersMove) {
    RigidBody& body = ball("Slider", {0, 2, 0});
    body.constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    // The downward part has to vanish on the frozen axis, while 1 m/s for 25 steps gives the 0.5 m
    // in x.
    body.setVelocity({1, -3, 0});
    body.addTorque({0, 0, 10}, ForceMode::VelocityChange);
    steps(25);
    Vec3 p = body.transform().position();
    EXPECT_EQ(p.y, 2.f);
    EXPECT_NEAR(p.x, 0.5f, 1e-3f);
    EXPECT_EQ(body.transform().rotation(), Quat::identity());
}

// One row of the table below: the mode to use and the speed it should give.
struct ModeCase {
    ForceMode mode;
    float expectedDeltaV;  // for 10 units on a 2 kg body in one 0.02 s step
};

// Joins the scene helpers with a test parameter, so every row runs in an engine of its own.
class ForceModeTest : public PhysicsScene, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ForceModeTest, ChangesVelocityAsItsModeSays) {
    RigidBody& body = ball("Body", {0, 0, 0});
    body.mass = 2;
    body.useGravity = false;
    body.addForce({10, 0, 0}, GetParam().mode);
    steps(1);
    EXPECT_NEAR(body.velocity().x, GetParam().expectedDeltaV, 1e-4f);
    steps(1);  // applied once, not every step
    EXPECT_NEAR(body.velocity().x, GetParam().expectedDeltaV, 1e-4f);
}

// Force: 10 * 0.02 / 2 = 0.1. Acceleration leaves out the mass: 10 * 0.02 = 0.2. Impulse leaves
// out the time: 10 / 2 = 5. VelocityChange leaves out both: 10.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ModeCase{ForceMode::Force, 0.1f}, ModeCase{ForceMode::Acceleration, 0.2f},
                                           ModeCase{ForceMode::Impulse, 5.f},
                                           ModeCase{ForceMode::VelocityChange, 10.f}));

TEST_F(RigidBodyTest, TorqueAndOffCentreForcesTurnTheBody) {
    RigidBody& spinner = ball("Spinner", {0, 0, 0});
    spinner.useGravity = false;
    spinner.angularDrag = 0;
    spinner.addTorque({0, 5, 0}, ForceMode::Impulse);
    // Stands 5 m away, so the two balls cannot touch and turn each other.
    RigidBody& pushed = ball("Pushed", {5, 0, 0});
    pushed.useGravity = false;
    // The point is on the ball's side, a radius out along x, and the push goes along z. That moves
    // the ball as a central push would and also turns it about y; the check looks only at how
    // fast, not which way.
    pushed.addForceAtPosition({0, 0, 1}, pushed.position() + Vec3{0.25f, 0, 0}, ForceMode::Impulse);
    steps(1);
    EXPECT_GT(spinner.angularVelocity().y, 1.f);
    EXPECT_NEAR(spinner.angularVelocity().x, 0.f, 1e-5f);
    EXPECT_NEAR(pushed.velocity().z, 1.f, 1e-4f);
    EXPECT_GT(std::fabs(pushed.angularVelocity().y), 1.f);
    steps(10);
    EXPECT_GT(Quat::angle(spinner.transform().rotation(), Quat::identity()), 5.f);
}

TEST_F(RigidBodyTest, DragSlowsABody) {
    RigidBody& body = ball("Dragged", {0, 0, 0});
    body.useGravity = false;
    body.drag = 5;
    body.setVelocity({10, 0, 0});
    // One second at drag 5 leaves roughly e^-5 of the speed, some 0.07 of 10 m/s. The lower bound
    // makes sure that drag does not stop or reverse the body.
    steps(50);
    EXPECT_LT(body.velocity().x, 0.1f);
    EXPECT_GT(body.velocity().x, 0.f);
}

TEST_F(RigidBodyTest, TimeScaleZeroStopsPhysics) {
    RigidBody& body = ball("Paused", {0, 10, 0});
    steps(5);
    Vec3 before = body.transform().position();
    Vec3 speed = body.velocity();
    // The steps still run as frames but bring no time with them. Place and speed must stay exactly
    // as they were, so that the fall goes on from there afterwards.
    engine.time().setTimeScale(0);
    steps(50);
    EXPECT_EQ(body.transform().position(), before);
    EXPECT_EQ(body.velocity(), speed);
    engine.time().setTimeScale(1);
    steps(5);
    EXPECT_LT(body.transform().position().y, before.y);
}

TEST_F(RigidBodyTest, CodeThatMovesADynamicBodysTransformTeleportsIt) {
    RigidBody& body = ball("Teleported", {0, 10, 0});
    steps(10);
    body.transform().setPosition({20, 50, 0});
    // One step adds only about 0.04 m of fall, so y just below 50 shows that the body went on from
    // the new place and was not pulled back to the old one.
    steps(1);
    Vec3 p = body.transform().position();
    EXPECT_NEAR(p.x, 20.f, 1e-4f);
    EXPECT_LT(p.y, 50.f);
    EXPECT_GT(p.y, 49.f);
}

TEST_F(RigidBodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    box("Road", {0, -0.5f, 0}, {40, 1, 40}, "Road");
    RigidBody& crate = ball("Crate", {2, 0.25f, 0});
    RigidBody& pusher = kinematicBox("Pusher", {0, 0.5f, 0}, {1, 1, 1});
    ContactLog& crateLog = logOf(crate.object());
    steps(5);
    for (int i = 0; i < 60; ++i) {
        // 0.05 m a step is 2.5 m/s. After 60 steps the pusher's front is at 3 + 0.5 = 3.5 m, so
        // the crate must have been carried along from x = 2.
        pusher.transform().translate({0.05f, 0, 0}, Space::World);
        steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 3.f, 1e-4f);  // physics never moves it
    EXPECT_GT(crate.transform().position().x, 3.3f);
    // The push lasts many steps but is one contact. Only the name is counted, because the crate
    // also touches the road.
    EXPECT_EQ(std::count(crateLog.collisions.begin(), crateLog.collisions.end(), "Pusher"), 1);
}

TEST_F(RigidBodyTest, KinematicMoveRequestReachesTheTransformAtTheStep) {
    RigidBody& train = kinematicBox("Train", {0, 0, 0});
    train.movePosition({0, 0, 4});
    steps(1);
    EXPECT_EQ(train.transform().position(), (Vec3{0, 0, 4}));
    // The speed follows from the move: 4 m in one 0.02 s step is 200 m/s.
    EXPECT_NEAR(train.velocity().z, 4.f / kStep, 1e-2f);
}

TEST_F(RigidBodyTest, VelocitySetOnAFreshCopyCarriesIntoTheSimulation) {
    SceneObject& templ = engine.createTemplate("Ragdoll");
    templ.addComponent<SphereCollider>();
    templ.addComponent<RigidBody>()->useGravity = false;
    SceneObject* copy = engine.spawn(templ, {0, 0, 0}, Quat::identity());
    auto* body = copy->getComponent<RigidBody>();
    // Set before the copy has seen a step. The speed has to wait for the simulation, and the
    // impulse has to be added to it rather than replace it.
    body->setVelocity({0, 0, 3});
    body->addForce({0, 6, 0}, ForceMode::Impulse);
    steps(1);
    EXPECT_NEAR(body->velocity().z, 3.f, 1e-4f);
    EXPECT_NEAR(body->velocity().y, 6.f, 1e-4f);
}

TEST(PhysicsDeterminism, SameSceneGivesTheSameRunBitForBit) {
    // Each call builds a whole engine of its own, so nothing can carry over from the first run to
    // the second.
    auto run = [] {
        testsupport::TestEngine engine;
        SceneObject& road = engine.createObject("Road");
        road.transform().setPosition({0, -0.5f, 0});
        road.addComponent<BoxCollider>()->size = {20, 1, 20};
        std::vector<RigidBody*> bodies;
        for (int i = 0; i < 12; ++i) {
            SceneObject& o = engine.createObject("Crate" + std::to_string(i));
            // The crates start 1.1 m apart in height, shifted sideways in threes and tilted a
            // little more each time, so they tumble onto each other. In such a pile a small
            // difference in the order of work would soon show.
            o.transform().setPosition({0.3f * static_cast<float>(i % 3), 1.f + 1.1f * static_cast<float>(i), 0.2f});
            o.transform().setEulerAngles({10.f * static_cast<float>(i), 0, 5});
            o.addComponent<BoxCollider>();
            bodies.push_back(o.addComponent<RigidBody>());
        }
        engine.runFrames(150, kStep);
        std::vector<float> out;
        for (RigidBody* b : bodies) {
            Vec3 p = b->transform().position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    std::vector<float> first = run();
    // Compares every float for equality with no tolerance; even a change in the last digit fails.
    EXPECT_EQ(first, run());
    // Three floats per body in x, y, z order, so index 1 is the height of the first crate, which
    // started at 1.
    EXPECT_LT(first[1], 1.f);  // the bottom crate has landed
}

// A body at rest falls asleep; taking away or moving what it rests on must
// wake it, among many sleeping bodies elsewhere that stay asleep.
TEST_F(RigidBodyTest, BodiesRestingOnWhatGoesAwayWakeAndFall) {
    SceneObject& shelf = box("Shelf", {0, 1, 0}, {2, 0.2f, 2});
    SceneObject& table = box("Table", {10, 1, 0}, {2, 0.2f, 2});
    box("Floor", {0, -0.1f, 0}, {100, 0.2f, 100});
    RigidBody& onShelf = ball("OnShelf", {0, 1.4f, 0});
    RigidBody& onTable = ball("OnTable", {10, 1.4f, 0});
    std::vector<RigidBody*> far;
    // A row from x = -40 to 17 at z = 30, on the floor but clear of the shelf and the table.
    for (int i = 0; i < 20; ++i) far.push_back(&ball("Far" + std::to_string(i), {-40.f + 3.f * i, 0.3f, 30}));
    steps(400);  // everything comes to rest and sleeps
    ASSERT_NEAR(onShelf.transform().position().y, 1.35f, 0.05f);
    ASSERT_NEAR(onTable.transform().position().y, 1.35f, 0.05f);

    // One support is switched off and the other moved, since both have to wake what rests on them.
    // The table now covers z from 4 to 6, while its ball is at z = 0.
    shelf.getComponent<BoxCollider>()->setEnabled(false);
    table.transform().setPosition({10, 1, 5});  // pulled out from under its ball
    // 1.2 s is plenty for the 1.1 m drop to the floor, where a ball rests at its radius, 0.25. A
    // ball still asleep would hang at 1.35.
    steps(60);
    EXPECT_NEAR(onShelf.transform().position().y, 0.25f, 0.05f) << "the shelf went";
    EXPECT_NEAR(onTable.transform().position().y, 0.25f, 0.05f) << "the table moved away";
    for (RigidBody* b : far) EXPECT_NEAR(b->transform().position().y, 0.25f, 0.05f);
}

// Walks by `stride` a frame: a request from where the body will be.
class Strider : public Component {
public:
    Vec3 stride{0, 0, 0.1f};
    bool askTwice = false;  // a second request in the same frame replaces the first
    // Relies on position() counting requests that still wait from earlier frames; from the
    // transform alone, frames without a step would ask for the same place again. A request made
    // earlier in the same frame must not count, or asking twice would walk four strides instead of
    // one.
    void onFrame() override {
        RigidBody* body = getComponent<RigidBody>();
        if (askTwice) body->movePosition(body->position() + stride * 3.f);
        body->movePosition(body->position() + stride);
    }
};

TEST_F(RigidBodyTest, MoveRequestsOfTheFramesBetweenTwoStepsAddUp) {
    struct Case {
        float frameTime;
        bool askTwice;
    };
    // A step is 0.02 s: at 1/30 every frame has at least one, at 1/60 some have none, and at 1/144
    // two or three frames share one.
    const Case cases[] = {{1.f / 30, false}, {1.f / 60, false}, {1.f / 144, false}, {1.f / 144, true}};
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own lane 10 m further on, and its walker is destroyed at the end of
        // the round.
        RigidBody& body = kinematicBox("Walker" + std::to_string(n), {float(n) * 10, 0, 0});
        auto* walker = body.object().addComponent<Strider>();
        walker->askTwice = c.askTwice;
        ++n;
        const int frameCount = 120;
        for (int i = 0; i < frameCount; ++i) engine.step(c.frameTime);
        // Every frame's stride but the last one or two, which wait for a step.
        const float walked = body.object().transform().position().z;
        // 120 strides of 0.1 m make 12 m, so the result has to lie between 11.8 and 12. Lost
        // requests fall below that range, and doubled ones go above it.
        EXPECT_GE(walked, 0.1f * (frameCount - 2) - 1e-3f) << c.frameTime << (c.askTwice ? " twice" : "");
        EXPECT_LE(walked, 0.1f * frameCount + 1e-3f) << c.frameTime << (c.askTwice ? " twice" : "");
        engine.destroy(&body.object());
    }
}

}  // namespace
}  // namespace physics_test
