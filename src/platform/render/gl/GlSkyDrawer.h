// Draws the sky behind whatever the opaque meshes left uncovered: the
// gradient, the sun's glow, clouds and two rings of distant hills.
//
// At the low and default quality the sky is painted once into a cube map
// (again only when the sky's colours, the sun or the quality change) and
// each frame looks it up, one texture read a pixel. High quality works the
// whole sky out for every pixel, with fuller clouds. Either way it is drawn
// after the opaque meshes at the far plane, so the depth test skips every
// pixel the ground and the models already cover.
#pragma once

#include <epoxy/gl.h>

#include <string>

#include "platform/render/RenderFrame.h"
#include "platform/render/gl/GlProgram.h"

namespace platform::gl {

class GlSkyDrawer {
public:
    GlSkyDrawer() = default;
    ~GlSkyDrawer();
    GlSkyDrawer(const GlSkyDrawer&) = delete;
    GlSkyDrawer& operator=(const GlSkyDrawer&) = delete;

    bool init(std::string& error);
    // Into the bound framebuffer, with the view's viewport set; expects the
    // depth buffer of the view's opaque meshes.
    void draw(const CameraView& view, const Environment& env, int qualityLevel);
    // Times the cube map was painted: once for a sky that stays the same.
    int paints() const { return paints_; }

private:
    // What the painted cube map shows; painted again when this changes.
    struct Look {
        glm::vec3 top{-1.f}, horizon{0.f}, ground{0.f}, sunDirection{0.f}, sunColor{0.f};
        glm::vec4 fog{0.f};
        int quality = -1;
        bool operator==(const Look&) const = default;
    };
    static Look lookOf(const Environment& env, int qualityLevel);
    void setLook(GlProgram& program, const Look& look);
    bool bake(const Look& look);
    void drawPainted(const CameraView& view, const Look& look);
    void drawWorkedOut(const CameraView& view, const Look& look);

    GlProgram skyProgram_;      // the whole sky per pixel (high quality, and painting the cube map)
    GlProgram paintedProgram_;  // the cube map looked up
    GlProgram sharpProgram_;    // and the skyline worked out (narrow views)
    GLuint emptyVao_ = 0;
    GLuint cube_ = 0;
    GLuint bakeFbo_ = 0;
    bool bakeFailed_ = false;
    Look baked_;
    int paints_ = 0;
};

}  // namespace platform::gl
