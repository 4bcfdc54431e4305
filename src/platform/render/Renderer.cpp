#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"

namespace platform {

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
}

template <class T>
bool Renderer::adopt(Component& c) {
    auto* t = dynamic_cast<T*>(&c);
    if (!t) return false;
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
            adopt<Camera>(*c) || adopt<MeshRenderer>(*c) || adopt<Light>(*c) || adopt<ParticleEffect>(*c) ||
                adopt<RenderSettings>(*c) || adopt<RenderLayer>(*c);
        }
    }
}

template <class T>
void Renderer::addTo(std::vector<T*>& list, T& item) {
    if (item.renderSlot_ >= 0) return;
    item.renderSlot_ = static_cast<int>(list.size());
    list.push_back(&item);
}

template <class T>
void Renderer::removeFrom(std::vector<T*>& list, T& item) {
    int slot = item.renderSlot_;
    if (slot < 0 || slot >= static_cast<int>(list.size()) || list[static_cast<size_t>(slot)] != &item) return;
    list[static_cast<size_t>(slot)] = list.back();
    list[static_cast<size_t>(slot)]->renderSlot_ = slot;
    list.pop_back();
    item.renderSlot_ = -1;
}

void Renderer::add(Camera& c) {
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
    if (std::find(settings_.begin(), settings_.end(), &s) == settings_.end()) settings_.push_back(&s);
}
void Renderer::remove(RenderSettings& s) { std::erase(settings_, &s); }
void Renderer::add(RenderLayer&) { ++renderLayers_; }
void Renderer::remove(RenderLayer&) { renderLayers_ = std::max(0, renderLayers_ - 1); }

std::vector<Camera*> Renderer::camerasInDrawOrder() const {
    std::vector<Camera*> out = cameras_;
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

const RenderFrame& Renderer::collect() {
    frame_.clear();
    frame_.frame = engine_.time().frameCount();
    frame_.screen = engine_.screen();
    if (RenderSettings* s = settings()) frame_.environment = s->environment();
    collectCameras();
    collectMeshes();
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
    frame_.meshes.reserve(meshRenderers_.size());
    for (MeshRenderer* r : meshRenderers_) {
        if (r->object().isPendingDestroy()) continue;
        auto mesh = r->resolvedMesh();
        if (!mesh) continue;
        MeshDraw d;
        d.mesh = std::move(mesh);
        d.model = localToWorld(r->transform());
        d.color = r->effectiveColor();
        if (r->material) {
            d.emission = r->material->emission;
            d.unlit = r->material->unlit;
        }
        d.layer = r->effectiveLayer();
        d.source = r;
        frame_.meshes.push_back(std::move(d));
    }
}

void Renderer::collectLights() {
    const Light* sun = nullptr;
    auto strength = [](const Light& l) { return l.intensity * std::max({l.color.r, l.color.g, l.color.b}); };
    for (const Light* l : lights_)
        if (l->type == LightType::Directional && (!sun || strength(*l) > strength(*sun))) sun = l;
    if (sun) {
        frame_.environment.sunDirection = sun->transform().forward();
        frame_.environment.sunColor = sun->color;
        frame_.environment.sunIntensity = sun->intensity;
    }
    for (const Light* l : lights_) {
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
    collect();
    if (backend_) backend_->drawScene(engine_, frame_);
}

void Renderer::endFrame() {
    if (backend_) backend_->drawOverlay(engine_);
}

}  // namespace platform
