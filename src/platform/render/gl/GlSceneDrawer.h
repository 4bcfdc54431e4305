// Draws the 3D part of a frame: for each camera in depth order its clear
// (colour, depth only), the opaque meshes it sees near to far (so the
// depth test spares the pixels behind them), the sky where they left it
// uncovered, the see-through meshes far to near, then the particles (soft
// billboards, blended far to near; glowing ones added).
//
// High quality lights every pixel and casts the sun's shadow; the low and
// default quality light the vertices and leave the pixels only the ground's
// patches and the fog (see GlShaders.h).
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderFrame.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlResources.h"
#include "platform/render/gl/GlSkyDrawer.h"

namespace platform::gl {

struct SceneStats {
    int meshesDrawn = 0;
    int meshesCulled = 0;
    int drawCalls = 0;
    long trianglesDrawn = 0;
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
    int skyPaints() const { return sky_.paints(); }
    void setQuality(const RenderQuality& quality) { quality_ = quality; }

private:
    struct ParticleVertex {
        float x, y, z;
        float cornerX, cornerY;
        float r, g, b, a;
    };
    struct MeshUniforms {
        GLint model, normalMatrix, viewProjection, color, emission, unlit, twoSided, cameraPosition;
        GLint sunDirection, sunColor, ambient, lightCount, lightPosition, lightColor;
        GLint fogMode, fogColor, fogParams;
        GLint shadows, shadowMatrix, shadowMap, groundDetail, patches, patchScale;
    };
    // A mesh the view sees, with what its drawing order goes by.
    struct VisibleMesh {
        const MeshDraw* draw;
        const GpuMesh* gpu;
        float distance;  // from the camera to its middle
    };
    static MeshUniforms locate(GlProgram& program);
    // A mesh program and where its uniforms are; `viewStamp` tells whether
    // the view's uniforms (camera, lights, fog) were set on it yet.
    struct MeshVariant {
        GlProgram program;
        MeshUniforms uniforms{};
        uint64_t viewStamp = 0;
    };
    // The vertex-lit program for the view's fog, with the ground's patches
    // or without; the per-pixel one at high quality. Null when it cannot be
    // built (never for the ones init() builds).
    MeshVariant* variantFor(bool groundPatches);
    void useVariant(MeshVariant& variant);
    void setViewUniforms();

    void drawCamera(const RenderFrame& frame, const CameraView& view, GlMeshes& meshes);
    void clearView(const CameraView& view);
    // Sorts the meshes the view sees into opaque ones (near to far) and
    // see-through ones (far to near).
    void gatherVisible(const RenderFrame& frame, const CameraView& view, GlMeshes& meshes);
    static int detailLevel(const CameraView& view, float radius, float distance);
    void beginMeshes(const RenderFrame& frame, const CameraView& view, bool shadows);
    void setupLighting(const RenderFrame& frame, const CameraView& view);
    void drawOpaque();
    void drawSeeThrough();
    void makePatchTexture();
    void drawOne(const MeshDraw& d, const GpuMesh& gpu);
    // The sun's depth map over the part of the world this view sees near
    // by; false when the GL cannot make one.
    bool drawSunDepth(const RenderFrame& frame, const CameraView& view, GlMeshes& meshes);
    bool makeShadowTarget();
    // Soft dark discs on the ground under people and vehicles.
    void drawBlobShadows(const RenderFrame& frame, const CameraView& view, GlMeshes& meshes);
    void drawParticles(const RenderFrame& frame, const CameraView& view);
    void drawParticleBatch(const std::vector<const BillboardParticle*>& batch, const CameraView& view, bool additive);

    MeshVariant pixelLit_;  // high quality
    // Low and default: by fog mode (4), ground patches (2) and nearby lights (2).
    std::array<std::unique_ptr<MeshVariant>, 16> vertexLit_;
    MeshVariant* current_ = nullptr;  // the program in use, null after another drew
    // The view being drawn, for the uniforms of the programs it uses.
    const RenderFrame* viewFrame_ = nullptr;
    const CameraView* view_ = nullptr;
    bool viewShadows_ = false;
    bool viewLights_ = false;
    uint64_t viewStamp_ = 0;
    GlSkyDrawer sky_;
    std::array<std::unique_ptr<GlProgram>, 4> particlePrograms_;  // by fog mode
    GlProgram* particleProgram_ = nullptr;                         // the view's
    GlProgram depthProgram_;
    RenderQuality quality_;
    GLuint shadowFbo_ = 0, shadowDepth_ = 0;
    bool shadowTargetFailed_ = false;
    glm::mat4 shadowMatrix_{1.f};
    std::shared_ptr<const Mesh> blob_;
    MeshUniforms mu_{};  // of the program in use
    GLuint patchTexture_ = 0;
    GLuint particleVao_ = 0;
    GLuint particleBuffer_ = 0;
    std::vector<ParticleVertex> particleVertices_;
    std::vector<VisibleMesh> opaque_;
    std::vector<VisibleMesh> seeThrough_;
    SceneStats stats_;
};

}  // namespace platform::gl
