// MeshRenderer: draws a mesh at its object's transform while it is enabled
// and its object is active. `mesh` names a primitive or a generated model
// (MeshLibrary.h); "terrain" draws the heightfield of the Terrain on the
// same object and follows its changes. The mesh's own vertex colours are
// multiplied by `color` and the material's colour.
//
// `layer` picks which cameras draw it (Camera::cullingMask). A renderer left
// on layer 0 takes the layer of the nearest RenderLayer above it, so a whole
// gun model can be put on the gun camera's layer at its root.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderMath.h"

namespace platform {

class Renderer;

class MeshRenderer : public Component {
public:
    std::string mesh = "cube";
    Color color = Color::white();
    std::shared_ptr<Material> material;
    int layer = 0;
    bool skinned = false;  // part of a rig moved by its animation (drawn the same way)

    void describe(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    // The mesh `mesh` names now, built on first use; null when the name is
    // unknown (reported once) or it cannot be made here.
    std::shared_ptr<const Mesh> resolvedMesh();
    // Renderer colour x material colour.
    Color effectiveColor() const;
    // The layer this renderer draws on, after RenderLayers above it.
    int effectiveLayer() const;
    // World box around the drawn mesh (empty when there is none).
    Box3 worldBounds();

private:
    friend class Renderer;
    const std::shared_ptr<const Mesh>& resolveMesh();
    const std::shared_ptr<const Mesh>& terrainMeshNow();
    void reportOnce(const std::string& problem);
    // The world matrix, rebuilt only when the transform moved.
    const Mat4& modelMatrix();

    Renderer* renderer_ = nullptr;
    int renderSlot_ = -1;
    std::string resolvedName_;
    std::shared_ptr<const Mesh> resolved_;
    std::shared_ptr<const Mesh> none_;  // what resolveMesh answers for no mesh
    Mat4 model_{1.f};
    uint32_t modelVersion_ = 0;
    bool modelKnown_ = false;
    // The layer resolved through the RenderLayers above, while the stamp holds.
    mutable int resolvedLayer_ = 0;
    mutable uint64_t layerStampLayers_ = 0;  // 0: never resolved
    mutable uint64_t layerStampHierarchy_ = 0;
    unsigned terrainVersion_ = 0;
    const void* terrainSource_ = nullptr;
    std::string reported_;
};

// Sets the layer of every mesh renderer and particle effect below it that
// keeps layer 0.
class RenderLayer : public Component {
public:
    int layer = 0;

    void describe(Fields& f) override { f.field("layer", layer); }
    void onEnable() override;
    void onDisable() override;

private:
    friend class Renderer;
    Renderer* renderer_ = nullptr;
    int seenLayer_ = 0;  // `layer` as the renderer last saw it
};

// The layer a renderer on `object` set to `ownLayer` draws on.
int resolveRenderLayer(const SceneObject& object, int ownLayer, const Renderer* renderer);

}  // namespace platform
