// Generated meshes: primitives at their authored sizes, every model built
// consistently (indices, normals, winding), and terrain meshes that lie
// exactly on their heightfield.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Terrain.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/TerrainMesh.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

void expectNear(Vec3 a, Vec3 b, float tol, const std::string& what) {
    // Expectations rather than assertions, so one call reports every axis that is off.
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST(MeshLibrary, PrimitivesHaveTheirAuthoredSizes) {
    const struct {
        const char* name;
        Vec3 min, max;
    } cases[] = {
        {"cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"capsule", {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}},
        {"cylinder", {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}},
        {"plane", {-5.f, 0.f, -5.f}, {5.f, 0.f, 5.f}},
        {"quad", {-0.5f, -0.5f, 0.f}, {0.5f, 0.5f, 0.f}},
        {"cone", {-0.5f, 0.f, -0.5f}, {0.5f, 1.f, 0.5f}},
    };
    MeshLibrary library;
    // The table gives local extents: capsule and cylinder are two units high about their centre,
    // the cone stands on y = 0, and plane and quad have no thickness.
    for (const auto& c : cases) {
        auto mesh = library.find(c.name);
        ASSERT_NE(mesh, nullptr) << c.name;
        Box3 b = mesh->bounds();
        // Round shapes reach their extent at a vertex only where a segment
        // lies on the axis; allow for the facets.
        expectNear(b.min, c.min, 0.02f, c.name);
        expectNear(b.max, c.max, 0.02f, c.name);
    }
}

TEST(MeshLibrary, TheLookupIgnoresCaseAndSharesOneMesh) {
    MeshLibrary library;
    auto a = library.find("Cube");
    auto b = library.find("cube");
    ASSERT_NE(a, nullptr);
    // Equal pointers, not just equal contents: both spellings lead to the same mesh object.
    EXPECT_EQ(a, b);
    EXPECT_EQ(library.find("spaceship"), nullptr);
    EXPECT_FALSE(MeshLibrary::knows("terrain")) << "terrain comes from each object's heightfield";
}

// Every triangle's front (anticlockwise on screen, see Mesh.h) must be on the
// side its vertex normals point to, or back-face culling eats the model.
TEST(MeshLibrary, EveryMeshIsWellFormedAndFacesOutwards) {
    MeshLibrary library;
    for (const std::string& name : MeshLibrary::names()) {
        auto mesh = library.find(name);
        ASSERT_NE(mesh, nullptr) << name;
        ASSERT_GT(mesh->triangleCount(), 0u) << name;
        ASSERT_EQ(mesh->indices.size() % 3, 0u) << name;
        // Has to pass before the winding loop, which uses the indices to reach into the vertices
        // unchecked.
        for (uint32_t i : mesh->indices) ASSERT_LT(i, mesh->vertices.size()) << name;
        for (const auto& v : mesh->vertices) ASSERT_NEAR(v.normal.length(), 1.f, 1e-3f) << name;
        int inward = 0;
        for (size_t t = 0; t < mesh->indices.size(); t += 3) {
            const auto& a = mesh->vertices[mesh->indices[t]];
            const auto& b = mesh->vertices[mesh->indices[t + 1]];
            const auto& c = mesh->vertices[mesh->indices[t + 2]];
            // The cross product of a correct front points away from its normals. Corners (0,0,0),
            // (1,0,0), (0,1,0) give (0,0,1); with three normals of (0,0,-1) the dot product is -3
            // and the triangle passes. A triangle without area gives 0 and passes too.
            Vec3 cross = Vec3::cross(b.position - a.position, c.position - a.position);
            if (Vec3::dot(cross, a.normal + b.normal + c.normal) > 0) ++inward;
        }
        EXPECT_EQ(inward, 0) << name << ": triangles facing against their normals";
    }
}

TEST(MeshLibrary, ModelsStandOnTheGroundAtTheirRealSize) {
    const struct {
        const char* name;
        float minHeight, maxHeight;  // metres from y = 0 to the top
        float minLength;             // along z
    } cases[] = {
        {"soldier", 1.7f, 1.9f, 0.25f},  {"jeep", 1.5f, 2.2f, 3.5f},      {"tank", 2.f, 3.7f, 6.f},
        {"train", 3.5f, 4.5f, 10.f},     {"train.wagon", 3.5f, 4.2f, 8.5f}, {"helicopter", 3.f, 4.f, 10.f},
        {"house", 4.5f, 5.5f, 8.f},      {"watchtower", 8.5f, 9.5f, 3.f},   {"bunker", 1.9f, 2.2f, 4.f},
        {"tree", 4.f, 5.f, 2.f},         {"target", 1.9f, 2.1f, 0.1f},
    };
    MeshLibrary library;
    for (const auto& c : cases) {
        Box3 b = library.find(c.name)->bounds();
        // With the lowest point held to y = 0 within a centimetre, max.y below can be read
        // directly as the height.
        EXPECT_NEAR(b.min.y, 0.f, 0.01f) << c.name << " floats or sinks";
        EXPECT_GE(b.max.y, c.minHeight) << c.name;
        EXPECT_LE(b.max.y, c.maxHeight) << c.name;
        EXPECT_GE(b.size().z, c.minLength) << c.name;
    }
}

TEST(MeshLibrary, TheWholeSoldierIsMadeOfItsParts) {
    MeshLibrary library;
    // Arm and leg exist as one mesh each and are used twice. The exact match below means that
    // assembling the soldier neither merges vertices nor adds any.
    size_t parts = library.find("soldier.head")->vertices.size() + library.find("soldier.torso")->vertices.size() +
                   2 * library.find("soldier.arm")->vertices.size() + 2 * library.find("soldier.leg")->vertices.size();
    EXPECT_EQ(library.find("soldier")->vertices.size(), parts);
    // A part's own origin is its joint, so the whole leg lies at or below y = 0 and the whole head
    // at or above it, give or take a centimetre.
    EXPECT_LT(library.find("soldier.leg")->bounds().max.y, 0.01f) << "a leg hangs from its hip";
    EXPECT_GT(library.find("soldier.head")->bounds().min.y, -0.01f) << "a head rises from its neck";
}

TEST(MeshLibrary, RiflesAndLaunchersPointForward) {
    MeshLibrary library;
    for (const char* name : {"rifle", "launcher"}) {
        Box3 b = library.find(name)->bounds();
        EXPECT_GT(b.size().z, 1.f) << name;
        // More of the weapon lies ahead of its origin than behind it: a span from z = -0.4 to 0.8
        // would pass, the same model turned round would not.
        EXPECT_GT(b.max.z, -b.min.z) << name << ": the muzzle end is at +z";
        EXPECT_LT(b.size().x, 0.2f) << name;
    }
}

// ---- terrain

TEST(TerrainMesh, OneVertexPerSampleOnTheHeightfield) {
    // Five samples a side make four cells of 10 by 20 m, hence 32 triangles.
    const int res = 5;
    const Vec3 size{40.f, 10.f, 80.f};
    // The divisor makes the far corner exactly 1: (4 + 2 * 4) / 12. The surface therefore fills
    // the full height of 10, which the bounds check relies on.
    std::vector<float> heights(res * res);
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) heights[z * res + x] = static_cast<float>(x + 2 * z) / 12.f;
    Mesh m = terrainMesh(res, size, heights);
    ASSERT_EQ(m.vertices.size(), size_t(res * res));
    EXPECT_EQ(m.triangleCount(), size_t(2 * (res - 1) * (res - 1)));
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) {
            // Samples are stored row by row along x. Sample x = 3, z = 1 has height 5/12 and must
            // sit at (30, 4.17, 20).
            Vec3 p = m.vertices[z * res + x].position;
            expectNear(p, {x * 10.f, heights[z * res + x] * size.y, z * 20.f}, 1e-4f, "sample");
        }
    Box3 b = m.bounds();
    expectNear(b.min, {0, 0, 0}, 1e-4f, "min");
    expectNear(b.max, {40.f, 10.f, 80.f}, 1e-4f, "max");
    // The surface rises towards +x and +z: normals lean back against that.
    Vec3 n = m.vertices[2 * res + 2].normal;
    EXPECT_LT(n.x, 0.f);
    EXPECT_LT(n.z, 0.f);
    EXPECT_GT(n.y, 0.f);
}

// Rolling hills and hollows rising to a cliff along +x.
std::vector<float> hillsAndACliff(int res) {
    // Columns up to 25 stay within 0.05..0.55 and the rest lie flat at 0.95. In the 320 by 60 by
    // 320 m meshes with 33 samples a side, that is a rise of at least 24 m across a single 10 m
    // cell.
    std::vector<float> heights(res * res);
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x)
            heights[z * res + x] = x < 26 ? 0.3f + 0.25f * std::sin(x * 0.4f) * std::cos(z * 0.3f) : 0.95f;
    return heights;
}

// Snow over hills, hollows and a cliff: light where it lies, grey rock where
// it cannot hold, never the pink cast a tinted grass palette gave the heights.
TEST(TerrainMesh, SnowIsWhiteToBlueWithGreyRockOnTheSteepAndNeverPink) {
    const int res = 33;
    const std::vector<float> heights = hillsAndACliff(res);
    // Both meshes use the same heights, so vertex i is the same spot in each and the colours can
    // be compared one to one.
    Mesh snow = terrainMesh(res, {320, 60, 320}, heights, GroundKind::Snow);
    Mesh grass = terrainMesh(res, {320, 60, 320}, heights, GroundKind::Grass);
    bool rock = false, drift = false;
    for (size_t i = 0; i < snow.vertices.size(); ++i) {
        const Color c = snow.vertices[i].color;
        // A pink cast shows as red above green; the margin of 0.01 leaves room for neutral greys.
        EXPECT_LE(c.r, c.g + 0.01f) << "a red cast at vertex " << i;
        EXPECT_GE(c.b, c.g - 0.01f) << "snow and rock lean blue, not yellow, at vertex " << i;
        // Within about 26 degrees of level. Steeper vertices may be dark rock, so brightness is
        // demanded only here.
        if (snow.vertices[i].normal.y > 0.9f) {
            EXPECT_GT(c.g, 0.6f) << "snow lying at vertex " << i;
        }
        rock = rock || c.g < 0.5f;
        // At a green of 0.8 the blue must exceed 0.834 to count as a drift.
        drift = drift || c.b > 0.98f * c.g + 0.05f;
        EXPECT_NE(c.g, grass.vertices[i].color.g);
    }
    EXPECT_TRUE(rock) << "the cliff shows rock";
    EXPECT_TRUE(drift) << "some drifts are bluer";
}

// Sand over dunes and a cliff, under the tints the desert levels give it
// (plain and red clay): yellow to brown everywhere, paler on the
// crests, red-brown rock on the cliff, never the pink a tinted grass
// palette gave the heights.
TEST(TerrainMesh, SandIsYellowToBrownPalerOnTheCrestsWithRockOnTheSteepAndNeverPink) {
    const int res = 33;
    const std::vector<float> heights = hillsAndACliff(res);
    // One untinted mesh serves both rounds, since the tint is multiplied in per vertex below.
    const Mesh sand = terrainMesh(res, {320, 60, 320}, heights, GroundKind::Sand);
    // White leaves the palette as it is. The second tint cuts green more than blue, which pushes
    // sand towards pink and is the harder case.
    for (Color tint : {Color{1, 1, 1, 1}, Color{0.94f, 0.75f, 0.79f, 1}}) {
        SCOPED_TRACE("tint " + std::to_string(tint.r) + " " + std::to_string(tint.g) + " " + std::to_string(tint.b));
        bool rock = false;
        float crest = 0, hollow = 0;
        for (size_t i = 0; i < sand.vertices.size(); ++i) {
            const Color c = sand.vertices[i].color * tint;
            ASSERT_GE(c.r, c.g) << "a green or blue cast at vertex " << i;
            // Under the red tint this limits the palette itself: a sand green of 0.6 becomes 0.45,
            // so its blue may be at most about 0.576.
            ASSERT_GE(c.g, c.b - 0.005f) << "a pink cast at vertex " << i;
            rock = rock || (c.g < 0.4f && c.r > c.g + 0.12f);
            // Only ground within about 14 degrees of level is compared, which keeps the rock of
            // the cliff out of both sides.
            if (sand.vertices[i].normal.y > 0.97f) {
                // Divided by the mesh height of 60 to get back the 0..1 sample value.
                const float h = sand.vertices[i].position.y / 60.f;
                // Crests take in the hilltops and the plateau above the cliff. The palest vertex
                // of each group is kept, so the palest crest is measured against the palest
                // hollow.
                if (h > 0.5f) crest = std::max(crest, c.g);
                if (h < 0.15f) hollow = std::max(hollow, c.g);
            }
        }
        EXPECT_TRUE(rock) << "the cliff shows red-brown rock";
        EXPECT_GT(crest, hollow) << "the crests are paler than the hollows";
    }
}

TEST(TerrainMesh, HeightsThatDoNotFitLieFlat) {
    // A 4 by 4 grid needs 16 heights and gets two. The mesh still has every vertex, at height 0,
    // and the two values given are not used in part.
    Mesh m = terrainMesh(4, {10, 5, 10}, std::vector<float>{0.5f, 0.5f});
    ASSERT_EQ(m.vertices.size(), 16u);
    for (const auto& v : m.vertices) EXPECT_EQ(v.position.y, 0.f);
}

TEST(TerrainMesh, TheRendererDrawsThePhysicsTerrainAndFollowsItsChanges) {
    testsupport::TestEngine engine;
    SceneObject& ground = engine.createObject("Ground");
    ground.transform().setPosition({-50, 2, -50});
    auto* terrain = ground.addComponent<Terrain>();
    terrain->size = {100, 20, 100};
    std::vector<float> hills(9 * 9);
    // The same ramp from 0 to 1 along x in every row.
    for (size_t i = 0; i < hills.size(); ++i) hills[i] = static_cast<float>(i % 9) / 8.f;
    terrain->setHeights(9, hills);
    auto* r = ground.addComponent<MeshRenderer>();
    r->mesh = "terrain";

    auto first = r->resolvedMesh();
    ASSERT_NE(first, nullptr);
    // Vertices are local and sampleHeight works in world space, so each goes through the object's
    // transform first.
    Mat4 model = localToWorld(ground.transform());
    for (const auto& v : first->vertices) {
        Vec3 world = transformPoint(model, v.position);
        ASSERT_NEAR(world.y, terrain->sampleHeight(world), 1e-3f) << world.x << "," << world.z;
    }
    Box3 box = r->worldBounds();
    // The object's position is the low corner of the terrain, not its centre; adding the size of
    // (100, 20, 100) gives the far corner.
    expectNear(box.min, {-50, 2, -50}, 1e-3f, "corner");
    expectNear(box.max, {50, 22, 50}, 1e-3f, "far corner");

    EXPECT_EQ(r->resolvedMesh(), first) << "unchanged data keeps its mesh";
    // Fewer samples as well as other heights. Nothing tells the renderer about it, so the next
    // resolvedMesh call has to notice by itself. The flat 0.5 puts the top at 2 + 0.5 * 20 = 12.
    terrain->setHeights(3, std::vector<float>(9, 0.5f));
    auto second = r->resolvedMesh();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->vertices.size(), 9u);
    EXPECT_NEAR(r->worldBounds().max.y, 12.f, 1e-3f);
}

TEST(TerrainMesh, ATerrainRendererWithoutATerrainSaysSoOnce) {
    testsupport::TestEngine engine;
    // Starts before the renderer exists, so a message from any point of its life is counted.
    LogCapture log;
    auto* r = engine.createObject("Ground").addComponent<MeshRenderer>();
    r->mesh = "terrain";
    engine.runFrames(3);
    // A further lookup after the three frames; it too must not add a second message.
    EXPECT_EQ(r->resolvedMesh(), nullptr);
    int lines = 0;
    // The comparison adds 1 for a line that holds the text and 0 otherwise.
    for (const auto& l : log.lines()) lines += l.find("needs a Terrain") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(log.contains("\"Ground\""));
}

}  // namespace

namespace {

// Triangles whose winding runs against the normals of their corners.
int facingInward(const Mesh& mesh) {
    int inward = 0;
    // Stops before an incomplete last triple, so a stray index is not read past the end.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const auto& a = mesh.vertices[mesh.indices[t]];
        const auto& b = mesh.vertices[mesh.indices[t + 1]];
        const auto& c = mesh.vertices[mesh.indices[t + 2]];
        Vec3 cross = Vec3::cross(b.position - a.position, c.position - a.position);
        // A positive result means the winding runs against the normals; correct fronts give a
        // negative one.
        if (Vec3::dot(cross, a.normal + b.normal + c.normal) > 0) ++inward;
    }
    return inward;
}

TEST(MeshSimplified, AFarSoldierKeepsHisSizeAndHisFrontsWithFarFewerTriangles) {
    MeshLibrary library;
    auto soldier = library.find("soldier");
    ASSERT_NE(soldier, nullptr);
    Box3 whole = soldier->bounds();
    for (float cell : {0.09f, 0.18f}) {
        Mesh coarse = soldier->simplified(cell);
        SCOPED_TRACE("cell " + std::to_string(cell));
        // Fewer than half the triangles may remain, while the floor of 20 below rules out a figure
        // collapsed to almost nothing.
        EXPECT_LT(coarse.triangleCount() * 2, soldier->triangleCount());
        EXPECT_GT(coarse.triangleCount(), 20u);
        // Checked before facingInward, which follows the indices without testing them.
        for (uint32_t i : coarse.indices) ASSERT_LT(i, coarse.vertices.size());
        Box3 b = coarse.bounds();
        // Merging may move an outermost vertex, but by no more than the cell size on each axis.
        expectNear(b.min, whole.min, cell, "lower corner");
        expectNear(b.max, whole.max, cell, "upper corner");
        EXPECT_EQ(facingInward(coarse), 0) << "triangles folded over by the merge";
    }
}

TEST(MeshSimplified, PartsApartKeepTheirColoursAndBothSidesOfAThinPlateStay) {
    MeshBuilder b;
    // The coloured boxes sit three units apart along x, far more than the 0.5 cell used below, so
    // no cell should mix them.
    b.color(Color::red()).box({0, 0, 0}, {1, 1, 1});
    b.color(Color{0, 0, 1, 1}).box({3, 0, 0}, {1, 1, 1});
    b.color(Color::white()).box({0, 3, 0}, {2, 0.01f, 2});  // thinner than a cell
    Mesh mesh = b.build("parts");
    Mesh coarse = mesh.simplified(0.5f);
    bool red = false, blue = false;
    int up = 0, down = 0;
    for (const MeshVertex& v : coarse.vertices) {
        // Near-pure colours only: an even blend of red and blue has 0.5 in both channels and sets
        // neither flag.
        red |= v.color.r > 0.99f && v.color.b < 0.01f;
        blue |= v.color.b > 0.99f && v.color.r < 0.01f;
    }
    for (size_t t = 0; t + 2 < coarse.indices.size(); t += 3) {
        const MeshVertex& a = coarse.vertices[coarse.indices[t]];
        // The plate sits at y = 3, above both coloured boxes, so this leaves only its triangles.
        if (a.position.y < 2.5f) continue;
        // The plate's two faces are 0.01 apart and share cells. Merged by position alone, their
        // opposite normals would cancel out, so each side is looked for separately.
        if (a.normal.y > 0.9f) ++up;
        if (a.normal.y < -0.9f) ++down;
    }
    EXPECT_TRUE(red && blue) << "colours are not blended across parts a cell apart";
    EXPECT_GT(up, 0) << "the plate's top";
    EXPECT_GT(down, 0) << "and its underside";
    // A cell size of zero is a valid argument and switches merging off instead of dividing space
    // by nothing.
    Mesh same = mesh.simplified(0.f);
    EXPECT_EQ(same.indices, mesh.indices) << "no cell: the mesh as it is";
}

}  // namespace
