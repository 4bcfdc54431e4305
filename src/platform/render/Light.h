// Light: a directional light (the sun: it shines along its object's +z) or
// a point light (from its object's position out to `range`). The brightest
// directional light is the sun of the frame; the others add to it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/RenderTypes.h"

namespace platform {

class Renderer;

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.f;
    float range = 10.f;  // point lights: no light beyond this distance

    void describe(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class Renderer;
    Renderer* renderer_ = nullptr;
    int renderSlot_ = -1;
};

}  // namespace platform
