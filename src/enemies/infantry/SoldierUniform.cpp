/*
 * Picks a kit name and a skin tone when the soldier starts, then rewrites the mesh names of his
 * renderers to match. The kit is the authored one or, failing that, one judged from the active
 * terrain; a hash of position and frame count may swap it for its partner and sets the tone.
 * dressLike copies the finished look to another body, so it carries the kit over only after
 * onStart has run.
 */
#include "enemies/infantry/SoldierUniform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Terrain.h"
#include "platform/render/MeshRenderer.h"

namespace game {

using namespace platform;

namespace {
// The grass the terrain mesh paints before its renderer's colour tints it.
constexpr Color kPlainGrass{0.3f, 0.44f, 0.2f};

// The second kit of each kind, for a squad's variety.
std::string uniformPartner(const std::string& kit) {
    if (kit == "woodland") return "forest";
    if (kit == "desert") return "sand";
    if (kit == "snow") return "alpine";
    // Kits without a partner, such as "black", stay as they are.
    return kit;
}

uint32_t uniformHash(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    return h ^ (h >> 16);
}

bool isPlainSoldierPart(const std::string& mesh) {
    return mesh == "soldier.head" || mesh == "soldier.torso" || mesh == "soldier.arm" || mesh == "soldier.arm.right" ||
           mesh == "soldier.leg";
}
}  // namespace

void SoldierUniform::describe(Fields& f) { f.field("kit", kit).field("varied", varied); }

std::string SoldierUniform::kitForGround(Engine& engine) {
    Terrain* terrain = Terrain::active(engine);
    if (!terrain) return "woodland";
    if (terrain->ground == GroundKind::Snow) return "snow";
    if (terrain->ground == GroundKind::Sand) return "desert";
    Color tint = Color::white();
    for (MeshRenderer* r : terrain->object().getComponents<MeshRenderer>())
        if (r->mesh == "terrain") tint = r->effectiveColor();
    // An untinted terrain gives 0.3, 0.44, 0.2: the least is under 0.5 and 0.3 is below 0.44 *
    // 0.97, so woodland.
    Color ground = kPlainGrass * tint;
    if (std::min({ground.r, ground.g, ground.b}) > 0.5f) return "snow";
    if (ground.r >= ground.g * 0.97f) return "desert";
    return "woodland";
}

std::string SoldierUniform::dressedMesh(const std::string& mesh, const std::string& kitName, int tone) {
    // A dressed name such as "soldier.arm.desert.1" is no longer a plain part, so dressing it
    // again changes nothing.
    if (!isPlainSoldierPart(mesh) || kitName.empty()) return mesh;
    return mesh + "." + kitName + "." + std::to_string(std::clamp(tone, 0, 2));
}

void SoldierUniform::onStart() {
    std::string wear = kit.empty() ? kitForGround(engine()) : kit;
    int tone = 0;
    if (varied) {
        // Where and when he appears: soldiers of one wave share a spawn point
        // but not a frame.
        Vec3 at = transform().position();
        // Goes through a signed integer because converting a negative float straight to unsigned
        // is undefined.
        auto cm = [](float v) { return static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 100.f))); };
        uint32_t h = uniformHash(cm(at.x) * 73856093u ^ cm(at.z) * 19349663u ^
                                 static_cast<uint32_t>(time().frameCount()) * 83492791u);
        if (h & 1u) wear = uniformPartner(wear);
        // Bit 0 chose the kit; the tone uses the bits above it.
        tone = static_cast<int>((h >> 1) % 3u);
    }
    for (MeshRenderer* r : object().getComponentsInChildren<MeshRenderer>(true)) r->mesh = dressedMesh(r->mesh, wear, tone);
}

void SoldierUniform::dressLike(Transform& soldier, SceneObject& body) {
    auto* worn = soldier.object().getComponent<MeshRenderer>();
    auto* bare = body.getComponent<MeshRenderer>();
    if (worn && bare) {
        // Copied, not worked out again: another frame or place would hash differently.
        bare->mesh = worn->mesh;
        bare->color = worn->color;
    }
    for (Transform* child : body.transform().children())
        for (Transform* namesake : soldier.children())
            if (namesake->object().name() == child->object().name()) {
                dressLike(*namesake, child->object());
                break;
            }
}

}  // namespace game
