// The ground mesh of a heightfield: one vertex per height sample, smooth
// normals, and colours that go from grass in the low parts to dry grass on
// the heights and to bare earth on steep slopes (or as its ground cover
// says, snow or sand; see GroundKind).
//
// The grid lies as the physics Terrain lies: its origin is the corner, it
// spans size.x along +x and size.z along +z, and a height value of 1 is
// size.y up.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/physics/Terrain.h"
#include "platform/render/Mesh.h"

namespace platform {

// `height(x, z)` gives the sample in 0..1 for grid indices 0..resolution-1;
// `ground` picks the palette it is coloured with.
Mesh terrainMesh(int resolution, Vec3 size, const std::function<float(int, int)>& height,
                 GroundKind ground = GroundKind::Grass);
// Heights row by row along +z, each row along +x; empty (or of the wrong
// count) lies flat.
Mesh terrainMesh(int resolution, Vec3 size, const std::vector<float>& heights,
                 GroundKind ground = GroundKind::Grass);
Mesh terrainMesh(const Terrain& terrain);

// Tufts of grass and loose stones strewn over a terrain, for looks only:
// nothing here collides or stops a shot. They come as a few merged meshes,
// one per square chunk of the ground (so the view culls whole chunks), in
// the terrain's own space like its mesh. The same recipe over the same
// terrain always strews them the same way.
struct GroundCoverRecipe {
    float clumpsPerHectare = 0;  // clumps of one to four tufts
    float stonesPerHectare = 0;
    // Round where the player starts (terrain space), the cover thickens by
    // these many more a hectare, fading out at `nearRadius`: the ground he
    // sees unscoped gets the most for the least.
    bool hasNear = false;
    Vec3 nearCentre{};
    float nearRadius = 70.f;
    float nearClumpsPerHectare = 0;
    float nearStonesPerHectare = 0;
    float chunkSize = 200.f;     // metres along a side of one mesh
    Color tint = Color::white(); // the ground renderer's colour, so tufts match it
    uint32_t seed = 1;
    // Terrain-space boxes nothing grows under (roads, floors, walls).
    std::vector<Box3> keepClear;

    // The densities of a quality level (RenderQuality): none at low, a
    // scattering at the default, a meadow at high.
    static GroundCoverRecipe forQuality(int level);
};
std::vector<Mesh> groundCover(const Terrain& terrain, const GroundCoverRecipe& recipe);

}  // namespace platform
