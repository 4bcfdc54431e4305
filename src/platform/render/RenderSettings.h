// RenderSettings: the look of a scene's air: the sky gradient (top,
// horizon, and the colour below the horizon), the ambient light, fog, and
// the sun used when the scene has no directional Light. The first enabled
// one is in force; without any the renderer uses the defaults below.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/RenderFrame.h"

namespace platform {

class Renderer;

class RenderSettings : public Component {
public:
    Color skyTopColor = Environment{}.skyTopColor;
    Color skyHorizonColor = Environment{}.skyHorizonColor;
    Color groundColor = Environment{}.groundColor;
    Color ambientColor = Environment{}.ambientColor;
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor = Environment{}.fogColor;
    float fogDensity = Environment{}.fogDensity;
    float fogStartDistance = Environment{}.fogStartDistance;
    float fogEndDistance = Environment{}.fogEndDistance;
    Vec3 sunAngles{50.f, -30.f, 0.f};  // Euler degrees of the default sun's direction
    Color sunColor = Environment{}.sunColor;
    float sunIntensity = 1.f;

    void describe(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    // The environment these settings describe (with the default sun).
    Environment environment() const;

private:
    friend class Renderer;
    Renderer* renderer_ = nullptr;
};

}  // namespace platform
