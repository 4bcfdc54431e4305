// Renderer: the engine system that knows what there is to draw. Cameras,
// mesh renderers, lights, particle effects and render settings sign in while
// they are enabled on an active object and sign out when they are disabled,
// deactivated or destroyed, so only visible things are ever walked.
//
// In the render phase of each frame it collects the frame (RenderFrame.h)
// and hands it to its back end; at the end of the frame the back end draws
// the retained UI and the immediate-mode GUI on top. Without a back end
// this is the null renderer of headless runs: it draws nothing and collects
// the frame only when someone asks for it (tests).
//
// Collecting reuses the last frame's draw list: each mesh renderer keeps its
// model matrix until its transform moves and its resolved layer until a
// render layer or the hierarchy changes.
//
//   engine.addSystem<Renderer>(engine);      // headless: the null renderer
//   renderer.setBackend(&glBackend);         // the window attaches its GL back end
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderFrame.h"

namespace platform {

class Camera;
class MeshRenderer;
class Light;
class ParticleEffect;
class RenderSettings;
class RenderLayer;

// Where frames are drawn (the window's OpenGL back end).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // The 3D view of the frame, in the engine's render phase.
    virtual void drawScene(Engine& engine, const RenderFrame& frame) = 0;
    // The UI and GUI draw lists over it, once the frame's GUI pass is done.
    virtual void drawOverlay(Engine& engine) = 0;
};

class Renderer : public EngineSystem {
public:
    SystemPhase phase() const override { return SystemPhase::Render; }
    explicit Renderer(Engine& engine);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The engine's renderer, or null.
    static Renderer* of(Engine& engine) { return engine.findSystem<Renderer>(); }

    // Not owned; set null before the back end goes away.
    void setBackend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend* backend() const { return backend_; }
    MeshLibrary& meshes() { return meshes_; }

    // The frame of the latest render phase (collected now where nothing
    // drew it then).
    const RenderFrame& frame();
    // Collects the frame now (the render phase does it every frame).
    const RenderFrame& collect();

    // Cameras in drawing order: enabled ones by rising depth, equal depths
    // in the order they were enabled.
    std::vector<Camera*> camerasInDrawOrder() const;
    size_t meshRendererCount() const { return meshRenderers_.size(); }
    size_t particleEffectCount() const { return effects_.size(); }
    size_t lightCount() const { return lights_.size(); }
    // The settings in force: the first enabled RenderSettings, or null.
    RenderSettings* settings() const { return settings_.empty() ? nullptr : settings_.front(); }

    void render() override;
    void endFrame() override;

    // ---- sign in and out (components call these)
    void add(Camera& c);
    void remove(Camera& c);
    void add(MeshRenderer& r);
    void remove(MeshRenderer& r);
    void add(Light& l);
    void remove(Light& l);
    void add(ParticleEffect& p);
    void remove(ParticleEffect& p);
    void add(RenderSettings& s);
    void remove(RenderSettings& s);
    void add(RenderLayer& l);
    void remove(RenderLayer& l);
    bool anyRenderLayer() const { return !renderLayers_.empty(); }
    // Changes whenever the layer a renderer resolves to may have changed.
    struct LayerStamp {
        uint64_t layers = 0;
        uint64_t hierarchy = 0;
        bool operator==(const LayerStamp&) const = default;
    };
    LayerStamp layerStamp() const { return {layerVersion_, engine_.hierarchyVersion()}; }

private:
    // Unordered lists with O(1) removal: each member remembers its slot.
    template <class T>
    static void addTo(std::vector<T*>& list, T& item);
    template <class T>
    static void removeFrom(std::vector<T*>& list, T& item);
    // Components enabled before the renderer existed sign in here.
    void adoptScene();
    template <class T>
    bool adopt(Component& c);
    void collectCameras();
    void collectMeshes();
    void collectLights();
    void collectParticles();
    // A render layer's number may be set at any time: notice it here.
    void noticeLayerChanges();

    Engine& engine_;
    RenderBackend* backend_ = nullptr;
    MeshLibrary meshes_;
    std::vector<Camera*> cameras_;  // in the order enabled
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<Light*> lights_;
    std::vector<ParticleEffect*> effects_;
    std::vector<RenderSettings*> settings_;
    std::vector<RenderLayer*> renderLayers_;
    uint64_t layerVersion_ = 1;
    RenderFrame frame_;
    bool frameStale_ = false;  // a render phase passed without collecting
};

}  // namespace platform
