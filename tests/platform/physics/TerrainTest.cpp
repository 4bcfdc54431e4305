// Heightfield terrain: surface height, its collider, and bad data.
#include <algorithm>
#include <cmath>

#include "PhysicsScene.h"
#include "platform/core/Log.h"

namespace physics_test {
namespace {

// Builds a small bumpy heightfield and checks that the sampled surface, the physics collider and
// the falling bodies agree on where the ground is. makeTerrain() fills in the component and then
// wakes it by switching its object off and on, so the tests must call it before they query the
// world. Rays and dropped bodies then go through the physics world, and their results are compared
// with sampleHeight() and sampleNormal() on the same component. The last test skips the fixture's
// ground and spawns a template whose data does not fit.
struct TerrainTest : PhysicsScene {
    static constexpr int kRes = 9;
    Terrain* terrain = nullptr;

    // A bumpy 80 × 80 m ground, corner at (-40, 1, -40), up to 12 m high.
    Terrain& makeTerrain() {
        SceneObject& o = object("Ground", {-40, 1, -40});
        o.setTag("terrain");
        terrain = o.addComponent<Terrain>();
        terrain->resolution = kRes;
        terrain->size = {80, 12, 80};
        terrain->heights.clear();
        // Rows run along z, so the sample at (x, z) has index z * kRes + x, which the grid-point
        // test relies on. The values stay between 0.1 and 0.9, which puts the surface between 2.2
        // and 11.8 m.
        for (int z = 0; z < kRes; ++z)
            for (int x = 0; x < kRes; ++x)
                terrain->heights.push_back(0.5f + 0.4f * std::sin(0.9f * static_cast<float>(x)) *
                                                      std::cos(0.7f * static_cast<float>(z)));
        o.setActive(false);  // heights are authored before the terrain wakes
        o.setActive(true);
        return *terrain;
    }
};

TEST_F(TerrainTest, SurfaceHeightMatchesTheHeightfieldAtGridPoints) {
    Terrain& t = makeTerrain();
    for (int z = 0; z < kRes; ++z)
        for (int x = 0; x < kRes; ++x) {
            // Nine samples span 80 m, so neighbours are 80 / 8 = 10 m apart. At x = 0 the sine is
            // zero, the stored height is 0.5 and the surface lies at 1 + 12 * 0.5 = 7 m.
            Vec3 p{-40.f + 10.f * static_cast<float>(x), 100, -40.f + 10.f * static_cast<float>(z)};
            float expected = 1.f + 12.f * t.heights[static_cast<size_t>(z * kRes + x)];
            EXPECT_NEAR(t.sampleHeight(p), expected, 1e-4f) << x << "," << z;
        }
    EXPECT_EQ(Terrain::active(engine), &t);
    EXPECT_EQ(world.activeTerrain(), &t);
}

TEST_F(TerrainTest, SurfaceHeightBetweenSamplesMatchesTheCollider) {
    Terrain& t = makeTerrain();
    for (int i = 0; i < 40; ++i) {
        // The points run diagonally from (-39, 37) to about (36.3, -29.7). They stay inside the
        // ground, and the uneven steps land at varying places within the 10 m cells.
        float x = -39.f + 1.93f * static_cast<float>(i);
        float z = 37.f - 1.71f * static_cast<float>(i);
        RaycastHit hit;
        ASSERT_TRUE(world.raycast({x, 50, z}, Vec3::down(), 100, hit)) << i;
        EXPECT_EQ(hit.collider, &t);
        EXPECT_NEAR(hit.point.y, t.sampleHeight({x, 0, z}), 2e-3f) << i;
        EXPECT_GT(Vec3::dot(hit.normal, t.sampleNormal({x, 0, z})), 0.97f) << i;
    }
    // Off the grid the nearest edge holds.
    EXPECT_NEAR(t.sampleHeight({-100, 0, -40}), t.sampleHeight({-40, 0, -40}), 1e-5f);
}

TEST_F(TerrainTest, BodiesLandOnTheTerrainAndTriggersOnBodiesSeeIt) {
    Terrain& t = makeTerrain();
    RigidBody& rock = ball("Rock", {5, 30, 5}, 0.5f);
    ContactLog& rockLog = logOf(rock.object());
    // A falling helicopter: a trigger on its body.
    SceneObject& heli = object("Heli", {-20, 30, 10});
    heli.addComponent<RigidBody>();
    heli.addComponent<BoxCollider>()->isTrigger = true;
    ContactLog& heliLog = logOf(heli);
    steps(200);
    // It may roll downhill, but it rests on the surface wherever it is.
    Vec3 p = rock.transform().position();
    float above = p.y - t.sampleHeight(p);
    EXPECT_GT(above, 0.4f);
    // On a slope the ball's centre is farther above the ground, measured straight up, than its
    // radius, so the upper limit has to be loose.
    EXPECT_LT(above, 1.2f);
    // Rolling over a crest it may hop and land again: every touch is the ground.
    ASSERT_FALSE(rockLog.collisions.empty());
    EXPECT_EQ(std::count(rockLog.collisions.begin(), rockLog.collisions.end(), "Ground"),
              static_cast<long>(rockLog.collisions.size()));
    EXPECT_EQ(heliLog.triggers, std::vector<std::string>{"Ground"});
}

TEST_F(TerrainTest, HeightsThatDoNotFitTheResolutionAreReportedAndFlat) {
    LogCapture capture;
    SceneObject& o = engine.createTemplate("Ground");
    auto* t = o.addComponent<Terrain>();
    t->resolution = 4;
    t->heights = {0.5f, 0.5f, 0.5f};
    SceneObject* ground = engine.spawn(o, {0, 0, 0}, Quat::identity());
    auto* live = ground->getComponent<Terrain>();
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("field \"heights\" holds 3 values; resolution 4 needs 16"));
    EXPECT_EQ(live->sampleHeight({10, 0, 10}), 0.f);
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({10, 10, 10}, Vec3::down(), 20, hit));
    EXPECT_NEAR(hit.point.y, 0.f, 1e-4f);

    // Four full-height samples make a flat 2 × 2 grid. The size is not set in this test, so the
    // expected 20 m comes from the component's default height.
    live->setHeights(2, {1, 1, 1, 1});
    EXPECT_NEAR(live->sampleHeight({10, 0, 10}), 20.f, 1e-4f);
    // sampleHeight() must follow the new heights at once; the ray is cast only after a physics
    // step.
    steps(1);
    ASSERT_TRUE(world.raycast({10, 50, 10}, Vec3::down(), 60, hit));
    EXPECT_NEAR(hit.point.y, 20.f, 1e-3f);
}

}  // namespace
}  // namespace physics_test
