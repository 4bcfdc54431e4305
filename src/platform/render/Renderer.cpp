/*
 * Keeps lists of the enabled render components and turns them into a RenderFrame. Components add
 * and remove themselves, and those enabled before the renderer existed are adopted in its
 * constructor. With a back end, render() collects and draws at once; without one it only marks the
 * frame stale, and frame() collects on demand. The lists hold plain pointers, so a component must
 * sign out before it dies.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"

namespace platform {

// The frame number and screen are left alone, since collect() overwrites both. Resetting the
// environment brings back the default sky and sun for scenes without settings.
void RenderFrame::clear() {
    cameras.clear();
    meshes.clear();
    lights.clear();
    particles.clear();
    environment = {};
}

Renderer::Renderer(Engine& engine) : engine_(engine) { adoptScene(); }

Renderer::~Renderer() {
    // Components outliving the renderer must not sign out into it.
    for (Camera* c : cameras_) c->renderer_ = nullptr;
    for (MeshRenderer* r : meshRenderers_) r->renderer_ = nullptr;
    for (Light* l : lights_) l->renderer_ = nullptr;
    for (ParticleEffect* p : effects_) p->renderer_ = nullptr;
    for (RenderSettings* s : settings_) s->renderer_ = nullptr;
    for (RenderLayer* l : renderLayers_) l->renderer_ = nullptr;
}

template <class T>
bool Renderer::adopt(Component& c) {
    auto* t = dynamic_cast<T*>(&c);
    if (!t) return false;
    // The component found no renderer when it was enabled, so the pointer is set here; without it,
    // its later sign-out would not reach this list.
    t->renderer_ = this;
    add(*t);
    return true;
}

// The renderer is not yet the engine's system while it is being made, so
// components enabled before it cannot find it: they are signed in here.
void Renderer::adoptScene() {
    for (SceneObject* o : engine_.sceneObjects()) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
            // The chain stops at the first type that matches, so a component joins one list at
            // most.
            adopt<Camera>(*c) || adopt<MeshRenderer>(*c) || adopt<Light>(*c) || adopt<ParticleEffect>(*c) ||
                adopt<RenderSettings>(*c) || adopt<RenderLayer>(*c);
        }
    }
}

template <class T>
void Renderer::addTo(std::vector<T*>& list, T& item) {
    // A slot of 0 or more means the item is already listed, which makes a second add harmless.
    if (item.renderSlot_ >= 0) return;
    item.renderSlot_ = static_cast<int>(list.size());
    list.push_back(&item);
}

template <class T>
void Renderer::removeFrom(std::vector<T*>& list, T& item) {
    int slot = item.renderSlot_;
    // Checking that the slot really holds this item makes removing an unlisted one a no-op.
    if (slot < 0 || slot >= static_cast<int>(list.size()) || list[static_cast<size_t>(slot)] != &item) return;
    // The last item fills the gap: removing B from [A, B, C] leaves [A, C], with C now remembering
    // slot 1.
    list[static_cast<size_t>(slot)] = list.back();
    list[static_cast<size_t>(slot)]->renderSlot_ = slot;
    list.pop_back();
    // This has to come last: when the item is itself the last entry, the lines above have just
    // written its old slot back.
    item.renderSlot_ = -1;
}

void Renderer::add(Camera& c) {
    // Cameras are searched for and erased in place rather than swapped, because their order
    // settles ties in depth.
    if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.push_back(&c);
}
void Renderer::remove(Camera& c) { std::erase(cameras_, &c); }
void Renderer::add(MeshRenderer& r) { addTo(meshRenderers_, r); }
void Renderer::remove(MeshRenderer& r) { removeFrom(meshRenderers_, r); }
void Renderer::add(Light& l) { addTo(lights_, l); }
void Renderer::remove(Light& l) { removeFrom(lights_, l); }
void Renderer::add(ParticleEffect& p) { addTo(effects_, p); }
void Renderer::remove(ParticleEffect& p) { removeFrom(effects_, p); }
void Renderer::add(RenderSettings& s) {
    // Order matters here too: the front entry is the one in force, and when it leaves the next
    // oldest takes over.
    if (std::find(settings_.begin(), settings_.end(), &s) == settings_.end()) settings_.push_back(&s);
}
void Renderer::remove(RenderSettings& s) { std::erase(settings_, &s); }
void Renderer::add(RenderLayer& l) {
    if (std::find(renderLayers_.begin(), renderLayers_.end(), &l) != renderLayers_.end()) return;
    renderLayers_.push_back(&l);
    // Records the number already counted, so noticeLayerChanges() does not report the same layer
    // again.
    l.seenLayer_ = l.layer;
    ++layerVersion_;
}
void Renderer::remove(RenderLayer& l) {
    if (std::erase(renderLayers_, &l) > 0) ++layerVersion_;
}

void Renderer::noticeLayerChanges() {
    for (RenderLayer* l : renderLayers_)
        if (l->layer != l->seenLayer_) {
            l->seenLayer_ = l->layer;
            ++layerVersion_;
        }
}

std::vector<Camera*> Renderer::camerasInDrawOrder() const {
    std::vector<Camera*> out = cameras_;
    // The sort must be stable to keep cameras of equal depth in the order they were enabled.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

const RenderFrame& Renderer::frame() {
    if (frameStale_) collect();
    return frame_;
}

const RenderFrame& Renderer::collect() {
    frameStale_ = false;
    // Runs before the meshes are collected, so that layers cached under an older version are not
    // used for this frame.
    noticeLayerChanges();
    // The mesh list keeps its entries: most of them describe the same
    // renderer as last frame and only need what changed.
    std::vector<MeshDraw> meshes = std::move(frame_.meshes);
    // The mesh list was moved out first because clear() would empty it.
    frame_.clear();
    frame_.meshes = std::move(meshes);
    frame_.frame = engine_.time().frameCount();
    frame_.screen = engine_.screen();
    if (RenderSettings* s = settings()) frame_.environment = s->environment();
    collectCameras();
    collectMeshes();
    // Lights come after the settings' environment has been copied, since a directional light
    // overwrites its sun.
    collectLights();
    collectParticles();
    return frame_;
}

void Renderer::collectCameras() {
    for (Camera* c : camerasInDrawOrder()) {
        CameraView v;
        v.camera = c;
        v.view = c->viewMatrix();
        v.projection = c->projectionMatrix();
        v.position = c->transform().position();
        v.viewport = c->pixelRect();
        v.clearFlags = c->clearFlags;
        v.backgroundColor = c->backgroundColor;
        v.cullingMask = c->cullingMask;
        v.depth = c->depth;
        frame_.cameras.push_back(v);
    }
}

void Renderer::collectMeshes() {
    std::vector<MeshDraw>& draws = frame_.meshes;
    // Counts the entries in use. Skipped renderers take none, so an entry may describe a different
    // renderer than last time; that is why every field is written again.
    size_t n = 0;
    for (MeshRenderer* r : meshRenderers_) {
        if (r->object().isPendingDestroy()) continue;
        const std::shared_ptr<const Mesh>& mesh = r->resolveMesh();
        if (!mesh) continue;
        if (n == draws.size()) draws.emplace_back();
        MeshDraw& d = draws[n++];
        // Assigning only on a change avoids needless reference counting on the shared mesh.
        if (d.mesh != mesh) d.mesh = mesh;
        d.model = r->modelMatrix();
        d.color = r->effectiveColor();
        d.emission = r->material ? r->material->emission : Color::black();
        d.unlit = r->material && r->material->unlit;
        d.layer = r->effectiveLayer();
        d.source = r;
    }
    // Drops what is left from a longer frame: with 10 entries before and 7 now, the last three go.
    draws.resize(n);
}

void Renderer::collectLights() {
    const Light* sun = nullptr;
    // Strength is intensity times the brightest channel: intensity 2 with colour (0.5, 0.2, 0.1)
    // gives 1 and loses to a white light of 1.5.
    auto strength = [](const Light& l) { return l.intensity * std::max({l.color.r, l.color.g, l.color.b}); };
    for (const Light* l : lights_)
        if (l->type == LightType::Directional && (!sun || strength(*l) > strength(*sun))) sun = l;
    if (sun) {
        frame_.environment.sunDirection = sun->transform().forward();
        frame_.environment.sunColor = sun->color;
        frame_.environment.sunIntensity = sun->intensity;
    }
    for (const Light* l : lights_) {
        // Directional lights that were not chosen as the sun stay in the list as ordinary lights.
        // With no sun the pointer is null and nothing is skipped.
        if (l == sun) continue;
        LightData d;
        d.type = l->type;
        d.position = l->transform().position();
        d.direction = l->transform().forward();
        d.color = l->color;
        d.intensity = l->intensity;
        d.range = l->range;
        frame_.lights.push_back(d);
    }
}

void Renderer::collectParticles() {
    for (const ParticleEffect* e : effects_) {
        if (e->particles().empty() || e->object().isPendingDestroy()) continue;
        // The layer belongs to the effect, so it is resolved once and shared by its particles.
        int layer = resolveRenderLayer(e->object(), e->layer, this);
        for (const Particle& p : e->particles()) {
            BillboardParticle b;
            b.position = p.position;
            b.size = e->sizeOf(p);
            b.color = e->colorOf(p);
            b.additive = e->additive;
            b.layer = layer;
            frame_.particles.push_back(b);
        }
    }
}

void Renderer::render() {
    if (!backend_) {
        // Headless runs skip the work of collecting; the old frame stays until frame() sees this
        // flag.
        frameStale_ = true;
        return;
    }
    collect();
    backend_->drawScene(engine_, frame_);
}

void Renderer::endFrame() {
    if (backend_) backend_->drawOverlay(engine_);
}

}  // namespace platform
