/*
 * Registers the light with the engine's renderer while it is enabled, keeping the pointer so that
 * disabling removes it from that same renderer.
 */
#include "platform/render/Light.h"

#include "platform/render/Renderer.h"

namespace platform {

void Light::describe(Fields& f) {
    f.field("type", type).field("color", color).field("intensity", intensity).field("range", range);
}

void Light::onEnable() {
    renderer_ = Renderer::of(engine());
    if (renderer_) renderer_->add(*this);
}

void Light::onDisable() {
    if (renderer_) renderer_->remove(*this);
    renderer_ = nullptr;
}

}  // namespace platform
