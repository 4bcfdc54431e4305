/*
 * Registers components with the engine's Renderer while they are enabled and works out what it
 * draws for them: the mesh behind a name, the layer and the world matrix. Each answer is cached
 * next to the version, stamp or name it was made from, and a mismatch triggers the rebuild.
 * Terrain meshes take a separate path, because their source data can change under an unchanged
 * name.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Terrain.h"
#include "platform/render/GroundCover.h"
#include "platform/render/Renderer.h"
#include "platform/render/TerrainMesh.h"

namespace platform {

namespace {
constexpr const char* kTerrainMesh = "terrain";
}

void MeshRenderer::describe(Fields& f) {
    f.field("mesh", mesh).field("color", color).field("material", material).field("layer", layer).field("skinned", skinned);
}

void MeshRenderer::onEnable() {
    renderer_ = Renderer::of(engine());
    if (renderer_) renderer_->add(*this);
}

void MeshRenderer::onDisable() {
    if (renderer_) renderer_->remove(*this);
    renderer_ = nullptr;
}

void MeshRenderer::reportOnce(const std::string& problem) {
    if (reported_ == problem) return;
    reported_ = problem;
    Log::warning("MeshRenderer on \"" + object().name() + "\": " + problem);
}

const std::shared_ptr<const Mesh>& MeshRenderer::terrainMeshNow() {
    const Terrain* terrain = object().getComponent<Terrain>();
    if (!terrain) {
        // The result is a reference, so the empty answer comes from the member none_ and resolved_
        // stays untouched.
        reportOnce("mesh \"terrain\" needs a Terrain on the same object");
        return none_;
    }
    if (!resolved_ || terrainSource_ != terrain || terrainVersion_ != terrain->dataVersion()) {
        resolved_ = std::make_shared<const Mesh>(terrainMesh(*terrain));
        terrainSource_ = terrain;
        terrainVersion_ = terrain->dataVersion();
        if (!object().getComponent<GroundCover>()) object().addComponent<GroundCover>();
    }
    return resolved_;
}

std::shared_ptr<const Mesh> MeshRenderer::resolvedMesh() { return resolveMesh(); }

const std::shared_ptr<const Mesh>& MeshRenderer::resolveMesh() {
    if (mesh == kTerrainMesh) {
        // Without this reset, switching terrain, cube, terrain would leave the cube in resolved_
        // while terrain source and version still match, and the cube would be returned.
        if (resolvedName_ != mesh) resolved_.reset();
        resolvedName_ = mesh;
        return terrainMeshNow();
    }
    // A failed lookup leaves resolved_ null, so an unknown name is looked up again on the next
    // call.
    if (resolvedName_ == mesh && resolved_) return resolved_;
    resolvedName_ = mesh;
    Renderer* r = renderer_ ? renderer_ : Renderer::of(engine());
    resolved_ = r ? r->meshes().find(mesh) : nullptr;
    if (!resolved_ && r) reportOnce("unknown mesh \"" + mesh + "\"");
    return resolved_;
}

Color MeshRenderer::effectiveColor() const { return material ? color * material->color : color; }

int MeshRenderer::effectiveLayer() const {
    if (layer != 0 || !renderer_) return resolveRenderLayer(object(), layer, renderer_);
    Renderer::LayerStamp now = renderer_->layerStamp();
    // Either stamp moving invalidates the cached layer: one stands for the layers, the other for
    // the hierarchy the search climbs.
    if (layerStampLayers_ != now.layers || layerStampHierarchy_ != now.hierarchy) {
        resolvedLayer_ = resolveRenderLayer(object(), 0, renderer_);
        layerStampLayers_ = now.layers;
        layerStampHierarchy_ = now.hierarchy;
    }
    return resolvedLayer_;
}

const Mat4& MeshRenderer::modelMatrix() {
    const Transform& t = transform();
    // modelKnown_ forces the first build even if the pose version equals the initial 0.
    if (!modelKnown_ || modelVersion_ != t.poseVersion()) {
        model_ = localToWorld(t);
        modelVersion_ = t.poseVersion();
        modelKnown_ = true;
    }
    return model_;
}

Box3 MeshRenderer::worldBounds() {
    auto m = resolvedMesh();
    if (!m) return {};
    return m->bounds().transformed(localToWorld(transform()));
}

void RenderLayer::onEnable() {
    renderer_ = Renderer::of(engine());
    if (renderer_) renderer_->add(*this);
}

void RenderLayer::onDisable() {
    if (renderer_) renderer_->remove(*this);
    renderer_ = nullptr;
}

int resolveRenderLayer(const SceneObject& object, int ownLayer, const Renderer* renderer) {
    if (ownLayer != 0 || (renderer && !renderer->anyRenderLayer())) return ownLayer;
    // Starts at the object itself. The nearest enabled RenderLayer wins, even one set to 0, which
    // shields the object from layers higher up.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (const auto& c : t->object().components())
            if (auto* l = componentAs<RenderLayer>(*c); l && l->isActiveAndEnabled()) return l->layer;
    return 0;
}

}  // namespace platform
