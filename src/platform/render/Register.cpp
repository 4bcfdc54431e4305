/*
 * Ties each render component class to the string that scene files name it by, in whichever
 * registry the caller passes.
 */
#include "platform/render/Register.h"

#include "platform/render/Camera.h"
#include "platform/render/GroundCover.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RemoveWhenFinished.h"
#include "platform/render/RenderSettings.h"

namespace platform {

void registerRenderComponents(ComponentRegistry& registry) {
    // Scenes depend on the strings, not the classes: a class can be renamed freely, but a changed
    // string no longer matches existing scenes.
    registry.add<Camera>("Camera");
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<RenderLayer>("RenderLayer");
    registry.add<Light>("Light");
    registry.add<RenderSettings>("RenderSettings");
    registry.add<ParticleEffect>("ParticleEffect");
    registry.add<RemoveWhenFinished>("RemoveWhenFinished");
    registry.add<GroundCover>("GroundCover");
}

}  // namespace platform
