/*
 * Holds a scene's environment values and signs in with the renderer while enabled. The renderer
 * calls environment() each time it collects a frame, so a changed field shows in the next one
 * collected.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/Renderer.h"

namespace platform {

void RenderSettings::describe(Fields& f) {
    f.field("skyTopColor", skyTopColor)
        .field("skyHorizonColor", skyHorizonColor)
        .field("groundColor", groundColor)
        .field("ambientColor", ambientColor)
        .field("fog", fog)
        .field("fogMode", fogMode)
        .field("fogColor", fogColor)
        .field("fogDensity", fogDensity)
        .field("fogStartDistance", fogStartDistance)
        .field("fogEndDistance", fogEndDistance)
        .field("sunAngles", sunAngles)
        .field("sunColor", sunColor)
        .field("sunIntensity", sunIntensity);
}

void RenderSettings::onEnable() {
    // This is null when the engine has no renderer yet; one made later adopts the enabled
    // component and sets the pointer itself.
    renderer_ = Renderer::of(engine());
    if (renderer_) renderer_->add(*this);
}

void RenderSettings::onDisable() {
    if (renderer_) renderer_->remove(*this);
    renderer_ = nullptr;
}

Environment RenderSettings::environment() const {
    Environment e;
    e.skyTopColor = skyTopColor;
    e.skyHorizonColor = skyHorizonColor;
    e.groundColor = groundColor;
    e.ambientColor = ambientColor;
    e.fog = fog;
    e.fogMode = fogMode;
    e.fogColor = fogColor;
    e.fogDensity = fogDensity;
    e.fogStartDistance = fogStartDistance;
    e.fogEndDistance = fogEndDistance;
    // Zero angles would send the light along +z. A directional Light in the scene replaces this
    // sun after the renderer has copied the environment.
    e.sunDirection = Quat::euler(sunAngles) * Vec3::forward();
    e.sunColor = sunColor;
    e.sunIntensity = sunIntensity;
    return e;
}

}  // namespace platform
