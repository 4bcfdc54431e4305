// Draws the 3D part of a frame: for each camera in depth order its clear
// (sky, colour, depth only), the opaque meshes it sees, the see-through
// ones far to near, then the particles (soft billboards, blended far to
// near; glowing ones added).
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "platform/render/RenderFrame.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlResources.h"

namespace platform::gl {

struct SceneStats {
    int meshesDrawn = 0;
    int meshesCulled = 0;
    int particlesDrawn = 0;
};

class GlSceneDrawer {
public:
    GlSceneDrawer() = default;
    ~GlSceneDrawer();
    GlSceneDrawer(const GlSceneDrawer&) = delete;
    GlSceneDrawer& operator=(const GlSceneDrawer&) = delete;

    bool init(std::string& error);
    // Draws into the bound framebuffer of the frame's screen size.
    void draw(const RenderFrame& frame, GlMeshes& meshes);
    const SceneStats& stats() const { return stats_; }
    void setQuality(const RenderQuality& quality) { quality_ = quality; }

private:
    struct ParticleVertex {
        float x, y, z;
        float cornerX, cornerY;
        float r, g, b, a;
    };
    struct MeshUniforms {
        GLint model, normalMatrix, viewProjection, color, emission, unlit, cameraPosition;
        GLint sunDirection, sunColor, ambient, lightCount, lightPosition, lightColor;
        GLint fogMode, fogColor, fogParams;
        GLint shadows, shadowMatrix, shadowMap, groundDetail;
    };

    void drawCamera(const RenderFrame& frame, const CameraView& view, GlMeshes& meshes);
    void clearView(const CameraView& view, const Environment& env);
    void drawSky(const CameraView& view, const Environment& env);
    void setupLighting(const RenderFrame& frame, const CameraView& view);
    void drawMeshes(const RenderFrame& frame, const CameraView& view, GlMeshes& meshes);
    void drawOne(const MeshDraw& d, const GpuMesh& gpu);
    // The sun's depth map over the part of the world this view sees near
    // by; false when the GL cannot make one.
    bool drawSunDepth(const RenderFrame& frame, const CameraView& view, GlMeshes& meshes);
    bool makeShadowTarget();
    // Soft dark discs on the ground under people and vehicles.
    void drawBlobShadows(const RenderFrame& frame, const CameraView& view, GlMeshes& meshes);
    void drawParticles(const RenderFrame& frame, const CameraView& view);
    void drawParticleBatch(const std::vector<const BillboardParticle*>& batch, const CameraView& view, bool additive);

    GlProgram meshProgram_;
    GlProgram skyProgram_;
    GlProgram particleProgram_;
    GlProgram depthProgram_;
    RenderQuality quality_;
    GLuint shadowFbo_ = 0, shadowDepth_ = 0;
    bool shadowTargetFailed_ = false;
    glm::mat4 shadowMatrix_{1.f};
    std::shared_ptr<const Mesh> blob_;
    MeshUniforms mu_{};
    GLuint emptyVao_ = 0;
    GLuint particleVao_ = 0;
    GLuint particleBuffer_ = 0;
    std::vector<ParticleVertex> particleVertices_;
    std::vector<const MeshDraw*> seeThrough_;
    SceneStats stats_;
};

}  // namespace platform::gl
