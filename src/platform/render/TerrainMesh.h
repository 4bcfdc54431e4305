// The ground mesh of a heightfield: one vertex per height sample, smooth
// normals, and colours that go from grass in the low parts to dry grass on
// the heights and to bare earth on steep slopes.
//
// The grid lies as the physics Terrain lies: its origin is the corner, it
// spans size.x along +x and size.z along +z, and a height value of 1 is
// size.y up.
#pragma once

#include <functional>
#include <vector>

#include "platform/render/Mesh.h"

namespace platform {

class Terrain;

// `height(x, z)` gives the sample in 0..1 for grid indices 0..resolution-1.
Mesh terrainMesh(int resolution, Vec3 size, const std::function<float(int, int)>& height);
// Heights row by row along +z, each row along +x; empty (or of the wrong
// count) lies flat.
Mesh terrainMesh(int resolution, Vec3 size, const std::vector<float>& heights);
Mesh terrainMesh(const Terrain& terrain);

}  // namespace platform
