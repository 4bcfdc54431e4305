#include "platform/render/TerrainMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/physics/Terrain.h"

namespace platform {

namespace {
constexpr Color kGrass{0.3f, 0.44f, 0.2f};
constexpr Color kDryGrass{0.52f, 0.5f, 0.3f};
constexpr Color kEarth{0.45f, 0.36f, 0.26f};
constexpr Color kLushGrass{0.17f, 0.33f, 0.11f};
constexpr Color kPaleGrass{0.4f, 0.5f, 0.24f};

// Smooth noise in [0, 1] over the ground, the same for the same place.
float hashAt(int x, int z) {
    auto h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.f;
}
float patchNoise(float x, float z) {
    int ix = static_cast<int>(std::floor(x)), iz = static_cast<int>(std::floor(z));
    float fx = x - static_cast<float>(ix), fz = z - static_cast<float>(iz);
    fx = fx * fx * (3 - 2 * fx);
    fz = fz * fz * (3 - 2 * fz);
    float a = mathf::lerp(hashAt(ix, iz), hashAt(ix + 1, iz), fx);
    float b = mathf::lerp(hashAt(ix, iz + 1), hashAt(ix + 1, iz + 1), fx);
    return mathf::lerp(a, b, fz);
}

// Grass in patches of lusher and drier growth, drier up high, with bare
// earth on steep slopes and in the odd worn spot.
Color groundColor(float height01, float upness, float x, float z) {
    float lush = patchNoise(x / 23.f, z / 23.f) * 0.65f + patchNoise(x / 7.f, z / 7.f) * 0.35f;
    // Lusher and paler either side of the plain grass colour, so a field
    // keeps its overall shade.
    Color c = lush < 0.5f ? Color::lerp(kLushGrass, kGrass, lush * 2.f) : Color::lerp(kGrass, kPaleGrass, lush * 2.f - 1.f);
    float dry = mathf::clamp01((height01 - 0.35f) / 0.5f) +
                0.6f * mathf::clamp01((patchNoise(x / 41.f + 7.f, z / 41.f) - 0.6f) * 2.5f);
    c = Color::lerp(c, kDryGrass, mathf::clamp01(dry));
    // Slopes steeper than about 40 degrees turn to bare earth.
    float steep = mathf::clamp01((0.82f - upness) / 0.2f);
    float worn = mathf::clamp01((patchNoise(x / 5.f + 31.f, z / 5.f) - 0.78f) * 4.f) * 0.7f;
    return Color::lerp(c, kEarth, std::max(steep, worn));
}
}  // namespace

Mesh terrainMesh(int resolution, Vec3 size, const std::function<float(int, int)>& height) {
    resolution = std::max(resolution, 2);
    float step = 1.f / static_cast<float>(resolution - 1);
    auto h = [&](int x, int z) {
        x = std::clamp(x, 0, resolution - 1);
        z = std::clamp(z, 0, resolution - 1);
        return height(x, z);
    };
    Mesh m;
    m.name = "terrain";
    m.vertices.reserve(static_cast<size_t>(resolution) * static_cast<size_t>(resolution));
    float cellX = size.x * step, cellZ = size.z * step;
    for (int z = 0; z < resolution; ++z)
        for (int x = 0; x < resolution; ++x) {
            float v = h(x, z);
            // Central differences of the surface in metres.
            float dx = (h(x + 1, z) - h(x - 1, z)) * size.y / (2.f * cellX);
            float dz = (h(x, z + 1) - h(x, z - 1)) * size.y / (2.f * cellZ);
            Vec3 n = Vec3{-dx, 1.f, -dz}.normalized();
            Vec3 p{static_cast<float>(x) * cellX, v * size.y, static_cast<float>(z) * cellZ};
            m.vertices.push_back({p, n, groundColor(v, n.y, p.x, p.z)});
        }
    auto at = [&](int x, int z) { return static_cast<uint32_t>(z * resolution + x); };
    m.indices.reserve(static_cast<size_t>(resolution - 1) * static_cast<size_t>(resolution - 1) * 6);
    for (int z = 0; z + 1 < resolution; ++z)
        for (int x = 0; x + 1 < resolution; ++x) {
            // Anticlockwise seen from above (see Mesh.h on winding).
            uint32_t a = at(x, z), b = at(x + 1, z), c = at(x + 1, z + 1), d = at(x, z + 1);
            m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
        }
    return m;
}

Mesh terrainMesh(int resolution, Vec3 size, const std::vector<float>& heights) {
    int n = std::max(resolution, 2);
    bool usable = heights.size() == static_cast<size_t>(n) * static_cast<size_t>(n);
    return terrainMesh(n, size, [&](int x, int z) {
        return usable ? heights[static_cast<size_t>(z) * static_cast<size_t>(n) + static_cast<size_t>(x)] : 0.f;
    });
}

Mesh terrainMesh(const Terrain& terrain) {
    return terrainMesh(terrain.resolution, terrain.size, [&](int x, int z) { return terrain.heightSample(x, z); });
}

}  // namespace platform
