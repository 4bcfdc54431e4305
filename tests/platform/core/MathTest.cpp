#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/Math.h"
#include "platform/core/Random.h"

using namespace platform;

namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerTurnsAreLeftHanded) {
    expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());  // yaw right
    expectNear(Quat::euler(90, 0, 0) * Vec3::forward(), Vec3::down());   // pitch down
    expectNear(Quat::euler(0, 0, 90) * Vec3::right(), Vec3::up());       // roll
}

TEST(Math, EulerAnglesRoundTripInTheEngineOrder) {
    const Vec3 cases[] = {{10, 20, 30}, {350, 45, 5}, {80, 200, 100}, {0, 0, 0}, {300, 10, 270}};
    for (Vec3 e : cases) {
        Vec3 back = Quat::euler(e).eulerAngles();
        Quat a = Quat::euler(e), b = Quat::euler(back);
        // Compares the rotations, not the angles, since different angle triples can describe the
        // same turn.
        EXPECT_LT(Quat::angle(a, b), 0.05f) << e.x << "," << e.y << "," << e.z;
        EXPECT_GE(back.x, 0.f);
        EXPECT_LT(back.x, 360.f);
    }
}

// Replays and state checks compare poses bit for bit: the engine's euler
// turn is exactly the y, x, z product of axis turns, signed zeros included.
TEST(Math, EulerIsExactlyTheProductOfItsAxisTurns) {
    // Includes both zeros, both signs of the quarter and half turns, and an angle beyond a full
    // turn.
    const float angles[] = {0.f, -0.f, 1e-3f, -7.5f, 45.f, 90.f, -90.f, 179.99f, 180.f, -180.f, 270.f, 725.f};
    for (float x : angles)
        for (float y : angles)
            for (float z : {0.f, -33.f, 180.f}) {
                Quat want = Quat::angleAxis(y, Vec3::up()) * Quat::angleAxis(x, Vec3::right()) *
                            Quat::angleAxis(z, Vec3::forward());
                Quat got = Quat::euler(x, y, z);
                // memcmp tells 0.f from -0.f, which == would treat as equal.
                ASSERT_EQ(0, std::memcmp(&want, &got, sizeof(Quat))) << x << " " << y << " " << z;
            }
}

// Soldiers keep only the heading of their turn; it must be the very y that
// eulerAngles() reports, also at the poles where y takes the whole turn.
TEST(Math, HeadingIsExactlyTheEulerY) {
    const Vec3 turns[] = {{0, 0, 0},     {-0.f, 180, -0.f}, {10, 20, 30},  {90, 45, 0},   {-90, 200, 10},
                          {89.9f, 10, 5}, {350, 359.9f, 1},  {0, -0.f, 0}, {180, 90, 180}, {33, -170, 271}};
    for (Vec3 e : turns)
        for (Quat q : {Quat::euler(e), Quat::lookRotation(Quat::euler(e) * Vec3(0.3f, -0.2f, 1.f))}) {
            float want = q.eulerAngles().y;
            float got = q.headingDegrees();
            EXPECT_EQ(0, std::memcmp(&want, &got, sizeof(float))) << e.x << "," << e.y << "," << e.z;
        }
    Quat unnormalised{0.1f, 2.f, -0.3f, 1.5f};
    float want = unnormalised.eulerAngles().y, got = unnormalised.headingDegrees();
    EXPECT_EQ(0, std::memcmp(&want, &got, sizeof(float)));
}

TEST(Math, LookRotationFacesTheTarget) {
    Vec3 dir = Vec3(3, -1, 2).normalized();
    expectNear(Quat::lookRotation(dir) * Vec3::forward(), dir);
    // Looking straight up leaves no sideways direction to derive from an upward axis, so this case
    // needs its own handling.
    expectNear(Quat::lookRotation(Vec3::up()) * Vec3::forward(), Vec3::up());
}

TEST(Math, SlerpAndLerpEnds) {
    Quat a = Quat::euler(0, 0, 0), b = Quat::euler(0, 90, 0);
    EXPECT_NEAR(Quat::angle(Quat::slerp(a, b, 0.5f), Quat::euler(0, 45, 0)), 0.f, 0.05f);
    EXPECT_NEAR(Quat::angle(Quat::slerp(a, b, 2.f), b), 0.f, 0.05f);  // clamped
    EXPECT_FLOAT_EQ(mathf::lerp(2, 4, 0.25f), 2.5f);
    // Takes the short way: from 350 to 10 is +20 degrees, and half of that gives 360, not 180. The
    // result is not wrapped to 0.
    EXPECT_FLOAT_EQ(mathf::lerpAngle(350, 10, 0.5f), 360.f);
}

TEST(Math, RandomRangesFollowTheEngineRules) {
    Random r(42);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);  // max exclusive
        sawMin |= v == 0;
        float f = r.range(1.f, 2.f);
        EXPECT_GE(f, 1.f);
        EXPECT_LE(f, 2.f);
    }
    EXPECT_TRUE(sawMin);
    // An empty integer range returns its lower bound.
    EXPECT_EQ(r.range(5, 5), 5);
    // Equal seeds must give equal sequences.
    Random a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
}

}  // namespace
