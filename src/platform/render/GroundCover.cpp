/*
 * Keeps a terrain's grass chunks matched to the current quality level and heightfield version.
 * Each drawn frame compares that pair with the one last strewn for, and a difference takes the old
 * cover down before new cover is built. Tint, keep-clear boxes and camera place go into one
 * recipe; each mesh that comes back is lent to the renderer's library and drawn by a child object
 * that refers to it by name. The chunk pointers and lent names are kept because sweep needs both
 * to undo a strewing.
 */
#include "platform/render/GroundCover.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/Terrain.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/Renderer.h"
#include "platform/render/TerrainMesh.h"

namespace platform {

namespace {
constexpr const char* kCoverStem = "ground.cover";
// Things wider than this (a backdrop, another terrain) do not keep the
// ground under them clear.
constexpr float kLargestClearing = 40000.f;  // square metres

bool isUnder(const Transform& node, const Transform& root) {
    for (const Transform* t = &node; t; t = t->parent())
        if (t == &root) return true;
    return false;
}
}  // namespace

void GroundCover::onFrame() {
    Renderer* renderer = Renderer::of(engine());
    const Terrain* terrain = object().getComponent<Terrain>();
    // Headless runs draw nothing: they need no grass.
    if (!renderer || !renderer->backend() || !terrain) return;
    int level = RenderQuality::fromPrefs(engine().prefs()).level;
    // Both must match to skip the work. The camera is not part of the test, so walking about does
    // not strew the cover again.
    if (level == strewnLevel_ && terrain->dataVersion() == strewnVersion_) return;
    strew(*renderer, *terrain, level);
}

// The chunks go with their terrain; only the lent meshes need handing back.
void GroundCover::onDestroy() {
    // Emptied first, so that sweep's destroy loop has nothing to do and only the names are handed
    // back.
    chunks_.clear();
    sweep();
}

void GroundCover::sweep() {
    for (SceneObject* chunk : chunks_) engine().destroy(chunk);
    chunks_.clear();
    if (Renderer* renderer = Renderer::of(engine()))
        for (const std::string& name : lentMeshes_) renderer->meshes().takeBack(name);
    lentMeshes_.clear();
}

void GroundCover::strew(Renderer& renderer, const Terrain& terrain, int level) {
    sweep();
    // Recorded before any mesh is made, so a recipe that yields no cover still counts as done and
    // is not tried again every frame.
    strewnLevel_ = level;
    strewnVersion_ = terrain.dataVersion();
    GroundCoverRecipe recipe = GroundCoverRecipe::forQuality(level);
    recipe.tint = groundTint();
    recipe.keepClear = groundedBoxes(terrain);
    if (Camera* eye = Camera::main(engine())) {
        recipe.hasNear = true;
        // Only the terrain's position is taken off, as groundedBoxes does with its boxes, so both
        // reach groundCover in the same space.
        recipe.nearCentre = eye->transform().position() - terrain.transform().position();
    }
    for (Mesh& mesh : groundCover(terrain, recipe)) {
        std::string name = renderer.meshes().lend(kCoverStem, std::make_shared<const Mesh>(std::move(mesh)));
        lentMeshes_.push_back(name);
        SceneObject& chunk = engine().createObject("GroundCover", &object());
        chunk.addComponent<MeshRenderer>()->mesh = name;
        chunks_.push_back(&chunk);
    }
}

Color GroundCover::groundTint() const {
    for (MeshRenderer* r : object().getComponents<MeshRenderer>())
        if (r->mesh == "terrain") return r->effectiveColor();
    return Color::white();
}

std::vector<Box3> GroundCover::groundedBoxes(const Terrain& terrain) const {
    std::vector<Box3> boxes;
    Vec3 corner = terrain.transform().position();
    for (MeshRenderer* r : engine().findObjectsOfType<MeshRenderer>()) {
        // Moving people and vehicles would only leave holes where they stood.
        if (r->skinned || !r->isActiveAndEnabled() || isUnder(r->transform(), transform())) continue;
        // Looking up through the parents also skips a part whose body sits higher in its vehicle.
        if (r->object().getComponentInParent<RigidBody>()) continue;
        Box3 box = r->worldBounds();
        if (box.empty) continue;
        Vec3 size = box.size();
        // The test is on the footprint: 200 m by 200 m still clears the ground, 250 m by 200 m
        // does not.
        if (size.x * size.z > kLargestClearing) continue;
        // The height is sampled under the box's centre. With ground at 3 m, a box whose bottom is
        // at 3.5 m clears it and one at 3.7 m does not.
        if (box.min.y > terrain.sampleHeight(box.center()) + 0.6f) continue;  // up in the air
        // Shifted into the terrain's space and widened by 0.25 m on each side in x and z, so a 2 m
        // crate clears 2.5 m.
        box.min = box.min - corner - Vec3{0.25f, 0, 0.25f};
        box.max = box.max - corner + Vec3{0.25f, 0, 0.25f};
        boxes.push_back(box);
    }
    return boxes;
}

}  // namespace platform
