// What the renderer draws in one frame, collected from the scene's enabled
// cameras, mesh renderers, lights, particle effects and render settings.
// The null renderer keeps it for tests; the GL back end draws it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderMath.h"
#include "platform/render/RenderTypes.h"

namespace platform {

class Camera;
class MeshRenderer;
class ParticleEffect;

// Sky, ambient light, fog and the sun.
struct Environment {
    Color skyTopColor{0.24f, 0.44f, 0.78f};
    Color skyHorizonColor{0.72f, 0.8f, 0.88f};
    Color groundColor{0.36f, 0.34f, 0.28f};  // the sky below the horizon
    Color ambientColor{0.42f, 0.44f, 0.48f};
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.72f, 0.8f, 0.88f};
    float fogDensity = 0.01f;       // exponential modes
    float fogStartDistance = 50.f;  // linear mode
    float fogEndDistance = 400.f;
    // The sun: the brightest directional light, or this default.
    Vec3 sunDirection = Quat::euler(50.f, -30.f, 0.f) * Vec3::forward();  // the way its light travels
    Color sunColor{1.f, 0.96f, 0.88f};
    float sunIntensity = 1.f;
};

struct CameraView {
    const Camera* camera = nullptr;
    Mat4 view{1.f};
    Mat4 projection{1.f};
    Vec3 position{};
    Rect viewport;  // pixels, origin bottom-left
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor;
    int cullingMask = -1;
    float depth = 0;
    bool drawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1; }
};

struct MeshDraw {
    std::shared_ptr<const Mesh> mesh;
    Mat4 model{1.f};
    Color color = Color::white();
    Color emission = Color::black();
    bool unlit = false;
    int layer = 0;
    const MeshRenderer* source = nullptr;  // valid until the end of the frame
};

struct LightData {
    LightType type = LightType::Point;
    Vec3 position{};
    Vec3 direction{0, 0, 1};  // the way the light travels
    Color color = Color::white();
    float intensity = 1.f;
    float range = 10.f;
};

struct BillboardParticle {
    Vec3 position{};
    float size = 1.f;  // metres across
    Color color = Color::white();
    bool additive = false;
    int layer = 0;
};

struct RenderFrame {
    uint64_t frame = 0;
    Screen screen;
    std::vector<CameraView> cameras;  // in drawing order: rising depth
    std::vector<MeshDraw> meshes;
    std::vector<LightData> lights;    // every light but the sun
    std::vector<BillboardParticle> particles;
    Environment environment;

    void clear();
};

}  // namespace platform
