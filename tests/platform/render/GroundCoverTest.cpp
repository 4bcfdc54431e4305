// The ground as drawn against the ground as walked on, and the grass and
// stones strewn over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Terrain.h"
#include "platform/render/GroundCover.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/TerrainMesh.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

// A coarse, bumpy terrain: big cells show any disagreement inside them.
Terrain& bumpyTerrain(testsupport::TestEngine& engine) {
    SceneObject& ground = engine.createObject("Ground");
    // Shifted off the origin on purpose: mesh vertices are local to the terrain while sampleHeight
    // takes and returns world positions, so a test that forgot to add this corner would fail.
    ground.transform().setPosition({-200, 1, -150});
    auto* terrain = ground.addComponent<Terrain>();
    terrain->size = {400, 30, 300};
    // Seven samples a side make six cells, each about 66.7 by 50 m.
    const int res = 7;
    std::vector<float> heights(res * res);
    // Odd columns swing over 0..1 and even ones, scaled by -0.4, over 0.3..0.7, so heights stay in
    // the 0..1 range while the sign flips from column to column and cells come out twisted.
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) heights[z * res + x] = 0.5f + 0.5f * std::sin(x * 1.7f + z * 0.9f) * (x % 2 ? 1.f : -0.4f);
    terrain->setHeights(res, heights);
    return *terrain;
}

TEST(GroundCover, TheDrawnGroundSplitsEachCellAsThePhysicsDoes) {
    testsupport::TestEngine engine;
    Terrain& terrain = bumpyTerrain(engine);
    Mesh m = terrainMesh(terrain);
    Vec3 corner = terrain.transform().position();
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        // Corners agree however a cell is cut, so the check is made inside the triangle. With
        // corner heights 0, 0, 0 and 1, the point a third of the way in is 1/3 high under one
        // diagonal and 0 under the other.
        Vec3 centroid = (m.vertices[m.indices[i]].position + m.vertices[m.indices[i + 1]].position +
                         m.vertices[m.indices[i + 2]].position) *
                        (1.f / 3.f);
        ASSERT_NEAR(centroid.y + corner.y, terrain.sampleHeight(centroid + corner), 1e-3f) << "triangle " << i / 3;
    }
}

size_t vertexCount(const std::vector<Mesh>& chunks) {
    // Summed over all chunks, so amounts of cover can be compared however they are divided into
    // meshes.
    size_t n = 0;
    for (const Mesh& m : chunks) n += m.vertices.size();
    return n;
}

TEST(GroundCover, ThickensWithQualityLiesOnTheGroundAndComesOutTheSameEachTime) {
    testsupport::TestEngine engine;
    Terrain& terrain = bumpyTerrain(engine);
    EXPECT_TRUE(groundCover(terrain, GroundCoverRecipe::forQuality(0)).empty()) << "low quality: bare ground";
    auto normal = groundCover(terrain, GroundCoverRecipe::forQuality(1));
    auto high = groundCover(terrain, GroundCoverRecipe::forQuality(2));
    ASSERT_FALSE(normal.empty());
    EXPECT_GT(vertexCount(normal), 300u);
    EXPECT_GT(vertexCount(high), vertexCount(normal) * 5);
    EXPECT_GT(normal.size(), 1u) << "one mesh per chunk, so the view can cull them";

    Vec3 corner = terrain.transform().position();
    for (const Mesh& chunk : high)
        for (const MeshVertex& v : chunk.vertices) {
            // Local coordinates: the terrain spans 0..400 by 0..300, with a metre of slack at the
            // borders.
            ASSERT_TRUE(v.position.x >= -1 && v.position.x <= 401 && v.position.z >= -1 && v.position.z <= 301);
            // Into world space for the lookup, then back down by the corner's height to compare
            // with local vertices.
            float ground = terrain.sampleHeight(v.position + corner) - corner.y;
            ASSERT_GT(v.position.y, ground - 0.6f);
            ASSERT_LT(v.position.y, ground + 0.8f);
        }

    // Exact equality, chunk by chunk and vertex by vertex, so the order of the output counts as
    // well as the positions. The size checks come first because the loops index both results
    // together.
    auto again = groundCover(terrain, GroundCoverRecipe::forQuality(1));
    ASSERT_EQ(again.size(), normal.size());
    for (size_t i = 0; i < again.size(); ++i) {
        ASSERT_EQ(again[i].vertices.size(), normal[i].vertices.size());
        for (size_t v = 0; v < again[i].vertices.size(); ++v)
            ASSERT_EQ(again[i].vertices[v].position, normal[i].vertices[v].position);
    }
}

// Over snow only the odd dry tuft pokes out, and sand grows sparse scrub:
// straw-coloured, not snow-white, sand-coloured or green; the stones stay.
TEST(GroundCover, OnSnowAndSandFewerTuftsAndTheyAreStraw) {
    testsupport::TestEngine engine;
    Terrain& terrain = bumpyTerrain(engine);
    // Both stone densities go to zero so that the counts and colours below come from tufts alone.
    const GroundCoverRecipe grassOnly = [] {
        GroundCoverRecipe r = GroundCoverRecipe::forQuality(2);
        r.stonesPerHectare = r.nearStonesPerHectare = 0;
        return r;
    }();
    // The baseline has to be taken before the loop changes the terrain's ground kind.
    const size_t onGrass = vertexCount(groundCover(terrain, grassOnly));
    for (GroundKind bare : {GroundKind::Snow, GroundKind::Sand}) {
        SCOPED_TRACE(groundKindName(bare));
        terrain.ground = bare;
        const auto tufts = groundCover(terrain, grassOnly);
        EXPECT_GT(vertexCount(tufts), 0u);
        EXPECT_LT(vertexCount(tufts) * 2, onGrass);
        for (const Mesh& chunk : tufts)
            for (const MeshVertex& v : chunk.vertices) {
                // A neutral white or grey has red equal to blue and fails here.
                ASSERT_GT(v.color.r, v.color.b + 0.05f) << "straw, not snow";
                ASSERT_LT(std::min(v.color.b, v.color.g), 0.8f) << "not snow-white";
                // For a red of 0.7 the green must exceed 0.56.
                ASSERT_GT(v.color.g, v.color.r * 0.8f) << "straw, not red sand";
            }
    }
}

TEST(GroundCover, ThickestRoundThePlayerAndNothingGrowsUnderARoad) {
    testsupport::TestEngine engine;
    Terrain& terrain = bumpyTerrain(engine);
    GroundCoverRecipe recipe = GroundCoverRecipe::forQuality(1);
    recipe.hasNear = true;
    // Local coordinates, like the vertices it is measured against below; in world space this point
    // is at x -100, z -50.
    recipe.nearCentre = {100, 0, 100};
    Box3 road;
    // A strip 10 m wide over the full depth of the terrain, tall enough to take in its whole local
    // height range of 0 to 30.
    road.add({195, -5, 0});
    road.add({205, 40, 300});
    recipe.keepClear.push_back(road);
    int near = 0, far = 0;
    for (const Mesh& chunk : groundCover(terrain, recipe))
        for (const MeshVertex& v : chunk.vertices) {
            // Cover may reach half a metre into the strip from either side before it counts as
            // being on the road.
            EXPECT_FALSE(v.position.x > 195.5f && v.position.x < 204.5f) << "on the road at " << v.position.z;
            float dx = v.position.x - 100, dz = v.position.z - 100;
            // The inner disc covers under 3000 square metres, while the ground past x = 250 alone
            // is 45000. More than a quarter of the far count therefore means over four times the
            // density. Vertices between 30 and 150 m count for neither.
            if (dx * dx + dz * dz < 30 * 30) ++near;
            else if (dx * dx + dz * dz > 150 * 150) ++far;
        }
    // The near round is a small part of the ground but holds more cover.
    EXPECT_GT(near, far / 4);
}

TEST(GroundCover, AHeadlessRunStrewsNothing) {
    testsupport::TestEngine engine;
    Terrain& terrain = bumpyTerrain(engine);
    terrain.object().addComponent<MeshRenderer>()->mesh = "terrain";
    Renderer* renderer = Renderer::of(engine);
    ASSERT_NE(renderer, nullptr);
    renderer->collect();
    engine.runFrames(3);
    // The component is there even without a display, so the checks below tell an idle cover from a
    // missing one: it holds no chunks and has lent the renderer no meshes.
    auto* cover = terrain.object().getComponent<GroundCover>();
    ASSERT_NE(cover, nullptr) << "the terrain's renderer brings its cover along";
    EXPECT_TRUE(cover->chunks().empty());
    EXPECT_EQ(renderer->meshes().lentCount(), 0u);
}

}  // namespace
