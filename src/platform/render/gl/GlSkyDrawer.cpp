#include "platform/render/gl/GlSkyDrawer.h"

#include "platform/render/gl/GlShaders.h"

namespace platform::gl {

namespace {
constexpr int kCubeSize = 1024;  // texels along a face: about the screen's own at the usual view
constexpr GLint kSkyUnit = 2;
// Views narrower than this (the tangent of half their height; about 33
// degrees) magnify the cube map's texels twice or more.
constexpr float kSharpHillsBelowTan = 0.3f;

glm::vec3 skyRgb(Color c) { return {c.r, c.g, c.b}; }

// The way the middle of each cube map face looks and the ways its image's
// x and y run, as the GL lays the faces out.
struct CubeFace {
    GLenum target;
    glm::vec3 forward, right, up;
};
constexpr CubeFace kCubeFaces[6] = {
    {GL_TEXTURE_CUBE_MAP_POSITIVE_X, {1, 0, 0}, {0, 0, -1}, {0, -1, 0}},
    {GL_TEXTURE_CUBE_MAP_NEGATIVE_X, {-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {GL_TEXTURE_CUBE_MAP_POSITIVE_Y, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    {GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {GL_TEXTURE_CUBE_MAP_POSITIVE_Z, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}},
    {GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, {0, 0, -1}, {-1, 0, 0}, {0, -1, 0}},
};
}  // namespace

GlSkyDrawer::~GlSkyDrawer() {
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteTextures(1, &cube_);
    glDeleteFramebuffers(1, &bakeFbo_);
}

bool GlSkyDrawer::init(std::string& error) {
    std::string hills = shaders::kSkyHills;
    if (!skyProgram_.build("sky", shaders::kSkyVertex, hills + shaders::kSkyFragment, error)) return false;
    if (!paintedProgram_.build("painted sky", shaders::kSkyVertex, hills + shaders::kPaintedSkyFragment, error))
        return false;
    if (!sharpProgram_.build("painted sky, sharp hills", shaders::kSkyVertex,
                             "#define SHARP_HILLS\n" + hills + shaders::kPaintedSkyFragment, error))
        return false;
    glGenVertexArrays(1, &emptyVao_);
    // Filtering across a face's edge reads the face beside it (always so on GLES).
    if (epoxy_is_desktop_gl()) glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    return true;
}

GlSkyDrawer::Look GlSkyDrawer::lookOf(const Environment& env, int qualityLevel) {
    Look look;
    look.top = skyRgb(env.skyTopColor);
    look.horizon = skyRgb(env.skyHorizonColor);
    look.ground = skyRgb(env.groundColor);
    look.sunDirection = toGlm(env.sunDirection.normalized());
    look.sunColor = skyRgb(env.sunColor) * env.sunIntensity;
    look.fog = glm::vec4(skyRgb(env.fogColor), env.fog ? 1.f : 0.f);
    look.quality = qualityLevel;
    return look;
}

void GlSkyDrawer::setLook(GlProgram& program, const Look& look) {
    program.set("uTop", look.top);
    program.set("uHorizon", look.horizon);
    program.set("uGround", look.ground);
    program.set("uSunDirection", look.sunDirection);
    program.set("uSunColor", look.sunColor);
    program.set("uFogColor", look.fog);
    program.set("uQuality", look.quality);
}

bool GlSkyDrawer::bake(const Look& look) {
    if (bakeFailed_) return false;
    if (!cube_) {
        glGenTextures(1, &cube_);
        glBindTexture(GL_TEXTURE_CUBE_MAP, cube_);
        for (const CubeFace& f : kCubeFaces)
            glTexImage2D(f.target, 0, GL_RGBA8, kCubeSize, kCubeSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
            glTexParameteri(GL_TEXTURE_CUBE_MAP, wrap, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &bakeFbo_);
    }
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, bakeFbo_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glViewport(0, 0, kCubeSize, kCubeSize);
    skyProgram_.use();
    setLook(skyProgram_, look);
    glBindVertexArray(emptyVao_);
    bool complete = true;
    for (const CubeFace& f : kCubeFaces) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, f.target, cube_, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            complete = false;
            break;
        }
        skyProgram_.set("uForward", f.forward);
        skyProgram_.set("uRight", f.right);
        skyProgram_.set("uUp", f.up);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        // Worked out per pixel from now on.
        bakeFailed_ = true;
        return false;
    }
    baked_ = look;
    ++paints_;
    return true;
}

void GlSkyDrawer::draw(const CameraView& view, const Environment& env, int qualityLevel) {
    Look look = lookOf(env, qualityLevel);
    GLint viewport[4], scissor[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    bool painted = qualityLevel < 2 && (look == baked_ || bake(look));
    if (painted) {
        // Painting the cube map moved the viewport and scissor.
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
        if (scissored) glEnable(GL_SCISSOR_TEST);
    }
    // At the far plane, where nothing was drawn yet.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (painted) drawPainted(view, look);
    else drawWorkedOut(view, look);
    glDepthMask(GL_TRUE);
}

namespace {
// Camera axes in the world from the view matrix rows, right and up scaled
// so that the screen edges (ndc +-1) land on the view's edges.
void setViewAxes(GlProgram& program, const CameraView& view) {
    glm::vec3 right{view.view[0][0], view.view[1][0], view.view[2][0]};
    glm::vec3 up{view.view[0][1], view.view[1][1], view.view[2][1]};
    glm::vec3 forward{view.view[0][2], view.view[1][2], view.view[2][2]};
    float tanY = 1.f / view.projection[1][1];
    float tanX = 1.f / view.projection[0][0];
    program.set("uForward", forward);
    program.set("uRight", right * tanX);
    program.set("uUp", up * tanY);
}
}  // namespace

void GlSkyDrawer::drawPainted(const CameraView& view, const Look& look) {
    float tanY = 1.f / view.projection[1][1];
    GlProgram& program = tanY < kSharpHillsBelowTan ? sharpProgram_ : paintedProgram_;
    program.use();
    setViewAxes(program, view);
    setLook(program, look);
    program.set("uSky", kSkyUnit);
    glActiveTexture(GL_TEXTURE0 + kSkyUnit);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube_);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlSkyDrawer::drawWorkedOut(const CameraView& view, const Look& look) {
    skyProgram_.use();
    setViewAxes(skyProgram_, view);
    setLook(skyProgram_, look);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace platform::gl
