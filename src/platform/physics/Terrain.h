// Terrain: a heightfield ground built from scene data, with its collider.
// The terrain's object position is its corner: the grid spans `size.x`
// along +x and `size.z` along +z from there, and a height of 1 in `heights`
// lies `size.y` above it. Terrains do not rotate or scale.
#pragma once

#include <string>
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

class Engine;

// Grass: lusher and drier patches, dry on the heights, bare earth on the
// steep. Snow: drifts bluer in the hollows, wind-packed heights, bare rock
// on the steep. Sand: dunes paler on their crests, gravel patches, red-brown
// rock on the steep.
enum class GroundKind { Grass, Snow, Sand };
const char* groundKindName(GroundKind v);

template <>
struct FieldCodec<GroundKind> {
    static const char* typeName() { return "ground kind"; }
    static FieldValue save(GroundKind v) { return std::string(groundKindName(v)); }
    static bool load(const FieldValue& v, GroundKind& out, FieldContext&, std::string& e);
};

class Terrain : public Collider {
public:
    int resolution = 33;             // samples per side (at least 2)
    Vec3 size{100.f, 20.f, 100.f};   // width, maximum height, length in metres
    std::vector<float> heights;      // resolution × resolution values in 0..1, row by row along +z,
                                     // each row along +x; empty means flat
    // What covers it, which its mesh and grass are coloured as (the
    // renderer's colour tints that palette). A tint of grass can give
    // neither snow nor sand: the dry grass and bare earth of its heights
    // come out pink. Authored: read when the mesh and its grass are made,
    // as the heights are.
    GroundKind ground = GroundKind::Grass;

    void describe(Fields& f) override;
    void onEnable() override;
    ColliderShape shape() const override;

    // World height of the surface above (or below) a world position; points
    // outside the grid take the height of its nearest edge.
    float sampleHeight(Vec3 worldPosition) const;
    // Upward surface normal at a world position.
    Vec3 sampleNormal(Vec3 worldPosition) const;
    // The height value (0..1) of grid sample (x, z); 0 when the data is unusable.
    float heightSample(int x, int z) const;
    // Replaces the heightfield (the collider follows at the next physics step).
    void setHeights(int newResolution, std::vector<float> newHeights);

    // True when `resolution` and `heights` fit together; otherwise `why` says
    // what is wrong, naming the field.
    bool dataIsValid(std::string* why = nullptr) const;
    // Grows whenever the data changes, so the collider knows to rebuild.
    unsigned dataVersion() const { return dataVersion_; }

    // The terrain the game stands on: the first active one in the scene.
    static Terrain* active(Engine& engine);

private:
    void reportBadData() const;
    float cellHeight(float gridX, float gridZ) const;

    unsigned dataVersion_ = 0;
    mutable bool badDataReported_ = false;
};

}  // namespace platform
