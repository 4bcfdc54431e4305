/*
 * Holds the ground as a square grid of heights from 0 to 1 and answers height and slope questions
 * about it. World positions are turned into grid coordinates, interpolated within one cell and
 * scaled back to metres. The stored samples are read through one checked accessor, which the
 * collision shape uses too, so bad data gives flat ground in both. New heights should come in
 * through the setter, which also renews the data version and the error report.
 */
#include "platform/physics/Terrain.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {
constexpr const char* kGroundKindNames[] = {"grass", "snow", "sand"};
}  // namespace

const char* groundKindName(GroundKind v) { return detail::enumName(v, kGroundKindNames); }

bool FieldCodec<GroundKind>::load(const FieldValue& v, GroundKind& out, FieldContext&, std::string& e) {
    return detail::loadEnum(v, out, kGroundKindNames, "ground kind", e);
}

void Terrain::describe(Fields& f) {
    // Terrains are always solid ground, so the trigger flag is not authored.
    f.field("resolution", resolution).field("size", size).field("heights", heights).field("ground", ground);
}

// Bad data is logged but does not keep the terrain out of physics; its heights then read as 0.
void Terrain::onEnable() {
    if (!dataIsValid()) reportBadData();
    Collider::onEnable();
}

ColliderShape Terrain::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Heightfield;
    s.size = size;
    return s;
}

// `why` is written only on failure. An empty `heights` is valid and means flat ground.
bool Terrain::dataIsValid(std::string* why) const {
    auto fail = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (resolution < 2) return fail("field \"resolution\" is " + std::to_string(resolution) + "; it must be at least 2");
    // Written as !(x > 0) so that NaN is refused as well.
    if (!(size.x > 0) || !(size.z > 0)) return fail("field \"size\" needs a positive width (x) and length (z)");
    // Widened before multiplying, so a large resolution cannot overflow int.
    size_t needed = static_cast<size_t>(resolution) * static_cast<size_t>(resolution);
    if (!heights.empty() && heights.size() != needed)
        return fail("field \"heights\" holds " + std::to_string(heights.size()) + " values; resolution " +
                    std::to_string(resolution) + " needs " + std::to_string(needed));
    return true;
}

// Logs once, then stays quiet until setHeights() clears the flag.
void Terrain::reportBadData() const {
    if (badDataReported_) return;
    badDataReported_ = true;
    std::string why;
    dataIsValid(&why);
    Log::error("Terrain \"" + object().name() + "\": " + why + "; the ground is flat instead");
}

float Terrain::heightSample(int x, int z) const {
    // This check must precede the clamps, which need a resolution of at least 1 to have a valid
    // range.
    if (heights.empty() || !dataIsValid()) return 0.f;
    x = std::clamp(x, 0, resolution - 1);
    z = std::clamp(z, 0, resolution - 1);
    // Rows run along x, one row per z: at resolution 513, sample (2, 1) is element 515. A
    // non-finite value reads as 0.
    float h = heights[static_cast<size_t>(z) * static_cast<size_t>(resolution) + static_cast<size_t>(x)];
    return std::isfinite(h) ? std::clamp(h, 0.f, 1.f) : 0.f;
}

void Terrain::setHeights(int newResolution, std::vector<float> newHeights) {
    resolution = newResolution;
    heights = std::move(newHeights);
    badDataReported_ = false;
    ++dataVersion_;
    if (!dataIsValid()) reportBadData();
}

// Height (0..1) inside the grid, on the same two triangles per cell that the
// collider uses: the cell (x, z)-(x+1, z+1) is split along the diagonal from
// (x+1, z) to (x, z+1).
float Terrain::cellHeight(float gx, float gz) const {
    int last = std::max(resolution, 2) - 1;
    gx = std::clamp(gx, 0.f, static_cast<float>(last));
    gz = std::clamp(gz, 0.f, static_cast<float>(last));
    // Capped at last - 1 so the far edge uses the last cell: at resolution 3, gx = 2 gives x = 1
    // and fx = 1, and x + 1 stays on the grid.
    int x = std::min(static_cast<int>(gx), last - 1);
    int z = std::min(static_cast<int>(gz), last - 1);
    float fx = gx - static_cast<float>(x), fz = gz - static_cast<float>(z);
    float h00 = heightSample(x, z), h10 = heightSample(x + 1, z);
    float h01 = heightSample(x, z + 1), h11 = heightSample(x + 1, z + 1);
    // On the diagonal (fx + fz = 1) both formulas reduce to h10 * fx + h01 * fz, so the surface
    // has no crack there. With h00 = 0, h10 = 0.4, h01 = 0.2, the point (0.25, 0.5) gives 0.1 +
    // 0.1 = 0.2.
    if (fx + fz <= 1.f) return h00 + (h10 - h00) * fx + (h01 - h00) * fz;
    return h11 + (h01 - h11) * (1.f - fx) + (h10 - h11) * (1.f - fz);
}

// Positions beyond the terrain get the height of the nearest edge, because cellHeight() clamps. At
// width 1000 and resolution 513, a point 250 m from the corner has gx = 128.
float Terrain::sampleHeight(Vec3 worldPosition) const {
    Vec3 corner = transform().position();
    float cells = static_cast<float>(std::max(resolution, 2) - 1);
    float gx = size.x > 0 ? (worldPosition.x - corner.x) / size.x * cells : 0.f;
    float gz = size.z > 0 ? (worldPosition.z - corner.z) / size.z * cells : 0.f;
    return corner.y + cellHeight(gx, gz) * size.y;
}

Vec3 Terrain::sampleNormal(Vec3 worldPosition) const {
    // Slope from the surface a small step either side, in metres.
    float step = std::max(size.x, size.z) / static_cast<float>(std::max(resolution, 2) - 1) * 0.25f;
    if (!(step > 0)) return Vec3::up();
    float dx = sampleHeight(worldPosition + Vec3{step, 0, 0}) - sampleHeight(worldPosition - Vec3{step, 0, 0});
    float dz = sampleHeight(worldPosition + Vec3{0, 0, step}) - sampleHeight(worldPosition - Vec3{0, 0, step});
    // The normal of a height surface is (-slope x, 1, -slope z), normalised: a rise of 1 m per
    // metre along x gives about (-0.71, 0.71, 0).
    return Vec3{-dx / (2 * step), 1.f, -dz / (2 * step)}.normalized();
}

// Once a physics world exists its answer is final, even when null; the scene is searched only
// without one.
Terrain* Terrain::active(Engine& engine) {
    if (auto* world = engine.findSystem<PhysicsWorld>()) return world->activeTerrain();
    for (Terrain* t : engine.findObjectsOfType<Terrain>())
        if (t->isActiveAndEnabled()) return t;
    return nullptr;
}

}  // namespace platform
