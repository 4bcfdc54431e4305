#include "platform/render/TerrainMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Transform.h"
#include "platform/physics/Terrain.h"

namespace platform {

namespace {
constexpr Color kGrass{0.3f, 0.44f, 0.2f};
constexpr Color kDryGrass{0.52f, 0.5f, 0.3f};
constexpr Color kEarth{0.45f, 0.36f, 0.26f};
constexpr Color kLushGrass{0.17f, 0.33f, 0.11f};
constexpr Color kPaleGrass{0.4f, 0.5f, 0.24f};
constexpr Color kFreshSnow{0.93f, 0.95f, 0.99f};
constexpr Color kShadedSnow{0.76f, 0.81f, 0.9f};
constexpr Color kWindSnow{0.84f, 0.86f, 0.9f};
constexpr Color kBareRock{0.38f, 0.38f, 0.41f};
constexpr Color kSand{0.66f, 0.56f, 0.38f};
constexpr Color kShadedSand{0.58f, 0.47f, 0.32f};
constexpr Color kDuneCrest{0.76f, 0.67f, 0.49f};
constexpr Color kGravel{0.5f, 0.45f, 0.37f};
constexpr Color kRedRock{0.5f, 0.35f, 0.25f};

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
Color grassColor(float height01, float upness, float x, float z) {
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

// Snow drifted bluer in the hollows and patches, packed greyer on the
// windy heights, with rock where it is too steep to hold and the odd
// scoured spot.
Color snowColor(float height01, float upness, float x, float z) {
    float drift = patchNoise(x / 19.f, z / 19.f) * 0.6f + patchNoise(x / 6.f, z / 6.f) * 0.4f;
    Color c = Color::lerp(kFreshSnow, kShadedSnow, mathf::clamp01((drift - 0.35f) * 1.6f));
    c = Color::lerp(c, kWindSnow, 0.6f * mathf::clamp01((height01 - 0.45f) / 0.4f));
    float steep = mathf::clamp01((0.78f - upness) / 0.2f);
    float scoured = mathf::clamp01((patchNoise(x / 5.f + 31.f, z / 5.f) - 0.82f) * 4.f) * 0.5f;
    return Color::lerp(c, kBareRock, std::max(steep, scoured));
}

// Sand in wind-laid patches, paler on the crests and heights, with
// gravel pans and red-brown rock where it is too steep to lie.
Color sandColor(float height01, float upness, float x, float z) {
    float ripple = patchNoise(x / 21.f, z / 21.f) * 0.6f + patchNoise(x / 6.f, z / 6.f) * 0.4f;
    Color c = Color::lerp(kShadedSand, kSand, mathf::clamp01(ripple * 1.6f - 0.2f));
    c = Color::lerp(c, kDuneCrest, 0.7f * mathf::clamp01((height01 - 0.35f) / 0.45f));
    float gravel = mathf::clamp01((patchNoise(x / 37.f + 13.f, z / 37.f) - 0.62f) * 3.f) * 0.6f;
    c = Color::lerp(c, kGravel, gravel);
    float steep = mathf::clamp01((0.8f - upness) / 0.2f);
    return Color::lerp(c, kRedRock, steep);
}

Color groundColor(float height01, float upness, float x, float z, GroundKind ground) {
    switch (ground) {
        case GroundKind::Snow: return snowColor(height01, upness, x, z);
        case GroundKind::Sand: return sandColor(height01, upness, x, z);
        case GroundKind::Grass: break;
    }
    return grassColor(height01, upness, x, z);
}
}  // namespace

Mesh terrainMesh(int resolution, Vec3 size, const std::function<float(int, int)>& height, GroundKind ground) {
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
            m.vertices.push_back({p, n, groundColor(v, n.y, p.x, p.z, ground)});
        }
    auto at = [&](int x, int z) { return static_cast<uint32_t>(z * resolution + x); };
    m.indices.reserve(static_cast<size_t>(resolution - 1) * static_cast<size_t>(resolution - 1) * 6);
    for (int z = 0; z + 1 < resolution; ++z)
        for (int x = 0; x + 1 < resolution; ++x) {
            // Anticlockwise seen from above (see Mesh.h on winding), split
            // along the diagonal the physics splits each cell on, so feet
            // and the drawn ground agree on slopes.
            uint32_t a = at(x, z), b = at(x + 1, z), c = at(x + 1, z + 1), d = at(x, z + 1);
            m.indices.insert(m.indices.end(), {a, b, d, b, c, d});
        }
    return m;
}

Mesh terrainMesh(int resolution, Vec3 size, const std::vector<float>& heights, GroundKind ground) {
    int n = std::max(resolution, 2);
    bool usable = heights.size() == static_cast<size_t>(n) * static_cast<size_t>(n);
    return terrainMesh(
        n, size,
        [&](int x, int z) {
            return usable ? heights[static_cast<size_t>(z) * static_cast<size_t>(n) + static_cast<size_t>(x)] : 0.f;
        },
        ground);
}

Mesh terrainMesh(const Terrain& terrain) {
    return terrainMesh(
        terrain.resolution, terrain.size, [&](int x, int z) { return terrain.heightSample(x, z); }, terrain.ground);
}

}  // namespace platform

// ---- grass and stones

namespace platform {

namespace {
constexpr Color kStoneGrey{0.4f, 0.39f, 0.37f};
constexpr Color kStoneWarm{0.46f, 0.41f, 0.34f};
constexpr float kHectare = 10000.f;

Color coverShade(Color c, float s) { return {c.r * s, c.g * s, c.b * s, 1}; }

// A small deterministic stream of numbers for one place on the ground.
class CoverDice {
public:
    CoverDice(uint32_t seed, int x, int z, uint32_t salt)
        : state_(seed * 2654435761u ^ static_cast<uint32_t>(x) * 374761393u ^ static_cast<uint32_t>(z) * 668265263u ^
                 salt * 2246822519u) {
        next();
    }
    float next() {  // in [0, 1)
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) / 16777216.f;
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

private:
    uint32_t state_;
};

// The ground under a point of terrain space: height (metres), height 0..1
// and the surface normal, as the physics (and so the feet) see it.
struct CoverGround {
    float y = 0, height01 = 0;
    Vec3 normal = Vec3::up();
};
CoverGround coverGroundAt(const Terrain& terrain, float x, float z) {
    Vec3 corner = terrain.transform().position();
    Vec3 world = corner + Vec3{x, 0, z};
    CoverGround g;
    g.y = terrain.sampleHeight(world) - corner.y;
    g.height01 = terrain.size.y > 0 ? g.y / terrain.size.y : 0.f;
    g.normal = terrain.sampleNormal(world);
    return g;
}

bool coverKeptClear(const std::vector<const Box3*>& boxes, float x, float y, float z) {
    for (const Box3* b : boxes)
        if (x >= b->min.x && x <= b->max.x && z >= b->min.z && z <= b->max.z && y >= b->min.y - 0.5f &&
            y <= b->max.y)
            return true;
    return false;
}

// One tuft: three thin blades from a common root, leaning out, darker at
// the root and sun-bleached at the tips, so they stand out from the ground
// they grow on. Blades are lit as the ground is (normals mostly up) so a
// field keeps one shade from every side.
void addTuft(Mesh& m, Vec3 root, Color ground, CoverDice& dice) {
    float height = dice.range(0.35f, 0.7f);
    float turn = dice.range(0.f, 2.f * kPi);
    Color rootColor = coverShade(ground, 0.85f);
    for (int blade = 0; blade < 3; ++blade) {
        float a = turn + static_cast<float>(blade) * 2.1f + dice.range(-0.3f, 0.3f);
        Vec3 out{std::cos(a), 0, std::sin(a)};
        Vec3 side{-out.z, 0, out.x};
        float width = dice.range(0.05f, 0.09f);
        float lean = dice.range(0.12f, 0.3f);
        float shade = dice.range(1.3f, 1.75f);
        Color tip{ground.r * shade * 1.1f, ground.g * shade, ground.b * shade * 0.85f, 1};
        Vec3 normal = (Vec3::up() + out * 0.2f).normalized();
        auto first = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back({root + side * width, normal, rootColor});
        m.vertices.push_back({root - side * width, normal, rootColor});
        m.vertices.push_back({root + out * lean + Vec3{0, height * dice.range(0.8f, 1.f), 0}, normal, tip});
        // Both windings over the same corners: a blade is seen from either
        // side, and a face drawn from behind would be lit as if facing down.
        m.indices.insert(m.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 1});
    }
}

// A loose stone half sunk into the ground, flattened, turned at random.
void addStone(MeshBuilder& b, Vec3 at, Vec3 groundNormal, CoverDice& dice) {
    float r = dice.range(0.12f, 0.55f);
    Vec3 radii{r * dice.range(0.9f, 1.4f), r * dice.range(0.45f, 0.75f), r * dice.range(0.8f, 1.2f)};
    Color c = coverShade(Color::lerp(kStoneGrey, kStoneWarm, dice.next()), dice.range(0.8f, 1.1f));
    Quat lie = Quat::fromToRotation(Vec3::up(), Vec3::lerp(Vec3::up(), groundNormal, 0.7f).normalized());
    b.color(c).ellipsoid(at - groundNormal * (radii.y * 0.35f), radii, 3, 6,
                         lie * Quat::euler(dice.range(-12.f, 12.f), dice.range(0.f, 360.f), 0));
}

// How welcome grass is at a point: not on steep banks, nor in bare earth,
// thickest in the lush patches the ground colours show.
float grassWelcome(const CoverGround& g, float x, float z) {
    if (g.normal.y < 0.84f) return 0.f;
    float lush = patchNoise(x / 23.f, z / 23.f) * 0.65f + patchNoise(x / 7.f, z / 7.f) * 0.35f;
    float worn = mathf::clamp01((patchNoise(x / 5.f + 31.f, z / 5.f) - 0.78f) * 4.f);
    return mathf::clamp01(0.35f + lush) * (1.f - worn);
}

class CoverChunk {
public:
    CoverChunk(const Terrain& terrain, const GroundCoverRecipe& recipe, float x0, float z0, float x1, float z1)
        : terrain_(terrain), recipe_(recipe), x0_(x0), z0_(z0), x1_(x1), z1_(z1) {
        for (const Box3& box : recipe.keepClear)
            if (!box.empty && box.max.x >= x0 && box.min.x <= x1 && box.max.z >= z0 && box.min.z <= z1)
                clear_.push_back(&box);
    }

    Mesh build() {
        Mesh grass;
        strewGrass(grass);
        MeshBuilder stones;
        strewStones(stones);
        Mesh m = stones.build("ground.cover");
        auto offset = static_cast<uint32_t>(m.vertices.size());
        m.vertices.insert(m.vertices.end(), grass.vertices.begin(), grass.vertices.end());
        for (uint32_t i : grass.indices) m.indices.push_back(i + offset);
        return m;
    }

private:
    // Calls `place(x, z, dice)` once per cell of a jittered grid of
    // `perHectare` cells a hectare, so cover spreads evenly with no rows.
    template <class Place>
    void scatter(float perHectare, uint32_t salt, Place place) {
        float cell = std::sqrt(kHectare / perHectare);
        int first = static_cast<int>(std::floor(x0_ / cell)), last = static_cast<int>(std::ceil(x1_ / cell));
        int firstZ = static_cast<int>(std::floor(z0_ / cell)), lastZ = static_cast<int>(std::ceil(z1_ / cell));
        for (int cz = firstZ; cz < lastZ; ++cz)
            for (int cx = first; cx < last; ++cx) {
                CoverDice dice(recipe_.seed, cx, cz, salt);
                float x = (static_cast<float>(cx) + dice.next()) * cell;
                float z = (static_cast<float>(cz) + dice.next()) * cell;
                if (x < x0_ || x >= x1_ || z < z0_ || z >= z1_) continue;
                if (x < 0.5f || z < 0.5f || x > terrain_.size.x - 0.5f || z > terrain_.size.z - 0.5f) continue;
                place(x, z, dice);
            }
    }

    // How much of the near extra lands at a point: all of it at the centre,
    // none beyond the near radius.
    float nearShare(float x, float z) const {
        if (!recipe_.hasNear) return 0.f;
        float dx = x - recipe_.nearCentre.x, dz = z - recipe_.nearCentre.z;
        float t = std::sqrt(dx * dx + dz * dz) / std::max(recipe_.nearRadius, 1.f);
        if (t >= 1.f) return 0.f;
        float u = 1.f - t;
        return u * u * (3.f - 2.f * u);
    }
    bool nearChunk() const {
        if (!recipe_.hasNear) return false;
        float r = recipe_.nearRadius;
        return recipe_.nearCentre.x + r >= x0_ && recipe_.nearCentre.x - r <= x1_ && recipe_.nearCentre.z + r >= z0_ &&
               recipe_.nearCentre.z - r <= z1_;
    }

    void strewGrass(Mesh& m) {
        auto clump = [&](float x, float z, CoverDice& dice) {
            CoverGround g = coverGroundAt(terrain_, x, z);
            Color ground = groundColor(g.height01, g.normal.y, x, z, terrain_.ground) * recipe_.tint;
            // Only the odd dry tuft pokes out of snow, and sand grows sparse
            // scrub: both straw-coloured.
            const bool bare = terrain_.ground != GroundKind::Grass || std::min({ground.r, ground.g, ground.b}) > 0.5f;
            if (dice.next() >= grassWelcome(g, x, z) * (bare ? 0.25f : 1.f)) return;
            if (terrain_.ground != GroundKind::Grass) ground = kDryGrass * recipe_.tint;
            int tufts = 1 + static_cast<int>(dice.next() * 3.99f);
            for (int i = 0; i < tufts; ++i) {
                float tx = x + dice.range(-0.6f, 0.6f), tz = z + dice.range(-0.6f, 0.6f);
                float ty = coverGroundAt(terrain_, tx, tz).y - 0.04f;  // roots below the surface
                if (coverKeptClear(clear_, tx, ty, tz)) continue;
                addTuft(m, {tx, ty, tz}, ground, dice);
            }
        };
        if (recipe_.clumpsPerHectare > 0) scatter(recipe_.clumpsPerHectare, 1, clump);
        if (recipe_.nearClumpsPerHectare > 0 && nearChunk())
            scatter(recipe_.nearClumpsPerHectare, 3, [&](float x, float z, CoverDice& dice) {
                if (dice.next() < nearShare(x, z)) clump(x, z, dice);
            });
    }

    void strewStones(MeshBuilder& b) {
        auto stone = [&](float x, float z, CoverDice& dice) {
            CoverGround g = coverGroundAt(terrain_, x, z);
            // More stones where the ground is bare and steep.
            float welcome = 0.55f + 0.45f * mathf::clamp01((0.95f - g.normal.y) * 6.f);
            if (dice.next() >= welcome || coverKeptClear(clear_, x, g.y, z)) return;
            addStone(b, {x, g.y, z}, g.normal, dice);
        };
        if (recipe_.stonesPerHectare > 0) scatter(recipe_.stonesPerHectare, 2, stone);
        if (recipe_.nearStonesPerHectare > 0 && nearChunk())
            scatter(recipe_.nearStonesPerHectare, 4, [&](float x, float z, CoverDice& dice) {
                if (dice.next() < nearShare(x, z)) stone(x, z, dice);
            });
    }

    const Terrain& terrain_;
    const GroundCoverRecipe& recipe_;
    float x0_, z0_, x1_, z1_;
    std::vector<const Box3*> clear_;
};
}  // namespace

GroundCoverRecipe GroundCoverRecipe::forQuality(int level) {
    GroundCoverRecipe r;
    if (level <= 0) return r;
    r.clumpsPerHectare = level == 1 ? 12.f : 70.f;
    r.stonesPerHectare = level == 1 ? 2.f : 12.f;
    r.nearClumpsPerHectare = level == 1 ? 300.f : 900.f;
    r.nearStonesPerHectare = level == 1 ? 20.f : 60.f;
    return r;
}

std::vector<Mesh> groundCover(const Terrain& terrain, const GroundCoverRecipe& recipe) {
    std::vector<Mesh> chunks;
    if (recipe.clumpsPerHectare <= 0 && recipe.stonesPerHectare <= 0 && recipe.nearClumpsPerHectare <= 0 &&
        recipe.nearStonesPerHectare <= 0)
        return chunks;
    if (!(terrain.size.x > 0 && terrain.size.z > 0) || !terrain.dataIsValid()) return chunks;
    float side = std::max(recipe.chunkSize, 10.f);
    int across = std::clamp(static_cast<int>(std::ceil(terrain.size.x / side)), 1, 16);
    int along = std::clamp(static_cast<int>(std::ceil(terrain.size.z / side)), 1, 16);
    float w = terrain.size.x / static_cast<float>(across), l = terrain.size.z / static_cast<float>(along);
    for (int j = 0; j < along; ++j)
        for (int i = 0; i < across; ++i) {
            CoverChunk chunk(terrain, recipe, static_cast<float>(i) * w, static_cast<float>(j) * l,
                             static_cast<float>(i + 1) * w, static_cast<float>(j + 1) * l);
            Mesh m = chunk.build();
            if (!m.indices.empty()) chunks.push_back(std::move(m));
        }
    return chunks;
}

}  // namespace platform
